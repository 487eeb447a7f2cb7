// The write in place of a game file: its lock, the whole copy made new and placed beside it by its
// descriptor, the write over the file's own bytes, and the old contents put back when that fails.
#include "filesafety/write_in_place.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

#include "filesafety/class_folder.h"
#include "filesafety/file_facts.h"
#include "filesafety/file_io.h"
#include "filesafety/file_lock.h"
#include "filesafety/file_read.h"
#include "filesafety/in_place_copy.h"
#include "filesafety/in_place_finish.h"
#include "filesafety/in_place_trust.h"
#include "filesafety/report_files.h"
#include "filesafety/save_steps.h"
#include "filesafety/unique_fd.h"

namespace tlx {

namespace {

// Makes the copy of a write of fresh over old into the file identified as id, beside target, new
// and through its descriptor alone, and places it (PlaceInPlaceCopy). The path it was placed at, or
// empty with the reason in *out.
std::string PlaceCopy(const GameFileSpot& spot, const std::string& fresh, const std::string& old,
                      const FileIdentity& id, WriteOutcome* out) {
    const std::string folder = spot.folder.string();
    const uint64_t generation = NextCopyGeneration(InPlaceCopies(spot));
    std::string madeName;
    UniqueFd copyFd = MakeTemporaryIn(spot.FolderFd(), spot.name, &madeName);
    if (!copyFd) {
        const int err = errno;
        out->error = std::strerror(err) + FolderWriteAdvice(err, spot.FolderFd(), folder, &out->advice);
        return "";
    }
    const bool written = WriteWhole(copyFd.get(), EncodeInPlaceCopy(fresh, old, id, generation));
    const std::string placed = written ? PlaceInPlaceCopy(spot, copyFd.get(), madeName) : "";
    const int err = errno;
    if (placed.empty()) RemoveMadeFileIn(spot.FolderFd(), copyFd.get(), madeName);
    copyFd.reset();
    if (!placed.empty()) return placed;
    if (err == ESTALE) {
        out->error = MadeFileTaken(spot, madeName, &out->advice);
        return "";
    }
    // Files another user put at the copy's names, which this user may not replace, are the matter:
    // they are named, with their owners and the command that removes them.
    if (written && (err == EPERM || err == EACCES || err == EISDIR || err == ENOTEMPTY || err == EEXIST)) {
        if (std::string inTheWay = CopiesInTheWay(spot, &out->advice); !inTheWay.empty()) {
            out->error = inTheWay;
            return "";
        }
    }
    out->error = std::strerror(err) + FolderWriteAdvice(err, spot.FolderFd(), folder, &out->advice);
    return "";
}

}  // namespace

std::string MadeFileTaken(const GameFileSpot& spot, const std::string& madeName, WriteAdvice* advice) {
    const std::string made = spot.PathOf(madeName);  // only to name it
    NameTakenDuringSave told{spot.real.string(), ""};
    struct stat st {};
    if (spot.FolderFd() >= 0 && ::fstatat(spot.FolderFd(), madeName.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        told.found = FoundFileText(spot.FolderFd(), madeName, made);
        if (advice) advice->LearnInTheWay(spot.FolderFd(), madeName, made);
    }
    if (advice) advice->said = true;
    return Said(told);
}

WriteOutcome WriteInPlace(const GameFileSpot& spot, const std::string& bytes, const FileLock* held) {
    WriteOutcome out;
    const FileLock lock(spot, held);
    if (!lock.Locked()) return {lock.Error(), lock.Advice(), {}};
    // A write of the file that a killed copy left unfinished is finished first, so that the old
    // contents this write keeps in its copy are the file's whole ones.
    out.found = FinishInPlaceWrite(spot);
    UniqueFd file(::openat(spot.FolderFd(), spot.name.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (!file) {
        out.error = std::strerror(errno);
        return out;
    }
    const int fd = file.get();
    // The file this write would change is the one opened: one an outsider put at the name since
    // the save looked is refused here, where nothing else can come between.
    if (struct stat opened{}; spot.outsidersRefused && ::fstat(fd, &opened) == 0)
        if (std::string why = OutsidersReportFile(spot, opened, &out.advice); !why.empty()) {
            out.error = why;
            return out;
        }
    std::string old;
    struct stat st {};
    FileIdentity id;
    if (!ReadOpenFile(fd, kMaxWholeFileBytes + 1, &old, &st) || old.size() > kMaxWholeFileBytes ||
        !IdentifyOpenFile(fd, &id)) {
        file.reset();
        // The file is looked at again only to word why: nothing is read or written through it.
        const std::string why = UnreadableReason(spot);
        out.error = why.empty() ? Said(NotRead{}) : why;
        return out;
    }
    if (PlaceCopy(spot, bytes, old, id, &out).empty()) return out;
    spot.SyncFolder();
    int err = 0;
    // Room for the longer contents is taken before a byte is changed, so a full disk stops the
    // write while the file is still the old one.
    if (bytes.size() > old.size() &&
        ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes.size())) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS)
        err = errno;
    bool whole = true;  // the file holds the old contents or the new, whole
    SaveSteps& steps = StepsOf(spot);
    if (err == 0) {
        if (!steps.WriteInPlace(fd, bytes) || ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0 ||
            ::fsync(fd) != 0) {
            err = errno != 0 ? errno : EIO;
            whole = WriteWhole(fd, old);
        } else {
            steps.Reached(SaveSteps::kWritten, spot);
        }
    }
    file.reset();
    // A file that could not be given its old contents back is finished from the copy later: the
    // new contents whole are better than a torn file.
    if (err == 0 || whole) RetireInPlaceCopies(spot);
    spot.SyncFolder();
    if (err != 0)
        out.error =
            std::strerror(err) + FolderWriteAdvice(err, spot.FolderFd(), spot.folder.string(), &out.advice);
    return out;
}

}  // namespace tlx
