// A lock that other processes hold past a save's wait, told: who holds it, in what state, and the
// one command that ends them.
#pragma once

#include <string>
#include <vector>

#include "filesafety/lock_holders.h"
#include "filesafety/write_advice.h"

namespace tlx {

// Who holds the lock of file (its lock file lockFile, both only words) and what lets it go, for a
// save that waited seconds for it, from the holders found (FlockHolders): "another copy of the
// program, process <pid> of <account>, has been saving <file> for more than <n> seconds; nothing was
// written; the save can be made once that copy has finished its save or is closed" where a running
// holder is known to be a copy of this program; else every holder (the children that kept the lock
// as well as the process that took it), "process <pid> ('<name>'[, stopped]) of <account>[, which is
// no copy of this program,] has held the lock of <file> ...", and advice learns the way out:
// <account> or the administrator ends them all with one kill, "kill -KILL" where one of them is
// stopped (no other signal acts on it until it is continued), ignores or blocks the polite signal, or
// outlived the kill this copy told before. Where none can be seen, a process this user cannot see
// holds it, and advice learns the administrator's command that shows the processes that have the
// lock file open. The text gives no command: whoever tells it says advice's last.
std::string HeldLockText(const std::string& file, const std::string& lockFile,
                         const std::vector<LockHolder>& holders, long long seconds, WriteAdvice* advice);

}  // namespace tlx
