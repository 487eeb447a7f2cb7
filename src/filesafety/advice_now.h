// What of a refusal's way out still holds when it is shown again: the files, folders, entries, disks
// and processes its commands are for, looked at again as they stand now, so that no command is
// shown for a cause that is gone (a kill of a process that has ended could end another given its id).
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "filesafety/lock_holders.h"
#include "filesafety/write_advice.h"

namespace tlx {

// The room a disk has again once a save fits on it: a decision file with the copy a save makes
// beside it, and room to spare.
inline constexpr unsigned long long kRoomForASave = 256ull << 10;

// advice without what no longer calls for its command, each looked at again as it stands now, by a
// walk through descriptors that follows no colleague's link: a file or folder this user may now
// write (read and write, where advice.read) or that stands no more, its command formed again from
// what stands now; an entry in the way that is gone, changed, or whose name another entry holds now;
// a disk with kRoomForASave free; a folder closed to other accounts since; this user's own file
// or folder made writable again; a lock's holders that have ended or let go of it, compared by id and start
// time, the kill saying those left alone and going where none is; a lock this user could not see the
// holders of, let go of. What cannot be looked at stays, as does a way out that carries no facts to
// weigh it by.
WriteAdvice StillNeeded(const WriteAdvice& advice);

// Whether the game file path names may be read by this user now: a regular file stands there (this
// user's link within its folder followed, as a read follows it) that this user may read.
bool MayReadNow(const std::string& path);

// Keeps, beside each way out of advice that ends the holders of a lock, the facts it is weighed by
// again (WayOut::heldLock): the lock file (dev, ino) and the holders found, by id and start time;
// this process itself, which no command ends, is left out.
void KeepLockHolders(WriteAdvice* advice, dev_t dev, ino_t ino, const std::vector<LockHolder>& holders);

}  // namespace tlx
