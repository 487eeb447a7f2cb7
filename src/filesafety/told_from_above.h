// What the layers above tell the file layer, which cannot ask them: the program folder (the platform
// layer knows it) and which names are a game's own files (the game files layer knows them).
#pragma once

#include <string>

namespace tlx {

// Environment variable that names another program folder (a class's shared folder, a test's): a
// refusal to write in the program folder says to set it.
inline constexpr const char* kProgramHomeVariable = "TELLERIX_HOME";

// The program folder, or empty where no layer above has told it: a link into it is followed as one
// within its own folder is, and a refusal there is worded for it.
using ProgramFolderTeller = std::string (*)();
void TellProgramFolder(ProgramFolderTeller teller);
std::string ToldProgramFolder();

// Whether a file's name is one of a game's own files (the settings file, a decision file): a command
// that lets this user write one of them brings the others of the same owner beside it. None are
// where no layer above has told it.
using GameFileNameTeller = bool (*)(const std::string& name);
void TellGameFileNames(GameFileNameTeller teller);
bool ToldGameFileName(const std::string& name);

}  // namespace tlx
