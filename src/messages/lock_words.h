// The words of what kept a save from the lock of its game file (LockRefusal, OutsidersLock), and of
// the ways out the file layer names only by what they do (WayOut::Does).
#pragma once

#include <string>

#include "filesafety/file_facts.h"
#include "filesafety/write_advice.h"

namespace tlx {

// What to do about a lock file that stands in the way, and about a folder in its place.
inline constexpr const char* kLockFileAdvice =
    "; it holds no data and may be removed whenever no copy of the program is in the middle of a save";
inline constexpr const char* kMoveTheFolderAway = ": that folder must be moved out of the way";

// Why the lock was not had. For a lock still held after the wait, who holds it, each process
// ('<name>', stopped or not) with its account, what it runs where the system shows that for every
// holder, and what lets it go: "another copy of the program, process <pid> of <account>, has been
// saving <file> for more than <n> seconds; nothing was written; the save can be made once that copy
// has finished its save or is closed" for a running copy of this program; a stopped process is told
// as one that lets go of nothing until it is ended. The command that ends them is no part of it
// (the refusal's advice). For a lock file this user may not open, the system's reason, the lock file
// and its owner, and kLockFileAdvice or, where the folder is what stops every save, why; for one that
// is no regular file, that file named with what it is and kLockFileAdvice; for a folder at the lock
// file's name, that folder and kMoveTheFolderAway; for a lock file made by an account outside the
// class, that account and the group the class is; else the system's reason. Empty for kNone.
std::string Words(const LockRefusal& refusal);

// "its lock file '<lockFile>' was made by <who>, an account outside the class (neither the owner of
// <file> nor in its group <group>), and is not used: ...", with the folder's mode as the cause where
// every account may make files in it.
std::string Words(const OutsidersLock& lock);

// The way out with its who and what said, where the file layer named only what it does (does): who
// from its actor ("this user", "the administrator", "<account> or the administrator"), and what from
// what it does. Said as it was for any other.
WayOut Worded(WayOut way);

}  // namespace tlx
