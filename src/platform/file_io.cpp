// The open, read and write loops of game files, written once.
#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace tlx {

bool LinkMayBeFollowed(uid_t owner) {
    // Only a link owned by the effective user or by root is followed.
    return owner == ::geteuid() || owner == 0;
}

int OpenToRead(const std::string& path) {
    constexpr int kFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;
    const int fd = ::open(path.c_str(), kFlags | O_NOFOLLOW);
    // O_NOFOLLOW refuses a link as the last part of the path with ELOOP; every other result,
    // success or error, is returned as it is.
    if (fd >= 0 || errno != ELOOP) return fd;
    struct stat link {};
    // ELOOP may also come from a looping link higher up the path; lstat of the name tells the two
    // apart.
    if (::lstat(path.c_str(), &link) != 0) return -1;
    if (!S_ISLNK(link.st_mode)) {
        errno = ELOOP;  // a link among the folders above it that loops
        return -1;
    }
    if (!LinkMayBeFollowed(link.st_uid)) {
        // A link of any other owner is not followed; errno carries kColleaguesLink instead.
        errno = kColleaguesLink;
        return -1;
    }
    // This second open, without O_NOFOLLOW, follows the link.
    const int followed = ::open(path.c_str(), kFlags);
    if (followed < 0) return -1;
    // The link may have been put aside and another account's put in its place for the open: what
    // was opened must be what this user's link at the name leads to now.
    struct stat again {
    }, named{}, opened{};
    // The name is checked again after the open: it must still be a link of an allowed owner, and
    // what it leads to must have the device and inode of the opened descriptor.
    if (::lstat(path.c_str(), &again) != 0 || !S_ISLNK(again.st_mode) || !LinkMayBeFollowed(again.st_uid) ||
        ::stat(path.c_str(), &named) != 0 || ::fstat(followed, &opened) != 0 ||
        named.st_dev != opened.st_dev || named.st_ino != opened.st_ino) {
        ::close(followed);
        errno = kColleaguesLink;
        return -1;
    }
    return followed;
}

int OpenToWriteInPlace(const std::string& path) {
    // A link at path makes the open fail rather than be written through.
    return ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
}

bool ReadOpenFile(int fd, size_t limit, std::string* out, struct stat* st) {
    // The status is taken before any read; a folder, pipe or device gives false with nothing read.
    if (::fstat(fd, st) != 0 || !S_ISREG(st->st_mode)) return false;
    out->clear();
    // The reservation is capped at limit, so a large reported size does not reserve beyond it.
    out->reserve(std::min<uint64_t>(limit, static_cast<uint64_t>(st->st_size)));
    char buf[65536];
    // Reading stops at end of file or at limit bytes; a longer file still gives true, with only
    // its first limit bytes in *out.
    while (out->size() < limit) {
        const ssize_t n = ::read(fd, buf, std::min(sizeof buf, limit - out->size()));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) break;
        out->append(buf, static_cast<size_t>(n));
    }
    return true;
}

bool WriteAtStart(int fd, const std::string& bytes) {
    for (size_t done = 0; done < bytes.size();) {
        // Each write names its offset counted from 0, so the descriptor's position does not
        // matter; a partial write goes on from where it stopped.
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        // A write of zero bytes makes no progress, so EIO ends the loop rather than retrying
        // forever.
        if (n == 0) {
            errno = EIO;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool WriteWhole(int fd, const std::string& bytes) {
    // The truncate after the write cuts off a longer old tail ("ab" over "abcdef" leaves "ab");
    // fsync comes last, and the first step that fails stops the rest and leaves its errno.
    return WriteAtStart(fd, bytes) && ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 &&
           ::fsync(fd) == 0;
}

namespace {

// ".<name>.tmp<pid>_<n>" for a random n: a name no one who may write the folder can take first.
bool TemporaryName(const std::string& name, std::string* made) {
    uint64_t n = 0;
    // A failed or short random read gives false, and no name is made.
    if (::getrandom(&n, sizeof n, 0) != static_cast<ssize_t>(sizeof n)) return false;
    *made = "." + name + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(n);
    return true;
}

}  // namespace

int MakeTemporaryIn(int dirFd, const std::string& name, std::string* made) {
    // O_EXCL fails on any file or link already at the name, so none is ever opened; only EEXIST
    // leads to another random name, up to 100 tries, and any other error returns at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (!TemporaryName(name, made)) return -1;
        const int fd =
            ::openat(dirFd, made->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

int MakeTemporaryBeside(const std::filesystem::path& target, std::string* tmp) {
    // A bare file name gets its temporary in the current folder.
    const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : ".";
    std::string made;
    // Only passed through, as a path is: a folder this user may write but not list still takes it.
    const int dirFd = ::open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return -1;
    const int fd = MakeTemporaryIn(dirFd, target.filename().string(), &made);
    // errno is saved across close, so the caller sees the create's error.
    const int err = errno;
    ::close(dirFd);
    *tmp = (dir / made).string();
    errno = err;
    return fd;
}

bool NamesOpenFileIn(int dirFd, const std::string& name, int fd) {
    struct stat named {
    }, open{};
    // AT_SYMLINK_NOFOLLOW means a link at the name never matches; name and descriptor must be the
    // same regular file by device and inode.
    return ::fstatat(dirFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &open) == 0 &&
           S_ISREG(named.st_mode) && named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

bool NamesOpenFile(const std::string& path, int fd) {
    // AT_FDCWD resolves a relative path against the current folder.
    return NamesOpenFileIn(AT_FDCWD, path, fd);
}

void RemoveMadeFileIn(int dirFd, int fd, const std::string& made) {
    // The name is removed only while it still names the file open at fd, so another file put there
    // is left alone.
    if (NamesOpenFileIn(dirFd, made, fd)) ::unlinkat(dirFd, made.c_str(), 0);
}

void RemoveMadeFile(int fd, const std::string& made) {
    RemoveMadeFileIn(AT_FDCWD, fd, made);
}

bool RenameMadeFileIn(int dirFd, int fd, const std::string& from, const std::string& to) {
    // ESTALE when the source name no longer holds the open file; the check after the rename
    // confirms that the file now at the target is that same file.
    if (!NamesOpenFileIn(dirFd, from, fd)) {
        errno = ESTALE;
        return false;
    }
    if (::renameat(dirFd, from.c_str(), dirFd, to.c_str()) != 0) return false;
    if (!NamesOpenFileIn(dirFd, to, fd)) {
        errno = ESTALE;
        return false;
    }
    return true;
}

bool RenameMadeFile(int fd, const std::string& from, const std::string& to) {
    return RenameMadeFileIn(AT_FDCWD, fd, from, to);
}

}  // namespace tlx
