// The running program's folder, file name and version. The settings file and the report files lie
// in the folder; tests point the folder at a scratch folder of their own.
#pragma once

#include <string>

namespace tlx {

// Folder of the executable, without a trailing "/" (the override when one is set).
std::string ProgramFolder();
// File name of the executable, e.g. "tellerix".
std::string ProgramFileName();
// Version of the program, e.g. "12.0.0".
std::string ProgramVersion();

// Makes ProgramFolder return folder (an empty text removes the override). For tests only.
void SetProgramFolderForTesting(const std::string& folder);

}  // namespace tlx
