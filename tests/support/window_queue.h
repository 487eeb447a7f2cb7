// What a window's thread would run later, handed to it from another thread: a test or benchmark
// with no event loop runs it when it chooses, on its own thread, as the window's loop would.
#pragma once

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace tlx::test {

class WindowQueue {
  public:
    void Post(std::function<void()> task) {
        const std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    // Runs what was posted so far, in order; returns how many ran.
    int RunPosted() {
        std::vector<std::function<void()>> tasks;
        {
            const std::lock_guard lock(mutex_);
            tasks.swap(tasks_);
        }
        for (const auto& task : tasks) task();
        return static_cast<int>(tasks.size());
    }

  private:
    std::mutex mutex_;
    std::vector<std::function<void()>> tasks_;
};

}  // namespace tlx::test
