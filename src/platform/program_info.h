// The running program's folder, file name and version. The program folder holds the settings file,
// the decision files of games without a data folder of their own, and the report files.
#pragma once

#include <string>

#include "filesafety/told_from_above.h"

namespace tlx {

// The program folder, without a trailing "/": the one set with SetProgramFolder, or else
// DefaultProgramFolder(). Never the executable's folder, which a rebuild may delete and an
// installation may not let us write.
std::string ProgramFolder();
// The one place that decides where the games live: the folder named by the environment variable
// TELLERIX_HOME (made absolute), or else "Tellerix" in the user's documents folder. Empty when
// neither can be known (no TELLERIX_HOME and no home folder); start-up then refuses to start.
std::string DefaultProgramFolder();
// The user's home folder: $HOME, or, when HOME is unset or empty (a service, a cron job, "env -i"),
// the home folder of the account the program runs as. Empty when neither is known.
std::string HomeFolder();
// The user's documents folder as the desktop names it (XDG_DOCUMENTS_DIR in the user-dirs.dirs file
// of $XDG_CONFIG_HOME, else of ~/.config), else ~/Documents. Empty when the home folder is unknown
// and the desktop names no absolute folder.
std::string DocumentsFolder();
// kProgramHomeVariable, the environment variable that names another program folder, is the file
// layer's too: its refusals name it (told_from_above.h).
// File name of the executable, e.g. "tellerix".
std::string ProgramFileName();
// Version of the program, e.g. "12.0.0".
std::string ProgramVersion();

// Makes ProgramFolder return folder (trailing "/" removed; an empty text returns to the default).
// Start-up sets it once, and the file layer holds the folder that stands there then: no later write
// goes into another folder put at its path.
void SetProgramFolder(const std::string& folder);
// The same without the hold, for tests that point the program at one scratch folder after another,
// which they make anew at the same path, and hold it themselves where a test moves it.
void SetProgramFolderForTesting(const std::string& folder);
// Whether this start made the program folder, which did not exist: start-up tells the teacher,
// naming it, for a mistyped TELLERIX_HOME would otherwise look like lost games. SetProgramFolder
// clears it; start-up sets it after.
void SetProgramFolderMade(bool made);
bool ProgramFolderMade();

}  // namespace tlx
