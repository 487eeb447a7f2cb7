// A lock that other processes hold past a save's wait: what its holders do with a plain kill, and
// the one command that ends them.
#pragma once

#include <string>
#include <vector>

#include "filesafety/lock_holders.h"
#include "filesafety/write_advice.h"

namespace tlx {

// For the holders found (FlockHolders) of a lock a save waited for in vain, its lock file lockFile
// (only words): marks each holder that a plain kill would leave holding it (LockHolder::outlivesKill),
// and advice, where given, learns the way out. Where none can be seen, a process this user cannot
// see holds it: the administrator's command that shows the processes that have the lock file open.
// Where a running copy of this program holds it, or only this process does (another of its tasks),
// none: that save ends by itself. Else the one kill that ends every holder but this process, by
// their account (this user's own, or the administrator for several accounts'), "kill -KILL" where
// one of them is stopped (no other signal acts on it until it is continued), ignores or blocks the
// polite signal, or outlived the plain kill this copy told before; a plain kill told is remembered.
void HeldLockWayOut(std::vector<LockHolder>* holders, const std::string& lockFile, WriteAdvice* advice);

}  // namespace tlx
