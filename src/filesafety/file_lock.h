// A lock that every copy of the program on the machine respects, taken around one read-edit-write
// of a game file so that two copies saving at once never erase each other's change.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>

#include "filesafety/file_facts.h"
#include "filesafety/game_file_spot.h"
#include "filesafety/unique_fd.h"
#include "filesafety/write_advice.h"

namespace tlx {

// How long a save waits for another copy's save before it gives up: a read-edit-write of a
// settings or decision file takes milliseconds, so a lock held this long means the other copy hangs.
constexpr std::chrono::milliseconds kFileLockWait{5000};

// Whether the system's accounts show that account maker is outside the class of the game file at
// spot, and so may not make its lock file: not of the class of the file (OfTheClass), or for a
// missing file of its folder. Write permission for every account makes nobody a member: in a folder
// everyone may write, an outsider could otherwise make the lock file of a file not made yet. An
// account they do not know, or a file and folder that cannot be looked at, show nothing: false.
bool ShownOutsideTheClass(const GameFileSpot& spot, uid_t maker);

// Where the lock file at lockFile (of status st) beside the game file at spot was made by an account
// outside the class (ShownOutsideTheClass): the file (none where it is not made yet), its group and
// the folder where every account may write it; advice learns the lock file to remove and that folder
// to close to accounts outside the class. None otherwise.
std::optional<OutsidersLock> OutsidersLockFound(const GameFileSpot& spot, const std::string& lockFile,
                                                const struct stat& st, WriteAdvice* advice);
// The same, said (empty where it is none).
std::string OutsidersLockFile(const GameFileSpot& spot, const std::string& lockFile, const struct stat& st,
                              WriteAdvice* advice);

// Holds the lock of a game file while it lives. The lock is an flock(2) on the hidden lock file
// ".<name>.lock" beside the file (a save may replace the file itself by a rename, so it cannot
// carry the lock). The kernel drops an flock when the last descriptor of it closes, which
// it does for a process that dies in any way, SIGKILL included: a copy that was killed while
// saving never blocks anyone. The lock file stays; it holds nothing and is reused.
//
// On a file system that keeps no locks (flock fails with ENOLCK, EOPNOTSUPP or ENOSYS) the lock
// counts as held, so saves there go on as before, unguarded.
//
// The lock file serves the class alone: it is made new, never through a link, in the game file's
// group with no access for anyone outside it (an account that could open it could hold it and stop
// every save), and one that an account outside the class made is neither used nor locked
// (OutsidersLockFile). It is made whole under a temporary name and only then linked to its name, so
// no copy ever finds one there that only its maker may open; where two copies make it at once, the
// one that stands at the name first is the one both use.
//
// Hold it only around one read-edit-write, never across a dialog. A locked save that calls another
// locked save of the same file passes the lock it holds (the inner lock is then held through it);
// every other lock of the file, of this thread, another thread or another process, waits.
// Locking never changes the file: a caller that must find it whole finishes a cut-off write in
// place once it holds the lock (FinishInPlaceWrite, in_place_finish.h).
class FileLock {
  public:
    // Locks the lock file of the game file at spot, taken once for the whole save (PlaceGameFile),
    // waiting up to wait for another holder to let it go: the lock file is opened in the spot's
    // folder by its descriptor, and the file's path is found again by no step. Nothing at the lock
    // file's name is ever waited on or followed: a link, a named pipe or a file this user may not
    // open is refused, named with its owner, and the command that removes it is the advice.
    explicit FileLock(const GameFileSpot& spot, std::chrono::milliseconds wait = kFileLockWait);
    // For a save made while its caller holds held: where held is the lock of the same lock file and
    // is held, this lock is held through it, free, for as long as held lives; else (null, or the
    // lock of another file) it is taken as the first constructor takes it.
    FileLock(const GameFileSpot& spot, const FileLock* held, std::chrono::milliseconds wait = kFileLockWait);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // True when the lock is held; otherwise Refusal() holds why, and Error() says it in words for
    // the status line (Said, file_facts.h): for a lock still held after wait, who holds it; for a
    // lock file this user may not open, the system's reason, which lock file and its owner; for one
    // that is no regular file, that file named so with what it is; for a folder at the lock file's
    // path, that folder; else the system's reason when the lock file could not be made, and in a
    // folder this user may not write, what keeps this user out (FolderRefused).
    bool Locked() const { return locked_; }
    std::string Error() const;
    // What Error() says to do (the lock file's or the folder's advice), the folder a command may let
    // this user write, the lock file a command removes (WriteAdvice::removeFor), and for a held lock
    // the command that ends its holders (WriteAdvice::waysOut, HeldLockWayOut).
    const WriteAdvice& Advice() const { return advice_; }
    // Why the lock is not held, as facts; kNone where it is.
    const LockRefusal& Refusal() const { return refusal_; }

    // The lock file of the game file at spot in the words of a message, never a path any step opens
    // (the lock file is opened by its name in the spot's folder): beside the file where its copies
    // lie, so that two paths to one file (a link among them) share one lock; a link followed
    // nowhere has its lock beside the link, in its own folder.
    static std::string LockFileShown(const GameFileSpot& spot);

  private:
    std::string key_;  // the lock file: its folder's device and inode, and its name there
    bool locked_ = false;
    UniqueFd fd_;      // the descriptor that carries the flock; none for a lock held through another
    pid_t owner_ = 0;  // the process that took the flock
    WriteAdvice advice_;
    LockRefusal refusal_;
};

// A shared hold of a game file's lock for the length of one read, taken only where it can be had
// at once: while it is held no write in place of this program is under way (each holds the lock
// alone from before its copy is placed beside the file until the copy is retired), so a copy found
// beside the file then is one a cut-off save left. Nothing is held, and nothing is made or waited
// for, where the lock file is missing or no regular file, a save holds the lock (of another copy,
// or of this one through another descriptor), or the file system keeps no locks. It is let go by
// closing its descriptor alone, so a child made by fork meanwhile never lets go of its parent's.
class SharedFileLock {
  public:
    explicit SharedFileLock(const GameFileSpot& spot);
    bool Held() const { return held_; }

  private:
    UniqueFd fd_;
    bool held_ = false;
};

}  // namespace tlx
