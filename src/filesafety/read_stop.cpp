// What keeps this user from reading a game file: looked at through the folder the walk holds, and
// where a folder on the way stops the walk, by a walk of descriptors that reads this user's links
// (or root's) itself and passes no link to the system to follow.
#include "filesafety/read_stop.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <deque>
#include <filesystem>

#include "filesafety/file_read.h"
#include "filesafety/game_file_spot.h"
#include "filesafety/unique_fd.h"
#include "filesafety/write_advice.h"

namespace tlx {

namespace {

namespace fs = std::filesystem;

// Where a walk of descriptors stopped: the folder held, its path (the words), and the entry in it
// that stops this user, or the file reached.
struct Reached {
    UniqueFd folder;
    fs::path folderPath;
    std::string name;
    bool stoppedOnTheWay = false;  // name is a folder on the way this user may not pass
    bool linkRead = false;
    fs::path rest;  // what of the path lies beyond name
};

// Walks path's components from the folder open at start (whose path is startPath; "/" for an
// absolute path), a folder at a time by descriptors opened without following a link. A link of
// this user's or root's on the way is read here, at most eight, and walked on; another's stops the
// walk. False where the walk could not go on for any other reason than a folder this user may not pass.
bool WalkTo(int start, const fs::path& startPath, const fs::path& path, Reached* out) {
    std::deque<std::string> parts;
    for (const fs::path& part : path.relative_path()) parts.push_back(part.string());
    out->folder.reset(path.is_absolute() ? ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC)
                                         : ::fcntl(start, F_DUPFD_CLOEXEC, 0));
    out->folderPath = path.is_absolute() ? fs::path("/") : startPath;
    for (int links = 0; out->folder && !parts.empty();) {
        const std::string part = parts.front();
        parts.pop_front();
        if (part.empty() || part == ".") continue;
        struct stat st {};
        if (::fstatat(out->folder.get(), part.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
        if (S_ISLNK(st.st_mode)) {
            if ((st.st_uid != ::geteuid() && st.st_uid != 0) || ++links > 8) return false;
            char to[PATH_MAX];
            const ssize_t n = ::readlinkat(out->folder.get(), part.c_str(), to, sizeof to - 1);
            if (n <= 0) return false;
            const fs::path target(std::string(to, static_cast<size_t>(n)));
            std::deque<std::string> more;
            for (const fs::path& p : target.relative_path()) more.push_back(p.string());
            parts.insert(parts.begin(), more.begin(), more.end());
            if (target.is_absolute()) {
                out->folder.reset(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
                out->folderPath = "/";
            }
            out->linkRead = true;
            continue;
        }
        out->name = part;
        if (parts.empty()) return true;
        if (!S_ISDIR(st.st_mode)) return false;
        UniqueFd next(
            ::openat(out->folder.get(), part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next) return false;
        if (!AccountMay(::geteuid(), st, next.get(), kMayPass)) {
            out->stoppedOnTheWay = true;
            for (const std::string& p : parts) out->rest /= p;
            return true;
        }
        out->folder = std::move(next);
        out->folderPath = part == ".." ? out->folderPath.parent_path() : out->folderPath / part;
        out->name.clear();
    }
    return false;
}

}  // namespace

ReadStop ReadStopAt(const GameFileSpot& spot, WriteAdvice* advice) {
    ReadStop found;
    found.reason = UnreadableReason(spot);
    if (found.reason.empty()) return found;
    if (found.reason == std::strerror(EISDIR)) {
        // A folder in the file's place holds no game: it is named with the command that moves it.
        found.folderInPlace = true;
        if (advice) {
            advice->said = true;
            advice->LearnInTheWay(spot.FolderFd(), spot.name, spot.path);
        }
        return found;
    }
    if (found.reason != std::strerror(EACCES)) return found;
    // The file itself, in the folder the walk holds, where it holds the file's; else the way from
    // where it stopped, or from the start, walked again by descriptors.
    Reached at;
    if (spot.Followed() && spot.FolderFd() >= 0) {
        at.folder.reset(::fcntl(spot.FolderFd(), F_DUPFD_CLOEXEC, 0));
        at.folderPath = spot.folder;
        at.name = spot.name;
        at.linkRead = spot.place.kind == GameFilePlace::kLinkWithin;
    } else if (spot.FolderFd() >= 0) {
        if (!WalkTo(spot.FolderFd(), spot.folder, spot.name, &at)) return found;
    } else if (!WalkTo(AT_FDCWD, ".", spot.path, &at)) {
        return found;
    }
    if (!at.folder) return found;
    // The folder held may be one this user may only hold, not pass through: it is then what stops
    // the read, looked at through its own descriptor.
    struct stat held {};
    if (!at.stoppedOnTheWay && ::fstat(at.folder.get(), &held) == 0 &&
        !AccountMay(::geteuid(), held, at.folder.get(), kMayPass)) {
        found.stopped = at.folderPath.lexically_normal().string();
        found.stoppedFolder = true;
        found.status = StatusOf(held);
        if (held.st_uid != ::geteuid())
            found.stop = AccessListStopFor(::geteuid(), held, at.folder.get(), kMayPass);
        if (at.linkRead) found.leadsTo = (at.folderPath / at.name).lexically_normal().string();
        if (advice) {
            advice->said = true;
            advice->read = true;
            advice->LearnUnwritable(at.folder.get(), "", found.stopped);
        }
        return found;
    }
    struct stat st {};
    if (at.name.empty() || ::fstatat(at.folder.get(), at.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        S_ISLNK(st.st_mode))
        return found;
    const fs::path stopped = (at.folderPath / at.name).lexically_normal();
    if (at.linkRead)
        found.leadsTo = (at.rest.empty() ? stopped : (stopped / at.rest).lexically_normal()).string();
    found.stopped = stopped.string();
    found.stoppedFolder = at.stoppedOnTheWay;
    found.status = StatusOf(st);
    const UniqueFd fd(::openat(at.folder.get(), at.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (fd && st.st_uid != ::geteuid())
        found.stop = AccessListStopFor(::geteuid(), st, fd.get(), at.stoppedOnTheWay ? kMayPass : kMayRead);
    if (advice) {
        advice->said = true;
        advice->read = true;
        advice->LearnUnwritable(at.folder.get(), at.name, found.stopped);
    }
    return found;
}

}  // namespace tlx
