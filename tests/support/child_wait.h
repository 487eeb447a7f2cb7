// Waiting for a child process a test started within a time limit: a child that hangs is killed, so
// that the test that started it fails by name rather than the test command waiting for ever.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tlx::test {

// How long a test's child process may run: far beyond what any of them needs (well under a second
// each, a few seconds on a loaded machine), and well within the time limit of the test itself
// (tests/CMakeLists.txt), so that the test can still say which child it was.
inline constexpr int kChildLimitSeconds = 60;

// What a failing test says of a child that WaitForChild killed.
inline std::string ChildKilledText(int limitSeconds = kChildLimitSeconds) {
    return "the child process was still running after " + std::to_string(limitSeconds) + " s and was killed";
}

// To be called first in a child process: it leads a process group of its own, so that a kill
// reaches whatever it started too, and it is killed when the test process ends, so that a test
// killed for its own time limit leaves no child holding the test command's output open. A child
// that then changes its user calls DieWithTest again: the change forgets it.
inline void DieWithTest() {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
}
inline void BecomeTestChild() {
    ::setpgid(0, 0);
    DieWithTest();
}

// Work a test's own threads may be doing (a program's check of printed reports, say), waited out
// before the test forks. Only the thread that forks goes on in the child: a lock another thread
// held at that moment (the allocator's, a file layer's) stays held there for ever, and the child
// hangs at its first use of it. Registered for as long as the object lives, on the test's thread.
class QuietBeforeFork {
  public:
    explicit QuietBeforeFork(std::function<void()> await) : await_(std::move(await)) {
        Registered().push_back(this);
    }
    ~QuietBeforeFork() { std::erase(Registered(), this); }
    QuietBeforeFork(const QuietBeforeFork&) = delete;
    QuietBeforeFork& operator=(const QuietBeforeFork&) = delete;

    static void AwaitAll() {
        for (QuietBeforeFork* q : Registered()) q->await_();
    }

  private:
    static std::vector<QuietBeforeFork*>& Registered() {
        static std::vector<QuietBeforeFork*> all;
        return all;
    }
    std::function<void()> await_;
};

// Kills child and every process of its group, and reaps it.
inline void KillChild(pid_t child) {
    ::kill(-child, SIGKILL);
    ::kill(child, SIGKILL);
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
}

// Whether child is a child of this process not reaped yet, running or ended: its number, and its
// group's, are then still its own. Once reaped, the number may be another's (numbers are given out
// again, and on some machines every few thousand processes).
inline bool ChildNotReaped(pid_t child) {
    siginfo_t info{};
    return child > 0 && ::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0;
}

// Ends the child processes a test starts, with every process of their groups (a shell's `sleep 600`
// too), however the test leaves: a failed ASSERT returns from it at once, and a child that holds a
// lock as a test account would otherwise outlive the test, and the temporary folder's remover,
// which waits for every process that holds its pipe, would wait with it. Every child ForkTestChild
// makes while the guard lives is its own (the innermost guard's, when they nest). Made after the
// scratch folders the children use, so that they end before the folders go. A child the test has
// reaped already is left alone, its group too: its number may be another's by now.
class ChildrenGuard {
  public:
    ChildrenGuard() : owner_(::getpid()) {
        std::lock_guard<std::mutex> hold(Mutex());
        Live().push_back(this);
    }
    ~ChildrenGuard() {
        std::vector<pid_t> children;
        {
            std::lock_guard<std::mutex> hold(Mutex());
            std::erase(Live(), this);
            children.swap(children_);
        }
        if (::getpid() != owner_) return;  // the copy a child process was forked with
        for (const pid_t child : children)
            if (ChildNotReaped(child)) KillChild(child);
    }
    ChildrenGuard(const ChildrenGuard&) = delete;
    ChildrenGuard& operator=(const ChildrenGuard&) = delete;

    // A child this process made, owned by the innermost guard alive, if any.
    static void Own(pid_t child) {
        std::lock_guard<std::mutex> hold(Mutex());
        if (!Live().empty() && child > 0) Live().back()->children_.push_back(child);
    }

    // For a test program about to end at once (its time limit, from another thread): every guard's
    // children not reaped yet are killed with their groups, not waited for. Skipped when the test's
    // thread holds the guards now, rather than waited for: that thread may be the one that hangs.
    static void KillAllNow() {
        std::unique_lock<std::mutex> hold(Mutex(), std::try_to_lock);
        if (!hold.owns_lock()) return;
        for (const ChildrenGuard* guard : Live()) {
            if (guard->owner_ != ::getpid()) continue;
            for (const pid_t child : guard->children_) {
                if (!ChildNotReaped(child)) continue;
                ::kill(-child, SIGKILL);
                ::kill(child, SIGKILL);
            }
        }
    }

  private:
    static std::vector<ChildrenGuard*>& Live() {
        static std::vector<ChildrenGuard*> live;
        return live;
    }
    static std::mutex& Mutex() {
        static std::mutex mutex;
        return mutex;
    }
    pid_t owner_;
    std::vector<pid_t> children_;
};

// Every child process of a test is made here: once the test's threads are quiet, and as a test
// child (BecomeTestChild), owned by the test's ChildrenGuard where it has one. A test that needs a
// thread of its own beside a child makes that helper a child process too.
inline pid_t ForkTestChild() {
    QuietBeforeFork::AwaitAll();
    const pid_t pid = ::fork();
    if (pid == 0) BecomeTestChild();
    if (pid > 0) ChildrenGuard::Own(pid);
    return pid;
}

// Waits until child ends and puts its status in *status (when given): true. A child still running
// after limitSeconds is killed (with what it started, when it called BecomeTestChild) and reaped:
// false. False too when child is no child of this process.
inline bool WaitForChild(pid_t child, int* status = nullptr, int limitSeconds = kChildLimitSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
    auto pause = std::chrono::microseconds(100);
    for (;;) {
        int s = 0;
        const pid_t ended = ::waitpid(child, &s, WNOHANG);
        if (ended == child) {
            if (status) *status = s;
            return true;
        }
        if (ended < 0 && errno != EINTR) return false;
        if (std::chrono::steady_clock::now() >= deadline) {
            KillChild(child);
            return false;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::microseconds(20000));
    }
}

// Waits until fd, a pipe from a child, has something to read or is closed: true. False when the
// limit passed first.
inline bool WaitToRead(int fd, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        const int n = ::poll(&p, 1, static_cast<int>(left.count()) + 1);
        if (n > 0) return true;
        if (n < 0 && errno != EINTR) return true;  // let the read itself tell the fault
    }
}

// Reads one byte from fd, a pipe from child, waiting at most limitSeconds; the byte, or -1 when the
// pipe closed or the limit passed (child is then killed).
inline int ReadByteFromChild(int fd, pid_t child, int limitSeconds = kChildLimitSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
    if (!WaitToRead(fd, deadline)) {
        KillChild(child);
        return -1;
    }
    char c = 0;
    ssize_t n;
    while ((n = ::read(fd, &c, 1)) < 0 && errno == EINTR) {
    }
    return n == 1 ? static_cast<unsigned char>(c) : -1;
}

}  // namespace tlx::test
