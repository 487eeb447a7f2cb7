// The program folder and the game's file names as the layers above told them, each a function set
// once (at the start of the process, before any file is saved) and only read after.
#include "filesafety/told_from_above.h"

#include <atomic>

namespace tlx {

namespace {

std::atomic<ProgramFolderTeller> programFolder{nullptr};
std::atomic<GameFileNameTeller> gameFileNames{nullptr};

}  // namespace

void TellProgramFolder(ProgramFolderTeller teller) {
    programFolder.store(teller);
}

std::string ToldProgramFolder() {
    const ProgramFolderTeller teller = programFolder.load();
    return teller ? teller() : std::string();
}

void TellGameFileNames(GameFileNameTeller teller) {
    gameFileNames.store(teller);
}

bool ToldGameFileName(const std::string& name) {
    const GameFileNameTeller teller = gameFileNames.load();
    return teller && teller(name);
}

}  // namespace tlx
