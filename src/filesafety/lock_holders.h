// The processes that hold an flock on a lock file: the one the system's list of locks names, and
// every other that keeps the lock through a descriptor it inherited (a child of the one that took it),
// each with what it runs where the system shows it, whether it is stopped, and what it does with the
// signal a plain kill sends.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace tlx {

struct LockHolder {
    pid_t pid = 0;
    uid_t uid = 0;
    std::string name;  // the process's own name (its comm), as its owner chose it
    // Whether it runs this program, as the executable the system shows for it says: unknown where
    // that is hidden from this user (another account's process), whose name is no proof of it.
    enum class Program { kThis, kOther, kUnknown };
    Program program = Program::kUnknown;
    // Stopped by a signal or a debugger: it goes on, and lets go of the lock, only when continued,
    // and no signal but SIGKILL acts on it meanwhile.
    bool stopped = false;
    // What it does with SIGTERM, which a plain kill sends: the system's default (it ends), ignores
    // or blocks it (it outlives it), or catches it (it may end, or go on).
    enum class Term { kEnds, kDeaf, kCaught };
    Term term = Term::kEnds;
    // When it started (ProcessStartTime), read with the rest: with its id, what tells it from a
    // later process given the same id.
    std::string start;
    // This very process: another of its tasks holds the lock (its save, not another copy's).
    bool thisProcess = false;
    // Whether a plain kill would leave it holding the lock: it is stopped, ignores or blocks the
    // signal, or outlived the plain kill this copy told before (set where a held lock is told).
    bool outlivesKill = false;
    // A stopped copy of this program, to be continued: it is in the middle of its own save, which
    // it finishes, letting go of the lock, once continued; ending it would lose that save. False
    // where this copy told that before and it is still stopped (set where a held lock is told).
    bool toBeContinued = false;
};

// Every process found holding an flock on the file of device dev and inode ino, lowest process id
// first. The system's list of locks names only the process that took the lock, and keeps naming it
// after it ended; a child that inherited the descriptor holds the lock as much. A process whose
// descriptors this user may read (this user's own; all of them for the administrator) counts where
// one of its descriptors carries the lock. One whose descriptors are hidden counts where it descends
// from a holder, or where the process that took the lock has ended and led its process group or
// session (a command a shell started, with the children it started), or was found holding this
// lock before, still the same process. Empty where none is found.
std::vector<LockHolder> FlockHolders(dev_t dev, ino_t ino);

// When process pid started (in clock ticks since boot): with its id, what tells it from a later
// process that is given the same id. Empty where it cannot be read (the process is gone).
std::string ProcessStartTime(pid_t pid);

// The process that took an flock on that file, from the system's list of locks, alive or not; 0
// where the list names none (a holder in another view of the processes shows as none).
pid_t FlockTaker(dev_t dev, ino_t ino);

}  // namespace tlx
