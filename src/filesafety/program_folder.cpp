// The program folder held (or made) a folder at a time from "/", through descriptors.
#include "filesafety/program_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>

#include "filesafety/class_folder.h"
#include "filesafety/file_facts.h"
#include "filesafety/file_io.h"
#include "filesafety/unique_fd.h"
#include "filesafety/write_advice.h"

namespace tlx {

namespace {

namespace fs = std::filesystem;

// Why the folder could not be held.
struct Stop {
    ColleaguesLink link;   // another account's link on the way, not followed
    std::string inTheWay;  // where something that is no folder stands in a folder's place
    bool linkInTheWay = false;
    std::optional<FoundEntry> entry;  // what stands there, as found in its folder
    int error = 0;                    // else the system's reason
};

// Looks at what stands at name in the folder open at above, where the walk to path (whose last
// entry it is) stopped with walkError, and holds it where it is a folder, making it where nothing
// stands there (*made then). None held, with stop saying why, where it cannot be held.
UniqueFd HoldEntry(int above, const fs::path& path, int walkError, bool* made, Stop* stop) {
    const std::string name = path.filename().string();
    // Twice at most: a folder made here (or by another copy of the program meanwhile) is looked at
    // again as it now stands.
    for (int look = 0; look < 2; ++look) {
        struct stat st {};
        if (::fstatat(above, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) break;
            if (::mkdirat(above, name.c_str(), 0777) == 0)
                *made = true;
            else if (errno != EEXIST)
                break;
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            // Opened only to pass through, which asks no right of the folder itself: a folder this
            // user may not enter stands all the same, and its games say why they cannot be read.
            UniqueFd fd(::openat(above, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (!fd) break;
            return fd;
        }
        if (S_ISLNK(st.st_mode) && !LinkMayBeFollowed(st.st_uid)) {
            char text[4096];
            const ssize_t n = ::readlinkat(above, name.c_str(), text, sizeof text - 1);
            stop->link = {path.string(), st.st_uid, n >= 0 ? std::string(text, static_cast<size_t>(n)) : "",
                          MayRemoveIn(above, name)};
            return {};
        }
        // This user's link whose way the walk could not pass is the system's reason; one that leads
        // to nothing or to a file stands in the folder's place, as a file there does.
        if (S_ISLNK(st.st_mode) && walkError != ENOENT && walkError != ENOTDIR) {
            stop->error = walkError;
            return {};
        }
        stop->inTheWay = path.string();
        stop->linkInTheWay = S_ISLNK(st.st_mode);
        stop->entry = FoundEntryAt(above, name, stop->inTheWay);
        return {};
    }
    stop->error = errno ? errno : EEXIST;
    return {};
}

// The folder at path, open only to pass through, made (and each missing folder above it) where
// missing; *made where this call made it. None held where it cannot be held, with stop saying why.
UniqueFd HoldOrMake(const fs::path& path, bool* made, Stop* stop) {
    // The usual start: the folder stands, and one walk holds it.
    ColleaguesLink link;
    UniqueFd fd = OpenFolderWalked(path.string(), false, &link);
    if (fd) return fd;
    const int err = errno;
    if (link.Found()) {
        stop->link = link;
        return {};
    }
    fs::path up = path.has_relative_path() ? path.parent_path() : path;
    if (up.empty()) up = ".";
    if ((err != ENOENT && err != ENOTDIR && err != EACCES) || up == path) {
        stop->error = err;
        return {};
    }
    // A folder on the way is missing, is no folder, or may not be passed: the folder above is held
    // first (made where it is missing), and the last name is looked at in it.
    bool upMade = false;
    const UniqueFd above = HoldOrMake(up, &upMade, stop);
    if (!above) return {};
    return HoldEntry(above.get(), path, err, made, stop);
}

}  // namespace

bool PrepareProgramFolder(const std::string& folder, std::string* error, bool* made) {
    if (made) *made = false;
    bool madeHere = false;
    Stop stop;
    if (HoldOrMake(fs::path(folder), &madeHere, &stop)) {
        if (made) *made = madeHere;
        return true;
    }
    if (!error) return false;
    ProgramFolderUnusable fact;
    fact.folder = folder;
    if (stop.link.Found()) {
        // Nothing is made beyond the link, nor anywhere on the way to it.
        fact.kind = ProgramFolderUnusable::kColleaguesLink;
        fact.link = stop.link;
    } else if (!stop.inTheWay.empty()) {
        // What stands there is moved aside, never removed: it may hold anything.
        fact.kind = ProgramFolderUnusable::kInTheWay;
        fact.inTheWay = stop.inTheWay;
        fact.linkInTheWay = stop.linkInTheWay;
        fact.entry = stop.entry;
    } else {
        fact.kind = ProgramFolderUnusable::kNotMade;
        fact.err = stop.error;
        fact.notMade = FolderNotMadeAt(stop.error, folder);
    }
    *error = Said(fact);
    return false;
}

bool OwnReadOnlyFolder(int folderFd) {
    struct stat st {};
    return folderFd >= 0 && ::fstat(folderFd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & S_IWUSR) == 0;
}

}  // namespace tlx
