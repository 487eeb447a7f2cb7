// A save's steps as they pass where no one watches them.
#include "filesafety/save_steps.h"

#include "filesafety/file_io.h"
#include "filesafety/game_file_spot.h"

namespace tlx {

void SaveSteps::Reached(Step, const GameFileSpot&) {}

bool SaveSteps::WriteInPlace(int fd, const std::string& bytes) {
    return WriteAtStart(fd, bytes);
}

void SaveSteps::KeepingAside(int, const std::string&) {}

SaveSteps& UnwatchedSave() {
    static SaveSteps unwatched;
    return unwatched;
}

SaveSteps& StepsOf(const GameFileSpot& spot) {
    return spot.steps != nullptr ? *spot.steps : UnwatchedSave();
}

}  // namespace tlx
