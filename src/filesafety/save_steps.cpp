// A save's steps as they pass where no one watches them, and the observer a test hands its saves.
#include "filesafety/save_steps.h"

#include "filesafety/file_io.h"

namespace tlx {

void SaveSteps::Reached(Step, const GameFileSpot&) {}

bool SaveSteps::WriteInPlace(int fd, const std::string& bytes) {
    return WriteAtStart(fd, bytes);
}

void SaveSteps::KeepingAside(int, const std::string&) {}

namespace {

// A thread's own: a test's observer never meets a save of another thread.
thread_local SaveSteps* watching = nullptr;

}  // namespace

WatchedSaves::WatchedSaves(SaveSteps* observer) : outer_(watching) {
    if (observer != nullptr) watching = observer;
}

WatchedSaves::~WatchedSaves() {
    watching = outer_;
}

SaveSteps& StepsOf(const GameFileSpot&) {
    static SaveSteps unwatched;
    return watching != nullptr ? *watching : unwatched;
}

}  // namespace tlx
