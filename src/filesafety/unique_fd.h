// A descriptor the file layer holds: closed when its holder goes, whichever way a step returns, so
// that an early return can neither leak one nor close it twice. Moved, never copied.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <utility>

namespace tlx {

class UniqueFd {
  public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) noexcept : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        reset(other.release());
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() { reset(); }

    // The descriptor, still held; below 0 where none is held (a failed open's -1, or a marker a
    // step returns in place of one).
    int get() const noexcept { return fd_; }
    explicit operator bool() const noexcept { return fd_ >= 0; }
    // The descriptor, no longer held: the caller closes it.
    int release() noexcept { return std::exchange(fd_, -1); }
    // Closes what is held (if anything) and holds fd instead. errno is kept as it was, so that a step
    // that fails with errno set may let its descriptors go on the way out.
    void reset(int fd = -1) noexcept {
        const int old = std::exchange(fd_, fd);
        if (old < 0) return;
        const int err = errno;
        (void)::close(old);
        errno = err;
    }

  private:
    int fd_ = -1;
};

}  // namespace tlx
