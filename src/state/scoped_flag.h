// A busy flag held for a scope: set as the scope starts and cleared on every way out of it, an
// exception included, so that a command that failed never leaves its window thinking it still runs.
#pragma once

#include <functional>
#include <utility>

namespace tlx {

class ScopedFlag {
  public:
    // cleared runs after the flag is cleared (the hourglass goes with it).
    explicit ScopedFlag(bool& flag, std::function<void()> cleared = {})
        : flag_(flag), cleared_(std::move(cleared)) {
        flag_ = true;
    }
    ~ScopedFlag() {
        flag_ = false;
        if (cleared_) cleared_();
    }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

  private:
    bool& flag_;
    std::function<void()> cleared_;
};

}  // namespace tlx
