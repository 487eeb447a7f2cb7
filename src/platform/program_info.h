// The running program's folder, file name and version. The program folder holds the settings file,
// the decision files of games without a data folder of their own, and the report files.
#pragma once

#include <string>

namespace tlx {

// The program folder, without a trailing "/": the one set with SetProgramFolder, or else
// DefaultProgramFolder(). Never the executable's folder, which a rebuild may delete and an
// installation may not let us write.
std::string ProgramFolder();
// The folder named by the environment variable TELLERIX_HOME (made absolute), or else "Tellerix" in
// the user's documents folder ($HOME/Documents). The windows ask the desktop's own documents folder
// and set it with SetProgramFolder; this is what the core falls back on without them.
std::string DefaultProgramFolder();
// Environment variable that names another program folder (a class's shared folder, a test's).
inline constexpr const char* kProgramHomeVariable = "TELLERIX_HOME";
// File name of the executable, e.g. "tellerix".
std::string ProgramFileName();
// Version of the program, e.g. "12.0.0".
std::string ProgramVersion();

// Makes ProgramFolder return folder (trailing "/" removed; an empty text returns to the default).
// Start-up sets it once; tests point it at a scratch folder.
void SetProgramFolder(const std::string& folder);
inline void SetProgramFolderForTesting(const std::string& folder) {
    SetProgramFolder(folder);
}

}  // namespace tlx
