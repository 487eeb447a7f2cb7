// Weighs a refusal's way out again against the files, disks and processes as they are now: each is
// reached by a walk through descriptors, its last entry looked at where it lies, no link followed.
#include "filesafety/advice_now.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "filesafety/file_io.h"
#include "filesafety/game_file_spot.h"
#include "filesafety/unique_fd.h"
#include "filesafety/write_fix.h"

namespace tlx {

namespace {

// The entry a path names, as it stands now: the folder it lies in (reached through this user's and
// root's links alone) and its status there, the entry itself not followed.
struct EntryNow {
    WalkEnd at;
    struct stat st {};
    bool walked = false;  // its folder was reached: what stands there is known
    bool there = false;   // something stands at its name
};

EntryNow LookNow(const std::string& path) {
    EntryNow now;
    if (path.empty() || WalkToLast(AT_FDCWD, path, &now.at) != 0) return now;
    now.walked = true;
    now.there = ::fstatat(now.at.folderFd.get(), now.at.name.c_str(), &now.st, AT_SYMLINK_NOFOLLOW) == 0;
    if (!now.there && errno != ENOENT) now.walked = false;  // neither there nor known to be gone
    return now;
}

// Whether this process may do what mode asks (R_OK, W_OK, X_OK) with the entry, as the system
// would let it now: its owner, group, mode and access list, and a disk mounted read-only.
bool MayNow(const EntryNow& now, int mode) {
    return ::faccessat(now.at.folderFd.get(), now.at.name.c_str(), mode, AT_EACCESS | AT_SYMLINK_NOFOLLOW) ==
           0;
}

// The entry itself, open only to be asked about (its disk).
UniqueFd OpenedNow(const EntryNow& now) {
    const int folder = S_ISDIR(now.st.st_mode) ? O_DIRECTORY : 0;
    return UniqueFd(
        ::openat(now.at.folderFd.get(), now.at.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC | folder));
}

// A file or folder this user was refused: none where it stands no more or this user may now do what
// was refused; else as it stands now, with the command that would let this user in formed again.
std::optional<RefusedEntry> StillRefused(const RefusedEntry& entry, bool read) {
    const EntryNow now = LookNow(entry.path);
    if (!now.walked) return entry;
    if (!now.there) return std::nullopt;
    if (S_ISLNK(now.st.st_mode)) return entry;  // no link is let in: what it leads to is not looked at
    const bool folder = S_ISDIR(now.st.st_mode);
    if (MayNow(now, W_OK | (read ? R_OK : 0) | (folder ? X_OK : 0))) return std::nullopt;
    RefusedEntry left = entry;
    left.fix =
        FixFor(now.at.folderFd.get(), now.at.name, std::filesystem::path(entry.path).parent_path().string());
    return left;
}

// Whether what stands in the way still does: the very entry found, or, where it was not told apart
// by its inode, an entry of the same owner and kind.
bool StillInTheWay(const FoundEntry& entry) {
    const EntryNow now = LookNow(entry.path);
    if (!now.walked) return true;
    if (!now.there) return false;
    if (entry.ino != 0)
        return now.st.st_ino == entry.ino && now.st.st_dev == entry.dev &&
               (now.st.st_mode & S_IFMT) == entry.kind && now.st.st_ctim.tv_sec == entry.changed.tv_sec &&
               now.st.st_ctim.tv_nsec == entry.changed.tv_nsec;
    return now.st.st_uid == entry.owner && S_ISDIR(now.st.st_mode) == entry.folder;
}

// Whether the disk that holds folder is still short of room for a save.
bool StillFull(const std::string& folder) {
    const EntryNow now = LookNow(folder);
    if (!now.walked) return true;
    if (!now.there || !S_ISDIR(now.st.st_mode)) return false;
    const UniqueFd fd = OpenedNow(now);
    struct statvfs disk {};
    if (!fd || ::fstatvfs(fd.get(), &disk) != 0) return true;
    return static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize < kRoomForASave;
}

// Whether the folder still lets every account make files in it.
bool StillOpen(const OpenFolder& folder) {
    const EntryNow now = LookNow(folder.path);
    if (!now.walked) return true;
    return now.there && S_ISDIR(now.st.st_mode) && (now.st.st_mode & S_IWOTH);
}

// Whether this user's own file or folder, its owner's write bit taken off, still keeps this user
// from writing it.
bool StillShut(const std::string& path) {
    const EntryNow now = LookNow(path);
    if (!now.walked) return true;
    if (!now.there || S_ISLNK(now.st.st_mode)) return false;
    return !MayNow(now, W_OK | (S_ISDIR(now.st.st_mode) ? X_OK : 0));
}

// The way out of a held lock as its holders stand now: none where none of them holds it still.
std::optional<WayOut> StillHeld(const WayOut& way) {
    const WayOut::HeldLock& lock = *way.heldLock;
    const std::vector<LockHolder> now = FlockHolders(lock.dev, lock.ino);
    // A holder this user could not see: the command stands while anyone holds the lock.
    if (lock.holders.empty()) {
        if (now.empty() && FlockTaker(lock.dev, lock.ino) == 0) return std::nullopt;
        return way;
    }
    WayOut left = way;
    left.heldLock->holders.clear();
    left.command = lock.kill;
    for (const auto& [pid, start] : lock.holders) {
        const bool holds = std::any_of(now.begin(), now.end(), [&, p = pid, s = start](const LockHolder& h) {
            return h.pid == p && !s.empty() && h.start == s && (h.stopped || !lock.continues);
        });
        if (!holds) continue;
        left.heldLock->holders.push_back({pid, start});
        left.command += " " + std::to_string(pid);
    }
    if (left.heldLock->holders.empty()) return std::nullopt;
    // One left is told as the one it ends or continues.
    if (left.heldLock->holders.size() == 1 && left.does == WayOut::Does::kEndProcesses)
        left.does = WayOut::Does::kEndProcess;
    if (left.heldLock->holders.size() == 1 && left.does == WayOut::Does::kContinueProcesses)
        left.does = WayOut::Does::kContinueProcess;
    return left;
}

}  // namespace

WriteAdvice StillNeeded(const WriteAdvice& advice) {
    // What is not weighed here is kept as it was.
    WriteAdvice left = advice;
    left.commandFor.clear();
    for (const RefusedEntry& entry : advice.commandFor)
        if (std::optional<RefusedEntry> still = StillRefused(entry, advice.read))
            AddOnce(left.commandFor, *still);
    std::erase_if(left.removeFor, [](const FoundEntry& entry) { return !StillInTheWay(entry); });
    std::erase_if(left.fullFor, [](const std::string& folder) { return !StillFull(folder); });
    std::erase_if(left.closeFor, [](const OpenFolder& folder) { return !StillOpen(folder); });
    std::erase_if(left.ownReadOnlyFor, [](const std::string& path) { return !StillShut(path); });
    left.waysOut.clear();
    for (const WayOut& way : advice.waysOut) {
        if (!way.heldLock) {
            left.waysOut.push_back(way);
        } else if (std::optional<WayOut> still = StillHeld(way)) {
            left.waysOut.push_back(*still);
        }
    }
    return left;
}

bool MayReadNow(const std::string& path) {
    const GameFileSpot spot = PlaceGameFile(path);
    if (spot.FolderFd() < 0 || !spot.Followed() || !spot.exists) return false;
    return ::faccessat(spot.FolderFd(), spot.name.c_str(), R_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) == 0;
}

void KeepLockHolders(WriteAdvice* advice, dev_t dev, ino_t ino, const std::vector<LockHolder>& holders) {
    for (WayOut& way : advice->waysOut) {
        if (way.heldLock) continue;
        // A kill -CONT names the stopped copies it continues; any other kill every holder but this
        // process.
        WayOut::HeldLock lock;
        lock.dev = dev;
        lock.ino = ino;
        lock.continues =
            way.does == WayOut::Does::kContinueProcess || way.does == WayOut::Does::kContinueProcesses;
        std::string ids;
        for (const LockHolder& h : holders) {
            if (h.pid == ::getpid() || (lock.continues && !h.toBeContinued)) continue;
            lock.holders.push_back({h.pid, h.start});
            ids += " " + std::to_string(h.pid);
        }
        // The kill names the holders by their ids, last: what stands before them is the signal.
        if (!ids.empty() && (way.command.size() <= ids.size() || !way.command.ends_with(ids))) continue;
        WayOut::HeldLock kept = lock;
        kept.kill = ids.empty() ? "" : way.command.substr(0, way.command.size() - ids.size());
        way.heldLock = std::move(kept);
    }
}

}  // namespace tlx
