// The program folder held as the program found it when it started.
// A save names its file by a path; where that path now leads to another folder (the folder renamed
// and another, or a link, put at its name by someone who may write the folder above it), the file
// there is not the one the program read, and writing it would put this game's values into someone
// else's files. Every write by a path into a held folder is refused then, and nothing is written.
#pragma once

#include <string>

#include "filesafety/unique_fd.h"

namespace tlx {

struct GameFileSpot;

// Holds the program folder at path as it is now (its device and inode), in place of the folder held
// before (start-up names it once; tests point the program at one scratch folder after another); a
// folder missing now is held as the first write into it finds it.
void HoldProgramFolder(const std::string& path);

// Another descriptor of the folder held, to pass through only, where it is held for path (the
// program folder as a layer above tells it) and was found; none otherwise (a test's scratch folder
// that no start held, a folder missing when held that no write has found since).
UniqueFd HeldProgramFolder(const std::string& path);
// The program folder at path as the start holds it; only where no start held it (a test's scratch
// folder) is it opened at its path. None where neither finds it.
UniqueFd ProgramFolderNow(const std::string& path);

// Why a write into the file at spot is refused: its folder's path is the held folder's and the
// folder the walk reached is another one. Empty where it is the held folder, where no hold names
// it, or where no folder was reached (the write's own refusal tells why).
std::string MovedFolderRefusal(const GameFileSpot& spot);
// The same for the file at path, its folder opened only to be compared: for a command that checks
// before it starts (a print writes many files, and reads the game's files first).
std::string MovedFolderRefusal(const std::string& path);

// Whether nothing at all stands at the spot's name in the folder it reached (no file, no link, no
// folder): a file that was there when a window opened and is gone now.
bool NothingAtSpot(const GameFileSpot& spot);

}  // namespace tlx
