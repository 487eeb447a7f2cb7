// What every message says alike: a clause made the sentence that starts a line, and the backup as
// the way back to decisions a damaged or missing file lost.
#pragma once

#include <string>

namespace tlx {

// A clause said as a sentence of its own: its first letter raised ("the file ..." -> "The file ...").
std::string AsSentence(std::string clause);

// Where the README tells how a backup is made and put back, for every message that sends a teacher
// to one.
inline const std::string kBackupGuide = "(README, \"Backing up and restoring games\")";
// The way out of a damaged or missing decision file, as every message that meets one says it.
inline const std::string kRestoreDecisionsFromBackup = "restore it from a backup " + kBackupGuide;

}  // namespace tlx
