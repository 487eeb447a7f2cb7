// A time limit on each test of a GoogleTest program, linked into every one: a test still running
// after it is named on the output and the program ends, failed, leaving no scratch folder behind.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "support/child_wait.h"
#include "support/test_paths.h"

namespace tlx::test {
namespace {

// What the watching thread and the listener share. Never destroyed: the thread waits on it to the
// program's end, and a child process forked by a test may end with exit().
struct Watch {
    std::mutex mutex;
    std::condition_variable changed;
    std::string name;
    std::chrono::steady_clock::time_point deadline;
    std::chrono::seconds limit{0};
    bool running = false;
    bool started = false;
};

void WatchTests(Watch* w) {
    std::unique_lock<std::mutex> lock(w->mutex);
    for (;;) {
        if (!w->running) {
            w->changed.wait(lock);
            continue;
        }
        w->changed.wait_until(lock, w->deadline);
        if (!w->running || std::chrono::steady_clock::now() < w->deadline) continue;
        // The program ends without its exit handlers, which would otherwise remove the scratch
        // folders (and could hang on whatever the test holds): they go first, after the processes
        // the test started, which no return from the test will end now.
        ChildrenGuard::KillAllNow();
        const std::string left = RemoveScratchBeforeQuickExit();
        std::fprintf(stderr, "\n%s was still running after %lld s, its time limit: stopped\n",
                     w->name.c_str(), static_cast<long long>(w->limit.count()));
        if (!left.empty())
            std::fprintf(stderr, "its scratch folders could not be removed: %s\n", left.c_str());
        std::fflush(stderr);
        std::printf("\n[  FAILED  ] %s (still running after %lld s)\n", w->name.c_str(),
                    static_cast<long long>(w->limit.count()));
        std::fflush(stdout);
        std::_Exit(1);
    }
}

class TestTimeLimit : public ::testing::EmptyTestEventListener {
  public:
    explicit TestTimeLimit(Watch* watch) : watch_(watch) {}

    void OnTestStart(const ::testing::TestInfo& test) override {
        std::lock_guard<std::mutex> guard(watch_->mutex);
        watch_->name = std::string(test.test_suite_name()) + "." + test.name();
        watch_->deadline = std::chrono::steady_clock::now() + watch_->limit;
        watch_->running = true;
        if (!watch_->started) {
            watch_->started = true;
            std::thread(WatchTests, watch_).detach();
        }
        watch_->changed.notify_all();
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        std::lock_guard<std::mutex> guard(watch_->mutex);
        watch_->running = false;
        watch_->changed.notify_all();
    }

  private:
    Watch* watch_;
};

// The limit the program was built with (tests/CMakeLists.txt); TLX_TEST_LIMIT_SECONDS, when set,
// overrides it. ctest's own limit names only its entry, which in the sanitizer build is a whole
// program: this one names the test.
[[maybe_unused]] const bool kTimeLimitInstalled = [] {
    static Watch* watch = new Watch;
    int seconds = TLX_TEST_LIMIT_SECONDS;
    if (const char* set = std::getenv("TLX_TEST_LIMIT_SECONDS"); set && std::atoi(set) > 0)
        seconds = std::atoi(set);
    watch->limit = std::chrono::seconds(seconds);
    ::testing::UnitTest::GetInstance()->listeners().Append(new TestTimeLimit(watch));
    return true;
}();

}  // namespace
}  // namespace tlx::test
