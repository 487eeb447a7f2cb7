// One thread of its own works out the checks of printed reports, one at a time, newest first: a
// question overtaken by a newer one is given up between quarters and never answered.
#include "commands/stale_prints_worker.h"

#include <atomic>
#include <utility>

namespace tlx {

StalePrintsWorker::StalePrintsWorker(PostToWindow post) : post_(std::move(post)) {}

StalePrintsWorker::~StalePrintsWorker() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        waiting_.reset();
    }
    asked_->fetch_add(1);
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void StalePrintsWorker::Ask(StalePrintsAsk ask, Shown shown) {
    const uint64_t number = asked_->fetch_add(1) + 1;
    {
        const std::lock_guard lock(mutex_);
        waiting_ = Question{number, std::move(ask), std::move(shown)};
        // The thread starts with the first question, so that a window that never asks has none.
        if (!thread_.joinable()) thread_ = std::thread([this] { Work(); });
    }
    changed_.notify_all();
}

void StalePrintsWorker::Forget() {
    asked_->fetch_add(1);
    const std::lock_guard lock(mutex_);
    waiting_.reset();
    changed_.notify_all();
}

void StalePrintsWorker::Await() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !waiting_ && !working_; });
}

bool StalePrintsWorker::Newest(uint64_t number) const {
    return asked_->load() == number;
}

void StalePrintsWorker::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || waiting_; });
        if (stopping_) return;
        Question question = std::move(*waiting_);
        waiting_.reset();
        working_ = true;
        lock.unlock();
        const uint64_t number = question.number;
        const std::optional<StalePrints> found =
            FindStalePrints(question.ask, [this, number] { return !Newest(number); });
        if (found && Newest(number)) {
            std::string note = StalePrintsText(question.ask.cycles, *found);
            // Checked again on the window's thread, where the questions are asked: one asked while
            // the note was on its way wins over it.
            post_([asked = std::weak_ptr(asked_), number, shown = std::move(question.shown),
                   note = std::move(note), advice = found->takenAdvice] {
                const auto newest = asked.lock();
                if (newest && newest->load() == number) shown(note, advice);
            });
        }
        lock.lock();
        working_ = false;
        changed_.notify_all();
    }
}

}  // namespace tlx
