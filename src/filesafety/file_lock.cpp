// The cross-process lock of a game file: an flock on a hidden lock file beside it that only the
// file's group may open, waited for a few seconds at most, held within a save through the lock its
// caller holds, and told with who holds it when the wait runs out.
#include "filesafety/file_lock.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <thread>
#include <utility>

#include "filesafety/accounts.h"
#include "filesafety/advice_now.h"
#include "filesafety/class_folder.h"
#include "filesafety/file_facts.h"
#include "filesafety/file_io.h"
#include "filesafety/game_file_spot.h"
#include "filesafety/held_lock.h"
#include "filesafety/lock_holders.h"
#include "filesafety/program_folder_hold.h"
#include "filesafety/save_steps.h"
#include "filesafety/write_advice.h"

namespace tlx {

namespace {

constexpr const char* kLockSuffix = ".lock";

// Why the lock file of that name beside the file at spot (key, its path, for the words) could not be
// opened (err; noRegularFile where what was opened there was no regular file), and what to do. A class folder
// is shared ground: what stands at the lock file's name may be another user's file made private, or no file
// at all (a named pipe, a link), put there by anyone who may write the folder. It is named with its
// owner and never waited on; a lock file holds nothing, so removing it is the way out, while no copy
// runs that could be holding it, by this user where the folder lets them, else by its owner. What
// stands there is looked at in the spot's folder.
void LockFileRefusal(const GameFileSpot& spot, const std::string& name, const std::string& key, int err,
                     bool noRegularFile, WriteAdvice* advice, LockRefusal* refusal) {
    struct stat st {};
    *advice = {};
    advice->said = true;
    const std::string folder = std::filesystem::path(key).parent_path().string();
    refusal->error = err;
    if (spot.FolderFd() >= 0 && ::fstatat(spot.FolderFd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        refusal->owner = st.st_uid;
        if (S_ISDIR(st.st_mode)) {
            refusal->kind = LockRefusal::kFolder;
            // Moved out of the way by whoever may: an empty one removed, one that holds something kept.
            advice->LearnInTheWay(spot.FolderFd(), name, key);
            return;
        }
        if (!S_ISREG(st.st_mode) || noRegularFile || err == ELOOP) {
            refusal->kind = LockRefusal::kNoLockFile;
            advice->LearnInTheWay(spot.FolderFd(), name, key);
            refusal->found = FoundFileAt(spot.FolderFd(), name, key);
            return;
        }
        // An outsider's lock file that this user may not open is an outsider's all the same.
        if (std::optional<OutsidersLock> outsider = OutsidersLockFound(spot, key, st, advice)) {
            refusal->kind = LockRefusal::kOutsidersFile;
            refusal->outsider = std::move(outsider);
            return;
        }
        if (err == EACCES || err == EPERM) {
            refusal->kind = LockRefusal::kNotOpened;
            // Removing it helps only where this user may write the folder; elsewhere the folder
            // is what stops every save.
            refusal->folder = FolderRefusedFound(err, spot.FolderFd(), folder, advice);
            if (!refusal->folder) advice->LearnInTheWay(spot.FolderFd(), name, key);
            refusal->found = FoundFileAt(spot.FolderFd(), name, key);
            return;
        }
    }
    *advice = {};
    refusal->kind = LockRefusal::kNotMade;
    refusal->folder = FolderRefusedFound(err, spot.FolderFd(), folder, advice);
}

// The game file's group (its folder's for a missing file), which its lock file takes.
bool GroupOfGameFile(const GameFileSpot& spot, gid_t* gid) {
    const FileOrFolder file = FileOrItsFolder(spot);
    *gid = file.st.st_gid;
    return file.known;
}

// Keeps a lock file of this user's, open at fd (of status *st), to the game file's group: an account
// that could open it could hold it and stop every save, so only its owner and the file's group may.
// One made before that rule held (readable by all) is given the rule where it could be given the
// file's group; another user's stays as its owner left it.
void KeepToTheClass(int fd, const GameFileSpot& spot, struct stat* st) {
    if (st->st_uid != ::geteuid()) return;
    gid_t gid = 0;
    if (GroupOfGameFile(spot, &gid) && st->st_gid != gid && ::fchown(fd, static_cast<uid_t>(-1), gid) == 0)
        (void)::fstat(fd, st);
    // One that could not be given the file's group keeps its wider mode, so that the group still
    // reaches it.
    if (st->st_gid == gid && (st->st_mode & 07777) != 0660 && ::fchmod(fd, 0660) == 0) (void)::fstat(fd, st);
}

// Gives the lock file made whole at the temporary name made its own name, never over what stands
// there: a link where the file system keeps them, else a rename that replaces nothing. False with
// errno set when it could not (EEXIST where another copy's lock file stands there first).
bool PutLockFileInPlace(const GameFileSpot& spot, const std::string& made, const std::string& name) {
    if (::linkat(spot.FolderFd(), made.c_str(), spot.FolderFd(), name.c_str(), 0) == 0) return true;
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) return false;
    return ::renameat2(spot.FolderFd(), made.c_str(), spot.FolderFd(), name.c_str(), RENAME_NOREPLACE) == 0;
}

// Makes the lock file of that name beside the game file at spot whole before any other copy can
// find it: under a temporary name, open to this user alone, given the file's group and the mode
// 0660, and only then put at its name, so that a colleague's copy never meets one that only its
// maker may open. The descriptor of the lock file with *st its status, or none with errno set:
// EEXIST where a lock file stood at the name first, which is the one to use.
UniqueFd MakeLockFile(const GameFileSpot& spot, const std::string& name, struct stat* st) {
    std::string made;
    UniqueFd fd = MakeTemporaryIn(spot.FolderFd(), spot.name, &made, 0600);
    if (!fd) return fd;
    gid_t gid = 0;
    // Where it cannot be given the file's group, it is still closed to everyone else.
    if (GroupOfGameFile(spot, &gid)) (void)::fchown(fd.get(), static_cast<uid_t>(-1), gid);
    const bool placed =
        ::fchmod(fd.get(), 0660) == 0 && ::fstat(fd.get(), st) == 0 && PutLockFileInPlace(spot, made, name);
    const int err = errno;
    RemoveMadeFileIn(spot.FolderFd(), fd.get(), made);
    errno = err;
    return placed ? std::move(fd) : UniqueFd();
}

// Opens the lock file of that name beside the game file at spot to lock it: the one that stands
// there, for reading and writing or else for reading, or a new one made whole where nothing stands
// (never through a link, never over a file put there in the meantime). None (-1) with errno set when
// it cannot: the first refusal, since in a folder this user may not write, a new file is refused
// only because none is there yet; kNoRegularFile where what stands there is no regular file.
UniqueFd OpenLockFile(const GameFileSpot& spot, const std::string& name, struct stat* st) {
    if (spot.FolderFd() < 0) {
        errno = spot.folderError;
        return UniqueFd();
    }
    for (int tries = 0; tries < 5; ++tries) {
        UniqueFd fd = OpenFoundFileAt(spot.FolderFd(), name, O_RDWR, 0, st);
        if (fd.get() == -1 && errno == EACCES) {
            fd = OpenFoundFileAt(spot.FolderFd(), name, O_RDONLY, 0, st);
            if (fd.get() == -1) errno = EACCES;
        }
        if (fd) {
            KeepToTheClass(fd.get(), spot, st);
            return fd;
        }
        if (fd.get() == kNoRegularFile || errno != ENOENT) return fd;
        fd = MakeLockFile(spot, name, st);
        // Where another copy put its lock file there first, that is what is opened next.
        if (fd || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return UniqueFd();
}

// The lock file's name beside the file at spot, and its path as the teacher is told it: in the
// file's folder free of links, so that two paths to one file (a link among them) name one lock file.
std::string LockFileName(const GameFileSpot& spot) {
    return "." + spot.name + kLockSuffix;
}

}  // namespace

std::string FileLock::LockFileShown(const GameFileSpot& spot) {
    namespace fs = std::filesystem;
    // The folder's path as the system keeps it for the descriptor the spot holds: words only.
    std::error_code ec;
    fs::path dir = spot.folder;
    if (spot.FolderFd() >= 0) {
        const fs::path real = fs::read_symlink("/proc/self/fd/" + std::to_string(spot.FolderFd()), ec);
        if (!ec && !real.empty() && real.is_absolute()) dir = real;
    }
    return (dir / LockFileName(spot)).string();
}

FileLock::FileLock(const GameFileSpot& spot, std::chrono::milliseconds wait)
    : FileLock(spot, nullptr, wait) {}

FileLock::FileLock(const GameFileSpot& spot, const FileLock* held, std::chrono::milliseconds wait) {
    // The lock file is told apart by the folder it lies in and its name there: two paths to one
    // folder name one lock.
    const std::string name = LockFileName(spot);
    struct stat folder {};
    if (spot.FolderFd() >= 0 && ::fstat(spot.FolderFd(), &folder) == 0)
        key_ = std::to_string(folder.st_dev) + ":" + std::to_string(folder.st_ino) + "/" + name;
    // A save within a save of the same file holds the lock through the outer one: a second flock
    // through another descriptor would wait on the first.
    if (held != nullptr && held->locked_ && !key_.empty() && held->key_ == key_) {
        locked_ = true;
        return;
    }
    // No lock file is made in a folder put in the place of the program folder: nothing is written there.
    if (std::string moved = MovedFolderRefusal(spot); !moved.empty()) {
        advice_.said = true;
        refusal_.kind = LockRefusal::kFolderMoved;
        refusal_.moved = std::move(moved);
        return;
    }
    // Read access is enough for a local flock, so a lock file made by another member of the class
    // serves everyone of its group who may read it; a network share passes an flock on as a record
    // lock, which wants the file open for writing, so that is tried first.
    // No open follows a link or waits (a named pipe put at the lock file's name opens at once and is
    // refused as what it is).
    struct stat st {};
    refusal_.lockFile = LockFileShown(spot);
    UniqueFd fd = OpenLockFile(spot, name, &st);
    if (!fd) {
        // Something that is no regular file and is gone again by the time it is told: the name is
        // taken, as far as this save could tell.
        const bool noRegularFile = fd.get() == kNoRegularFile;
        const int err = noRegularFile ? EEXIST : errno;
        LockFileRefusal(spot, name, refusal_.lockFile, err, noRegularFile, &advice_, &refusal_);
        return;
    }
    // A lock file an account outside the class made is not locked: whoever made it could hold it at
    // will and stop every save of the class.
    if (std::optional<OutsidersLock> outsider = OutsidersLockFound(spot, refusal_.lockFile, st, &advice_)) {
        refusal_.kind = LockRefusal::kOutsidersFile;
        refusal_.outsider = std::move(outsider);
        refusal_.owner = st.st_uid;
        refusal_.held = FlockTaker(st.st_dev, st.st_ino) != 0;
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (bool waited = false;; waited = true) {
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) break;
        const int err = errno;
        if (err == EINTR) continue;
        if (err == ENOLCK || err == EOPNOTSUPP || err == ENOSYS) {
            // A file system without locks (some network and virtual-machine shares): the save goes
            // ahead as it would without this lock rather than never save at all.
            break;
        }
        if (err != EWOULDBLOCK) {
            refusal_.kind = LockRefusal::kNotLocked;
            refusal_.error = err;
            return;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            // Who holds it and what lets it go: no advice about the folder or disk.
            advice_.said = true;
            refusal_.kind = LockRefusal::kHeld;
            refusal_.held = true;
            refusal_.owner = st.st_uid;
            refusal_.holders = FlockHolders(st.st_dev, st.st_ino);
            refusal_.file = spot.path;
            refusal_.seconds = (wait.count() + 999) / 1000;
            HeldLockWayOut(&refusal_.holders, refusal_.lockFile, &advice_);
            KeepLockHolders(&advice_, st.st_dev, st.st_ino, refusal_.holders);
            return;
        }
        if (!waited) StepsOf(spot).Reached(SaveSteps::kLockWaited, spot);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    locked_ = true;
    fd_ = std::move(fd);
    owner_ = ::getpid();
}

bool ShownOutsideTheClass(const GameFileSpot& spot, uid_t maker) {
    if (maker == 0 || maker == ::geteuid()) return false;
    const FileOrFolder file = FileOrItsFolder(spot);
    if (!file.known) return false;  // nothing to tell it by
    // An account the system's accounts do not know cannot be told to be outside the class (its
    // groups are the kernel's alone): it is not refused on a guess.
    if (AccountName(maker) == std::to_string(maker)) return false;
    return !OfTheClass(maker, file.st, file.fd);
}

std::optional<OutsidersLock> OutsidersLockFound(const GameFileSpot& spot, const std::string& lockFile,
                                                const struct stat& st, WriteAdvice* advice) {
    if (!ShownOutsideTheClass(spot, st.st_uid)) return std::nullopt;
    const FileOrFolder file = FileOrItsFolder(spot);
    OutsidersLock told;
    told.lockFile = lockFile;
    told.maker = st.st_uid;
    if (file.file) told.file = spot.path;
    told.group = file.st.st_gid;
    const std::string dir = std::filesystem::path(lockFile).parent_path().string();
    // What the folder lets every account do is said by the words of the lock's refusal.
    (void)OutsidersFileWayOut(spot.FolderFd(), dir, std::filesystem::path(lockFile).filename().string(),
                              lockFile, advice);
    struct stat folder {};
    if (spot.FolderFd() >= 0 && ::fstat(spot.FolderFd(), &folder) == 0 && (folder.st_mode & S_IWOTH))
        told.open = OpenToEveryone{dir, static_cast<mode_t>(folder.st_mode & 07777)};
    return told;
}

std::string OutsidersLockFile(const GameFileSpot& spot, const std::string& lockFile, const struct stat& st,
                              WriteAdvice* advice) {
    const std::optional<OutsidersLock> told = OutsidersLockFound(spot, lockFile, st, advice);
    return told ? Said(*told) : "";
}

std::string FileLock::Error() const {
    return locked_ ? "" : Said(refusal_);
}

SharedFileLock::SharedFileLock(const GameFileSpot& spot) {
    if (spot.FolderFd() < 0 || spot.name.empty()) return;
    struct stat st {};
    UniqueFd fd = OpenFoundFileAt(spot.FolderFd(), LockFileName(spot), O_RDONLY, 0, &st);
    if (!fd) return;
    int err = 0;
    while ((err = ::flock(fd.get(), LOCK_SH | LOCK_NB) == 0 ? 0 : errno) == EINTR) {
    }
    if (err != 0) return;
    fd_ = std::move(fd);
    held_ = true;
}

FileLock::~FileLock() {
    // A child made by fork shares the lock with its parent: unlocking would unlock the parent's.
    if (fd_ && owner_ == ::getpid()) ::flock(fd_.get(), LOCK_UN);
}

}  // namespace tlx
