// Which left-over temporary files no writer is at work on any more: a saver's by its process id,
// an in-place copy under its file's lock (finished, not waited for), a print's part file by the
// processes that hold it open.
#include "filesafety/stale_files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <set>

#include "filesafety/accounts.h"
#include "filesafety/class_folder.h"
#include "filesafety/file_facts.h"
#include "filesafety/file_io.h"
#include "filesafety/file_lock.h"
#include "filesafety/game_file_spot.h"
#include "filesafety/in_place_copy.h"
#include "filesafety/in_place_finish.h"
#include "filesafety/in_place_notes.h"
#include "filesafety/in_place_trust.h"
#include "filesafety/unique_fd.h"

namespace tlx {

namespace {

// The process id of a writer's temporary name ".<name>.tmp<pid>_<n>" whose <name> ours accepts;
// 0 when the name is not of that shape.
long TemporaryWriter(const std::string& name, bool (*ours)(const std::string& name)) {
    const size_t tmp = name.rfind(".tmp");
    if (name.size() < 2 || name[0] != '.' || tmp == std::string::npos || tmp < 2) return 0;
    if (!ours(name.substr(1, tmp - 1))) return 0;
    const std::string tail = name.substr(tmp + 4);
    const size_t bar = tail.find('_');
    if (bar == std::string::npos || bar == 0 || bar + 1 == tail.size() || bar > 9) return 0;
    if (tail.find_first_not_of("0123456789_") != std::string::npos ||
        tail.find('_', bar + 1) != std::string::npos)
        return 0;
    return std::stol(tail.substr(0, bar));
}

// True for ".<name>.part" whose <name> ours accepts.
bool IsPartFile(const std::string& name, bool (*ours)(const std::string& name)) {
    constexpr size_t n = 5;  // ".part"
    return name.size() > n + 1 && name[0] == '.' && name.compare(name.size() - n, n, ".part") == 0 &&
           ours(name.substr(1, name.size() - n - 1));
}

// The name a process runs under, from the system's table of processes (no game file: read as it is).
std::string ProcessName(const std::string& pid) {
    const UniqueFd fd(::open(("/proc/" + pid + "/comm").c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd) return "";
    char buf[64];
    const ssize_t n = ::read(fd.get(), buf, sizeof buf);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : "";
}

// A note this user left for a colleague (".<name>.cut-off.<uid>") that the colleague has emptied once
// told: removed, where the name in the folder still holds that very note. True when name is such a
// note of one of ours, whatever became of it.
bool RemoveOwnToldNote(const GameFileSpot& folder, const std::string& name,
                       bool (*ours)(const std::string& name)) {
    const size_t at = name.rfind(std::string(kCutOffSuffix) + ".");
    if (name.size() < 2 || name[0] != '.' || at == std::string::npos || at < 2) return false;
    const std::string uid = name.substr(at + std::strlen(kCutOffSuffix) + 1);
    if (uid.empty() || uid.find_first_not_of("0123456789") != std::string::npos ||
        !ours(name.substr(1, at - 1)))
        return false;
    struct stat st {};
    const UniqueFd fd = OpenFoundFileAt(folder.FolderFd(), name, O_RDONLY, 0, &st);
    if (!fd) return true;
    if (st.st_uid == ::geteuid() && st.st_size == 0) RemoveMadeFileIn(folder.FolderFd(), fd.get(), name);
    return true;
}

// The spot of the entry of that name in the folder, as it stands there (a link at it not followed):
// for what is looked for beside a file by its own name, a colleague's note for this user.
GameFileSpot NameIn(const GameFileSpot& folder, const std::string& name) {
    GameFileSpot spot = folder.Again();
    spot.name = name;
    spot.real = folder.folder / name;
    spot.path = spot.real.string();
    spot.LookAgain();
    return spot;
}

// Whether an entry of that name stands in the folder (of any kind, not followed).
bool StandsIn(const GameFileSpot& folder, const std::string& name) {
    struct stat st {};
    return ::fstatat(folder.FolderFd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

enum class Openness { Closed, Open, Unknown };

// Whether any process has the file (device and inode) open, from the processes' descriptor lists.
Openness OpenByAnyProcess(dev_t dev, ino_t ino) {
    namespace fs = std::filesystem;
    const std::string self = ProcessName("self");
    Openness result = Openness::Closed;
    std::error_code ec;
    for (const auto& proc : fs::directory_iterator("/proc", ec)) {
        const std::string pid = proc.path().filename().string();
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
        std::error_code fec;
        fs::directory_iterator fds(proc.path() / "fd", fec);
        if (fec) {
            // Another user's process: it matters only when it is a copy of this program.
            if (fec.value() == EACCES && ProcessName(pid) == self) result = Openness::Unknown;
            continue;
        }
        for (const auto& fd : fds) {
            struct stat st {};
            if (::stat(fd.path().c_str(), &st) == 0 && st.st_dev == dev && st.st_ino == ino)
                return Openness::Open;
        }
    }
    return result;
}

}  // namespace

namespace {

// What the status st shows: "file", "link", "named pipe", "folder", "socket", "device".
std::string KindOf(const struct stat& st) {
    if (S_ISREG(st.st_mode)) return "file";
    if (S_ISLNK(st.st_mode)) return "link";
    if (S_ISFIFO(st.st_mode)) return "named pipe";
    if (S_ISDIR(st.st_mode)) return "folder";
    return S_ISSOCK(st.st_mode) ? "socket" : "device";
}

// What stands at the names of the file's copies and is no copy to trust, told once for each kind of
// entry and its owner, with how many there are: a colleague may plant hundreds, and a sentence for
// each would bury the line. One alone is told with its owner and what it is. The command that
// removes them names every one.
InPlaceNotes TellPlantedCopies(const GameFileSpot& spot) {
    InPlaceNotes notes;
    const std::string real = spot.real.string();  // only to name the file
    struct Kind {
        std::string what;
        uid_t owner;
        std::vector<std::string> paths;
        WriteAdvice advice;  // the command that removes them, from what stood there when found
    };
    std::vector<Kind> kinds;
    std::vector<std::string> planted = DistrustedCopies(spot);
    std::sort(planted.begin(), planted.end());
    for (const std::string& path : planted) {
        // Asked of the entry in the spot's folder, as it stands there.
        struct stat st {};
        const std::string name = std::filesystem::path(path).filename().string();
        if (::fstatat(spot.FolderFd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        const uid_t owner = st.st_uid;
        const std::string what = KindOf(st);
        auto it = std::find_if(kinds.begin(), kinds.end(),
                               [&](const Kind& k) { return k.what == what && k.owner == owner; });
        if (it == kinds.end()) it = kinds.insert(kinds.end(), Kind{what, owner, {}, {}});
        it->paths.push_back(path);
        it->advice.LearnInTheWay(spot.FolderFd(), name, path);
    }
    for (const Kind& k : kinds) {
        const WriteAdvice& advice = k.advice;
        UntrustedCopies told;
        told.file = real;
        told.count = k.paths.size();
        told.what = k.what;
        told.owner = k.owner;
        if (told.count == 1)
            told.found = FoundFileText(spot.FolderFd(), std::filesystem::path(k.paths[0]).filename().string(),
                                       k.paths[0]);
        else
            told.first = {k.paths[0], k.paths[1]};
        notes.Tell(Said(told), advice);
    }
    return notes;
}

}  // namespace

InPlaceNotes FinishCutOffWriteAtStart(const GameFileSpot& spot) {
    // A copy that holds the lock is writing the file now and finishes its own write; this start
    // does not wait for it. The lock, the finishing and the copies told all work in spot's folder.
    InPlaceNotes notes;
    if (const FileLock lock(spot, nullptr, std::chrono::milliseconds(0)); lock.Locked())
        notes = FinishInPlaceWrite(spot);
    if (spot.Followed()) notes.Add(TellPlantedCopies(spot));
    return notes;
}

namespace {

// Tells the lock file of the game file of that name in the folder where an account outside the class
// made it: no save of the file is made while it stands there (OutsidersLockFile). True when name
// is such a lock file's name ".<name>.lock" of one of ours, whatever was found.
bool TellOutsidersLockFile(const GameFileSpot& folder, const std::string& name, InPlaceNotes* told) {
    const std::string lockName = "." + name + ".lock";
    struct stat st {};
    if (::fstatat(folder.FolderFd(), lockName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
        return false;
    const GameFileSpot spot = SpotInFolder(folder, name);
    WriteAdvice advice;
    const std::string said = OutsidersLockFile(spot, spot.PathOf(lockName), st, &advice);
    if (!said.empty()) told->Tell(spot.path + ": " + said, advice);
    return true;
}

// The <name> of a lock file's name ".<name>.lock"; empty for any other name.
std::string LockFileOf(const std::string& name) {
    constexpr size_t n = 5;  // ".lock"
    if (name.size() <= n + 1 || name[0] != '.' || name.compare(name.size() - n, n, ".lock") != 0) return "";
    return name.substr(1, name.size() - n - 1);
}

// For a folder that may not be listed: finishes the cut-off writes of the file of that name and
// tells what stands at its copies' names and a colleague's note for this user, each looked for at
// its names in the folder; the names of the copies removed.
std::vector<std::string> FinishUnlisted(const GameFileSpot& folder, const std::string& name,
                                        InPlaceNotes* told) {
    std::vector<std::string> removed;
    const GameFileSpot spot = SpotInFolder(folder, name);
    const std::vector<InPlaceCopy> copies = InPlaceCopies(spot);
    const std::vector<std::string> distrusted = DistrustedCopies(spot);
    if (!copies.empty() || !distrusted.empty()) {
        // The lock is taken only for a file that has copies: a lock file is made for nothing else.
        told->Add(FinishCutOffWriteAtStart(spot));
        for (const InPlaceCopy& copy : copies) {
            const std::string copyName = std::filesystem::path(copy.path).filename().string();
            if (!StandsIn(spot, copyName)) removed.push_back(copyName);
        }
    }
    const std::string note = "." + name + kCutOffSuffix + "." + std::to_string(::geteuid());
    if (StandsIn(folder, note)) told->Add(TellKeptAsideNote(NameIn(folder, name)));
    (void)TellOutsidersLockFile(folder, name, told);
    return removed;
}

}  // namespace

std::vector<std::string> RemoveStaleTemporaryFiles(const std::string& folderPath,
                                                   bool (*ours)(const std::string& name), InPlaceNotes* notes,
                                                   const std::vector<std::string>& unlisted) {
    InPlaceNotes told;
    std::vector<std::string> removed;
    std::set<std::string> finished;
    // The folder is opened once: every entry is looked at, finished, told and removed by its name in
    // it, so that no folder put in its place meanwhile (a rename above it) takes the rest.
    const GameFileSpot folder = OpenGameFolder(folderPath);
    std::vector<std::string> listed;
    if (folder.FolderFd() < 0) return removed;
    if (!ListFolderAt(folder.FolderFd(), &listed)) {
        if (errno == EACCES)
            for (const std::string& name : unlisted) {
                if (!ours(name)) continue;
                for (std::string& gone : FinishUnlisted(folder, name, &told))
                    removed.push_back(std::move(gone));
            }
        listed.clear();
    }
    for (const std::string& name : listed) {
        if (name == "." || name == "..") continue;
        const long pid = TemporaryWriter(name, ours);
        const std::string written = pid == 0 ? InPlaceCopyOf(name) : "";
        if (!written.empty() && ours(written)) {
            // A write in place that was cut off, finished once for each file however many copies
            // lie beside it.
            if (finished.insert(written).second)
                told.Add(FinishCutOffWriteAtStart(SpotInFolder(folder, written)));
            if (!StandsIn(folder, name)) removed.push_back(name);
            continue;
        }
        if (const std::string kept = pid == 0 ? KeptAsideNoteOf(name) : ""; !kept.empty() && ours(kept)) {
            told.Add(TellKeptAsideNote(NameIn(folder, kept)));
            continue;
        }
        if (pid == 0 && RemoveOwnToldNote(folder, name, ours)) continue;
        if (const std::string locked = pid == 0 ? LockFileOf(name) : ""; !locked.empty() && ours(locked)) {
            (void)TellOutsidersLockFile(folder, locked, &told);
            continue;
        }
        const bool part = pid == 0 && IsPartFile(name, ours);
        if (pid <= 0 && !part) continue;
        struct stat st {};
        if (::fstatat(folder.FolderFd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (pid > 0) {
            // Only a writer that no longer runs: a live one is still saving.
            if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        } else {
            const Openness open = OpenByAnyProcess(st.st_dev, st.st_ino);
            if (open == Openness::Open) continue;
            if (open == Openness::Unknown && ::time(nullptr) - st.st_mtime < 60 * kPartFileQuietMinutes)
                continue;
        }
        if (::unlinkat(folder.FolderFd(), name.c_str(), 0) == 0) removed.push_back(name);
    }
    if (notes) notes->Add(told);
    return removed;
}

}  // namespace tlx
