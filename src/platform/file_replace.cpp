// Replacing a game file: by a rename of a finished temporary file where no one who may write the
// file loses that right by it, else by a write in place through a whole copy beside the file.
#include "platform/file_replace.h"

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

#include "platform/accounts.h"
#include "platform/class_folder.h"
#include "platform/file_io.h"
#include "platform/file_lock.h"
#include "platform/in_place_copy.h"
#include "platform/in_place_finish.h"
#include "platform/in_place_trust.h"
#include "platform/write_advice.h"

namespace tlx {

namespace {

// The file ReplaceFileContents writes for path (the target of a link it follows), or empty with
// the reason it will not replace it, and in *advice what that reason says to do.
std::filesystem::path ReplaceTarget(const std::string& path, std::string* why, WriteAdvice* advice) {
    namespace fs = std::filesystem;
    *advice = {};
    // A settings or decision file kept elsewhere through a symbolic link is replaced where it lies;
    // renaming over the link would leave the real file behind, stale. A link whose target is
    // missing (a share that is not mounted) is refused: a new file would cut the link. So is a link
    // out of the file's own folder and the program folder: in a folder the whole class may write, a
    // link put in place of a game file must not aim a save at someone's own files.
    const GameFilePlace place = PlaceOfGameFile(path);
    if (place.kind == GameFilePlace::kLinkToNothing) {
        const std::string missing = LinkTargetMissing(path);
        *why = missing.empty() ? path + ": " + std::strerror(ENOENT) : missing;
        return {};
    }
    if (place.kind == GameFilePlace::kLinkElsewhere) {
        *why = path + " is a link to " + place.target.string() + ", outside the folder " +
               place.folder.string() + ", and is not replaced" + kLinkAdvice;
        advice->said = true;
        return {};
    }
    const fs::path target = place.real;
    std::error_code ec;
    if (target.filename().empty()) {
        *why = std::strerror(EISDIR);
        return {};
    }
    // A folder that took the file's name would only make the rename fail with "Is a directory".
    if (std::filesystem::is_directory(target, ec)) {
        *why = std::string("a folder of that name stands where the file should be") + kLockFolderAdvice;
        advice->said = true;
        return {};
    }
    // A file made read-only (to freeze a finished game, say) is not replaced: a rename would
    // only need the folder to be writable. Nor is it for root, whom access() lets write any file:
    // a file without a write bit for anyone was frozen on purpose. What to do is said about the
    // folder when this user may not write there either, else about the file.
    if (::access(target.c_str(), F_OK) == 0 && ::access(target.c_str(), W_OK) != 0) {
        const int err = errno;
        std::string said =
            FolderWriteAdvice(err, target.has_parent_path() ? target.parent_path().string() : ".", advice);
        if (said.empty() && (err == EACCES || err == EPERM))
            said = FileWriteAdvice("this user", target, place.kind == GameFilePlace::kLinkWithin, advice);
        *why = std::strerror(err) + said;
        return {};
    }
    struct stat mode {};
    if (::stat(target.c_str(), &mode) == 0 && (mode.st_mode & 0222) == 0) {
        *why = std::strerror(EACCES) + FileWriteAdvice("everyone", {}, false, advice);
        return {};
    }
    return target;
}

}  // namespace

void IgnoreFileSizeLimitSignal() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, nullptr);
}

std::string ReplaceRefusal(const std::string& path, WriteAdvice* advice) {
    std::string why;
    WriteAdvice said;
    ReplaceTarget(path, &why, &said);
    if (advice) *advice = said;
    return why;
}

namespace {

// A fault planted by a test: the next write in place of new contents on the thread that planted it
// stops after this many bytes, with EIO or by a kill. A print's worker threads write reports in
// place through the same function, so the fault is the planting thread's alone.
struct PlantedFault {
    size_t afterBytes = SIZE_MAX;
    bool kill = false;
};
thread_local PlantedFault inPlaceFault;

void SyncFolder(const std::filesystem::path& dir) {
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        (void)::fsync(dfd);
        ::close(dfd);
    }
}

// Whether a new file made by this user (fresh, given old's group and mode as far as this user may
// give them) may be renamed over old without taking it from anyone who may write old. Only the
// old owner can lose it, unless it keeps writing through the group or everyone's bits; root never
// loses it. An access list on old would be lost too.
bool RenameKeepsWriters(const std::filesystem::path& target, const struct stat& old,
                        const struct stat& fresh) {
    if (fresh.st_gid != old.st_gid || (fresh.st_mode & 07777) != (old.st_mode & 07777)) return false;
    if (::getxattr(target.c_str(), "system.posix_acl_access", nullptr, 0) > 0) return false;
    if (fresh.st_uid == old.st_uid || old.st_uid == 0) return true;
    if ((old.st_mode & S_IWUSR) == 0 || (old.st_mode & S_IWOTH) != 0) return true;
    return (old.st_mode & S_IWGRP) != 0 && MemberOf(old.st_uid, old.st_gid);
}

// Whether the folder lets this user rename over old: in a folder with the sticky bit (a class
// folder where no one may delete another's files), only the file's owner, the folder's and root may.
bool FolderLetsRename(const std::filesystem::path& dir, const struct stat& old) {
    struct stat folder {};
    if (::stat(dir.c_str(), &folder) != 0 || (folder.st_mode & S_ISVTX) == 0) return true;
    const uid_t self = ::geteuid();
    return self == 0 || self == old.st_uid || self == folder.st_uid;
}

// Writes bytes over target in place, so that it keeps its owner, group, mode and access list. The
// new contents lie whole beside it first (done, a finished temporary file, then made the file's
// in-place copy, with the old contents and which file it is written over); a writer killed part-way
// leaves them there, reads take them for the file, and the next lock of the file or the next start
// finishes the write. A write that fails puts the old contents back. The file's lock is held
// throughout (the caller's, when it holds it).
bool WriteInPlace(const std::filesystem::path& target, const std::string& done, const std::string& bytes,
                  std::string* error, WriteAdvice* advice, const FileLock* held) {
    const FileLock lock(target.string(), held);
    auto fail = [&](const std::string& why, const WriteAdvice& said = {}) {
        ::unlink(done.c_str());
        if (error) *error = why;
        if (advice) *advice = said;
        return false;
    };
    if (!lock.Locked()) return fail(lock.Error(), lock.Advice());
    FinishInPlaceWriteForSave(target.string());
    const int fd = OpenToWriteInPlace(target.string());
    if (fd < 0) return fail(std::strerror(errno));
    std::string old;
    struct stat st {};
    FileIdentity id;
    if (!ReadOpenFile(fd, kMaxWholeFileBytes + 1, &old, &st) || old.size() > kMaxWholeFileBytes ||
        !IdentifyOpenFile(fd, &id)) {
        ::close(fd);
        const std::string why = UnreadableReason(target.string());
        return fail(why.empty() ? "the file could not be read" : why);
    }
    const uint64_t generation = NextCopyGeneration(InPlaceCopies(target));
    const int copyFd = ::open(done.c_str(), O_WRONLY | O_CLOEXEC);
    const bool copied = copyFd >= 0 && WriteWhole(copyFd, EncodeInPlaceCopy(bytes, old, id, generation));
    int err = errno;
    const std::string inPlace = copied ? PlaceInPlaceCopy(target, copyFd, done) : "";
    if (copyFd >= 0) {
        const int placeErr = errno;
        ::close(copyFd);
        errno = placeErr;
    }
    if (inPlace.empty()) {
        err = errno;
        ::close(fd);
        WriteAdvice said;
        // Files another user put at the copy's names, which this user may not replace, are the
        // matter: they are named, with their owners and the command that removes them.
        if (copied && (err == EPERM || err == EACCES || err == EISDIR || err == ENOTEMPTY || err == EEXIST))
            if (std::string inTheWay = CopiesInTheWay(target, &said); !inTheWay.empty())
                return fail(inTheWay, said);
        return fail(std::strerror(err) + FolderWriteAdvice(err, target.parent_path().string(), &said), said);
    }
    const std::filesystem::path dir = std::filesystem::path(inPlace).parent_path();
    SyncFolder(dir);
    err = 0;
    // Room for the longer contents is taken before a byte is changed, so a full disk stops the
    // write while the file is still the old one.
    if (bytes.size() > old.size() &&
        ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes.size())) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS)
        err = errno;
    bool whole = true;  // the file holds the old contents or the new, whole
    const PlantedFault fault = std::exchange(inPlaceFault, PlantedFault{});
    if (fault.kill && fault.afterBytes < bytes.size()) {
        WriteAtStart(fd, bytes.substr(0, fault.afterBytes));
        ::kill(::getpid(), SIGKILL);
    }
    if (err == 0 && !(fault.afterBytes >= bytes.size()
                          ? WriteWhole(fd, bytes)
                          : (WriteAtStart(fd, bytes.substr(0, fault.afterBytes)), errno = EIO, false))) {
        err = errno != 0 ? errno : EIO;
        whole = WriteWhole(fd, old);
    }
    ::close(fd);
    // A file that could not be given its old contents back is finished from the copy later: the
    // new contents whole are better than a torn file.
    if (err == 0 || whole) RetireInPlaceCopies(target);
    SyncFolder(dir);
    if (err != 0) {
        WriteAdvice said;
        if (error) *error = std::strerror(err) + FolderWriteAdvice(err, dir.string(), &said);
        if (advice) *advice = said;
        return false;
    }
    return true;
}

}  // namespace

void FailNextWriteInPlaceForTesting(size_t afterBytes) {
    inPlaceFault = {afterBytes, false};
}

void KillInNextWriteInPlaceForTesting(size_t afterBytes) {
    inPlaceFault = {afterBytes, true};
}

bool ReplaceFileContents(const std::string& path, const std::string& bytes, std::string* error,
                         WriteAdvice* advice, const FileLock* held) {
    namespace fs = std::filesystem;
    std::string why;
    WriteAdvice said;
    const fs::path target = ReplaceTarget(path, &why, &said);
    if (advice) *advice = said;
    if (target.empty()) {
        if (error) *error = why;
        return false;
    }
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    auto fail = [&](int err) {
        WriteAdvice folder;
        if (error) *error = std::strerror(err) + FolderWriteAdvice(err, dir.string(), &folder);
        if (advice) *advice = folder;
        return false;
    };
    std::string tmp;
    int fd = MakeTemporaryBeside(target, &tmp);
    if (fd < 0) return fail(errno);

    // The new file takes the old one's group and mode, so that a colleague who shares the folder
    // through its group may still write it. (A new file takes the folder's group as the system
    // gives it, which a folder with the set-group-ID bit makes the folder's own.) The group first:
    // a change of group may clear mode bits.
    struct stat old {};
    const bool replaces = ::stat(target.c_str(), &old) == 0;
    struct stat fresh {};
    if (replaces) {
        if (::fstat(fd, &fresh) == 0 && fresh.st_gid != old.st_gid) (void)::fchown(fd, -1, old.st_gid);
        (void)::fchmod(fd, old.st_mode & 07777);
    }
    if (!WriteAtStart(fd, bytes) || ::fsync(fd) != 0 || (replaces && ::fstat(fd, &fresh) != 0)) {
        const int err = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        return fail(err);
    }
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(tmp.c_str());
        return fail(err);
    }
    // Where the new file would take the old one from someone who may write it (this user may not
    // give it the old group, or the old owner keeps writing it only as its owner), or where the
    // folder lets this user write the file but not replace it, the old file is written in place.
    if (replaces && (!RenameKeepsWriters(target, old, fresh) || !FolderLetsRename(dir, old)))
        return WriteInPlace(target, tmp, bytes, error, advice, held);
    // Copies of writes in place beside the file are retired under its lock: one that this user may
    // not remove is left with a finished copy of the new file newer than it, so that no later
    // start takes the new file for a change made by hand after a cut-off save.
    std::optional<FileLock> lock;
    if (!InPlaceCopies(target).empty()) {
        lock.emplace(target.string(), held);
        if (!lock->Locked()) {
            ::unlink(tmp.c_str());
            if (error) *error = lock->Error();
            if (advice) *advice = lock->Advice();
            return false;
        }
        FinishInPlaceWriteForSave(target.string());
    }
    if (::rename(tmp.c_str(), target.c_str()) != 0) {
        const int err = errno;
        if (replaces && (err == EPERM || err == EACCES))
            return WriteInPlace(target, tmp, bytes, error, advice, held);
        ::unlink(tmp.c_str());
        return fail(err);
    }
    // Make the rename itself durable.
    SyncFolder(dir);
    if (lock) RetireInPlaceCopies(target);
    return true;
}

}  // namespace tlx
