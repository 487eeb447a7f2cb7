// The check of printed reports worked out beside the window: the command that asks for it shows
// its own line at once, and the check's note is handed back to the window's thread once it is
// ready, unless a newer question made it out of date.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "commands/stale_prints.h"

namespace tlx {

class StalePrintsWorker {
  public:
    // Runs a function on the window's thread; the worker calls it from its own thread.
    using PostToWindow = std::function<void(std::function<void()>)>;
    // What the window does with the note of a check it asked for ("" when nothing is stale) and
    // with what takes away the entries the note names (StalePrints::takenAdvice).
    using Shown = std::function<void(const std::string& note, const WriteAdvice& advice)>;

    explicit StalePrintsWorker(PostToWindow post);
    // A check under way is given up and its note dropped.
    ~StalePrintsWorker();
    StalePrintsWorker(const StalePrintsWorker&) = delete;
    StalePrintsWorker& operator=(const StalePrintsWorker&) = delete;

    // Asks for the check of ask, worked out on the worker's thread; shown gets its note on the
    // window's thread unless Ask or Forget was called again before. A check still waiting is
    // replaced, and one under way is given up at its next quarter.
    void Ask(StalePrintsAsk ask, Shown shown);
    // The check asked for last is not shown any more.
    void Forget();
    // Waits until the check asked for last has been worked out and its note posted (or given up).
    void Await();

  private:
    struct Question {
        uint64_t number = 0;
        StalePrintsAsk ask;
        Shown shown;
    };
    void Work();
    // Whether the question numbered number is still the newest (under the worker's lock or not).
    bool Newest(uint64_t number) const;

    PostToWindow post_;
    // The number of the question asked last, read on the window's thread when a note arrives; the
    // posted notes hold it weakly, so that none is shown once the worker has gone.
    std::shared_ptr<std::atomic<uint64_t>> asked_ = std::make_shared<std::atomic<uint64_t>>(0);
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<Question> waiting_;
    bool working_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace tlx
