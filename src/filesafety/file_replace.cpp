// Replacing a game file: by a rename of a finished temporary file where no one who may write the
// file loses that right by it, else by a write in place through a whole copy beside the file.
#include "filesafety/file_replace.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "filesafety/accounts.h"
#include "filesafety/class_folder.h"
#include "filesafety/file_facts.h"
#include "filesafety/file_io.h"
#include "filesafety/file_lock.h"
#include "filesafety/file_read.h"
#include "filesafety/game_file_spot.h"
#include "filesafety/in_place_copy.h"
#include "filesafety/in_place_finish.h"
#include "filesafety/in_place_trust.h"
#include "filesafety/program_folder_hold.h"
#include "filesafety/report_files.h"
#include "filesafety/save_steps.h"
#include "filesafety/unique_fd.h"
#include "filesafety/write_advice.h"
#include "filesafety/write_in_place.h"

namespace tlx {

namespace {

// Why ReplaceFileContents will not replace the file at spot (empty when it will), and in *advice
// what that reason says to do.
std::string RefusalAt(const GameFileSpot& spot, WriteAdvice* advice) {
    *advice = {};
    // A folder put at the path in place of the one the program read is no place for its values.
    if (std::string moved = MovedFolderRefusal(spot); !moved.empty()) {
        advice->said = true;
        return moved;
    }
    const std::string& path = spot.path;
    const GameFilePlace& place = spot.place;
    // A settings or decision file kept elsewhere through a symbolic link is replaced where it lies;
    // renaming over the link would leave the real file behind, stale. A link whose target is
    // missing (a share that is not mounted) is refused: a new file would cut the link. So is a link
    // out of the file's own folder and the program folder: in a folder the whole class may write, a
    // link put in place of a game file must not aim a save at someone's own files. Another account's
    // link is never followed at all, wherever it leads, and a named pipe, socket or device at the name is
    // no file to write: each is named, with the command that removes it.
    if (place.kind == GameFilePlace::kLinkOfAnother || (place.Followed() && !UnfollowedLink(spot).empty()))
        return UnfollowedLink(spot, advice);
    if (place.kind == GameFilePlace::kLinkToNothing) {
        const std::string missing = LinkTargetMissing(spot);
        return missing.empty() ? path + ": " + std::strerror(ENOENT) : missing;
    }
    if (place.kind == GameFilePlace::kLinkElsewhere) {
        advice->said = true;
        return Said(LinkOutsideFolder{path, place.target.string(), place.folder.string()});
    }
    const std::filesystem::path& target = spot.real;
    if (target.filename().empty()) return std::strerror(EISDIR);
    // What stands at the file's name is looked at in its folder, opened once for the whole save, as
    // it stands there: a link put there since the walk is replaced by the save, never written through.
    struct stat there {};
    const bool found = spot.FolderFd() >= 0 &&
                       ::fstatat(spot.FolderFd(), spot.name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0;
    // A folder that took the file's name would only make the rename fail (EISDIR).
    if (found && S_ISDIR(there.st_mode)) {
        advice->said = true;
        // Named with its owner and the command that removes it, as anything else in the way is.
        advice->LearnInTheWay(spot.FolderFd(), spot.name, target.string());
        return Said(FolderAtFileName{});
    }
    // A file made read-only (to freeze a finished game, say) is not replaced: a rename would
    // only need the folder to be writable. Nor is it for root, whom access() lets write any file:
    // a file without a write bit for anyone was frozen on purpose. What to do is said about the
    // folder when this user may not write there either, else about the file.
    if (found && ::faccessat(spot.FolderFd(), spot.name.c_str(), W_OK, AT_SYMLINK_NOFOLLOW) != 0) {
        const int err = errno;
        std::string said = FolderWriteAdvice(err, spot.FolderFd(), spot.folder.string(), advice);
        if (said.empty() && (err == EACCES || err == EPERM))
            said = FileWriteAdvice(WriteBarredFor::kThisUser, &spot, advice);
        return std::strerror(err) + said;
    }
    if (found && (there.st_mode & 0222) == 0)
        return std::strerror(EACCES) + FileWriteAdvice(WriteBarredFor::kEveryone, nullptr, advice);
    return "";
}

}  // namespace

void IgnoreFileSizeLimitSignal() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, nullptr);
}

std::string ReplaceRefusal(const GameFileSpot& spot, WriteAdvice* advice) {
    WriteAdvice said;
    const std::string why = RefusalAt(spot, &said);
    if (advice) *advice = said;
    return why;
}

namespace {

// Whether the file at spot has an access list, looked at in the spot's folder: through the file
// opened there, or, for a file this user may write but not read, through the folder's descriptor.
bool HasAccessListAt(const GameFileSpot& spot) {
    constexpr const char* kAccessList = "system.posix_acl_access";
    const UniqueFd fd(
        ::openat(spot.FolderFd(), spot.name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (fd) return ::fgetxattr(fd.get(), kAccessList, nullptr, 0) > 0;
    const std::string within = "/proc/self/fd/" + std::to_string(spot.FolderFd()) + "/" + spot.name;
    return ::lgetxattr(within.c_str(), kAccessList, nullptr, 0) > 0;
}

// Whether a new file made by this user (fresh, given old's group and mode as far as this user may
// give them) may be renamed over old without taking it from anyone who may write old. Only the
// old owner can lose it, unless it keeps writing through the group or everyone's bits; root never
// loses it. An access list on old would be lost too.
bool RenameKeepsWriters(const GameFileSpot& spot, const struct stat& fresh) {
    const struct stat& old = spot.st;
    if (fresh.st_gid != old.st_gid || (fresh.st_mode & 07777) != (old.st_mode & 07777)) return false;
    if (HasAccessListAt(spot)) return false;
    if (fresh.st_uid == old.st_uid || old.st_uid == 0) return true;
    if ((old.st_mode & S_IWUSR) == 0 || (old.st_mode & S_IWOTH) != 0) return true;
    return (old.st_mode & S_IWGRP) != 0 && MemberOf(old.st_uid, old.st_gid);
}

// Whether the folder lets this user rename over old: in a folder with the sticky bit (a class
// folder where no one may delete another's files), only the file's owner, the folder's and root may.
bool FolderLetsRename(const GameFileSpot& spot) {
    struct stat folder {};
    if (::fstat(spot.FolderFd(), &folder) != 0 || (folder.st_mode & S_ISVTX) == 0) return true;
    const uid_t self = ::geteuid();
    return self == 0 || self == spot.st.st_uid || self == folder.st_uid;
}

// Whether outcome wrote the file, once the caller is told its error, advice and what was found
// beside the file, where the caller asked for them.
bool WrittenAfterTelling(const WriteOutcome& outcome, std::string* error, WriteAdvice* advice,
                         InPlaceNotes* found) {
    if (error) *error = outcome.error;
    if (advice) *advice = outcome.advice;
    if (found) found->Add(outcome.found);
    return outcome.Written();
}

}  // namespace

bool ReplaceFileContents(GameFileSpot&& spot, const std::string& bytes, std::string* error,
                         WriteAdvice* advice, const FileLock* held, InPlaceNotes* found) {
    return ReplaceFileContents(spot, bytes, error, advice, held, found);
}

bool ReplaceFileContents(GameFileSpot& spot, const std::string& bytes, std::string* error,
                         WriteAdvice* advice, const FileLock* held, InPlaceNotes* found) {
    namespace fs = std::filesystem;
    WriteAdvice said;
    // An outsider's file at a report's name is told as such first, whatever else keeps it from
    // being written (its mode): its removal is the way out, not a right to write it.
    const auto outsiders = [&] { return spot.outsidersRefused ? OutsidersReportFile(spot, &said) : ""; };
    if (std::string why = outsiders(); !why.empty())
        return WrittenAfterTelling({why, said, {}}, error, advice, found);
    if (std::string why = RefusalAt(spot, &said); !why.empty())
        return WrittenAfterTelling({why, said, {}}, error, advice, found);
    const fs::path& target = spot.real;
    auto failed = [&](int err) {
        WriteOutcome outcome{std::strerror(err), {}, {}};
        const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
        outcome.error += FolderWriteAdvice(err, spot.FolderFd(), dir.string(), &outcome.advice);
        return WrittenAfterTelling(outcome, error, advice, found);
    };
    // The file's folder was opened once, with the spot: every later step works in it by names,
    // whatever is renamed above it meanwhile. What stands at the name is looked at again: the
    // caller may have taken the spot before it held the lock.
    if (spot.FolderFd() < 0) return failed(spot.folderError);
    SaveSteps& steps = StepsOf(spot);
    steps.Reached(SaveSteps::kWalked, spot);
    spot.LookAgain();
    if (std::string why = outsiders(); !why.empty())
        return WrittenAfterTelling({why, said, {}}, error, advice, found);
    // The new file is made new under a name no one can guess, and is used through its descriptor
    // alone: its name lies in a folder others may write, and may lead elsewhere by the next call.
    std::string made;
    UniqueFd file = MakeTemporaryIn(spot.FolderFd(), spot.name, &made);
    if (!file) return failed(errno);
    const int fd = file.get();
    auto drop = [&] {
        RemoveMadeFileIn(spot.FolderFd(), fd, made);
        file.reset();
    };

    // The new file takes the old one's group and mode, so that a colleague who shares the folder
    // through its group may still write it. (A new file takes the folder's group as the system
    // gives it, which a folder with the set-group-ID bit makes the folder's own.) The group first:
    // a change of group may clear mode bits.
    const struct stat& old = spot.st;
    const bool replaces = spot.exists;
    struct stat fresh {};
    if (replaces) {
        if (::fstat(fd, &fresh) == 0 && fresh.st_gid != old.st_gid) (void)::fchown(fd, -1, old.st_gid);
        (void)::fchmod(fd, old.st_mode & 07777);
        if (::fstat(fd, &fresh) != 0) {
            const int err = errno;
            drop();
            return failed(err);
        }
        // Where the new file would take the old one from someone who may write it (this user may
        // not give it the old group, or the old owner keeps writing it only as its owner), or where
        // the folder lets this user write the file but not replace it, the old file is written in
        // place; the new file is not needed.
        if (!RenameKeepsWriters(spot, fresh) || !FolderLetsRename(spot)) {
            drop();
            return WrittenAfterTelling(WriteInPlace(spot, bytes, held), error, advice, found);
        }
    }
    if (!WriteAtStart(fd, bytes) || ::fsync(fd) != 0) {
        const int err = errno;
        drop();
        return failed(err);
    }
    steps.Reached(SaveSteps::kWritten, spot);
    // Copies of writes in place beside the file are retired under its lock: one that this user may
    // not remove is left with a finished copy of the new file newer than it, so that no later
    // start takes the new file for a change made by hand after a cut-off save.
    std::optional<FileLock> lock;
    InPlaceNotes finished;
    if (!InPlaceCopies(spot).empty()) {
        lock.emplace(spot, held);
        if (!lock->Locked()) {
            drop();
            return WrittenAfterTelling({lock->Error(), lock->Advice(), {}}, error, advice, found);
        }
        finished = FinishInPlaceWrite(spot);
    }
    if (!RenameMadeFileIn(spot.FolderFd(), fd, made, spot.name)) {
        const int err = errno;
        drop();
        // The write in place takes the lock through the one this save holds, and tells what its
        // own finishing finds: what this finishing left is found again there.
        if (replaces && (err == EPERM || err == EACCES))
            return WrittenAfterTelling(WriteInPlace(spot, bytes, lock ? &*lock : held), error, advice, found);
        if (found) found->Add(finished);
        if (err == ESTALE) {
            WriteOutcome taken;
            taken.error = MadeFileTaken(spot, made, &taken.advice);
            return WrittenAfterTelling(taken, error, advice, found);
        }
        return failed(err);
    }
    if (found) found->Add(finished);
    file.reset();
    // Make the rename itself durable.
    spot.SyncFolder();
    if (lock) RetireInPlaceCopies(spot);
    return true;
}

}  // namespace tlx
