// What a refusal found, gathered through the folder it held and never through a link: the folder's
// or the file's owner, group and mode, the entry of an access list that stops this user, the room
// left on a disk; put into words by the layer above (Said).
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <optional>

#include "filesafety/accounts.h"
#include "filesafety/class_folder.h"
#include "filesafety/file_facts.h"
#include "filesafety/game_file_spot.h"
#include "filesafety/program_folder.h"
#include "filesafety/program_folder_hold.h"
#include "filesafety/told_from_above.h"
#include "filesafety/unique_fd.h"
#include "filesafety/write_advice.h"
#include "filesafety/write_fix.h"

namespace tlx {

namespace {

std::atomic<FileFactWords> told{nullptr};

}  // namespace

void TellFileLayerWords(FileFactWords words) {
    told.store(words);
}

std::string Said(const FileFact& fact) {
    const FileFactWords words = told.load();
    return words ? words(fact) : std::string();
}

EntryStatus StatusOf(const struct stat& st) {
    return {st.st_uid, st.st_gid, st.st_mode, InGroup(st.st_gid)};
}

std::string FileWriteAdvice(WriteBarredFor forWhom, const GameFileSpot* spot, WriteAdvice* advice) {
    if (advice) advice->said = true;
    FileRefused fact;
    fact.forWhom = forWhom;
    fact.file = spot ? spot->real.string() : "";  // only to name it
    fact.linked = spot && spot->place.kind == GameFilePlace::kLinkWithin;
    const int folderFd = spot ? spot->FolderFd() : -1;
    struct stat st {};
    const bool found =
        folderFd >= 0 && ::fstatat(folderFd, spot->name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    const UniqueFd fd(found ? ::openat(folderFd, spot->name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC) : -1);
    // A file this user may not even read is not called read-only.
    fact.unreadable = found && !S_ISLNK(st.st_mode) && !AccountMay(::geteuid(), st, fd.get(), kMayRead);
    if (advice && fact.unreadable) advice->read = true;
    if (found && st.st_uid != ::geteuid()) {
        fact.status = StatusOf(st);
        fact.stop = AccessListStopFor(::geteuid(), st, fd.get(), kMayWrite);
        if (advice) advice->LearnUnwritable(folderFd, spot->name, fact.file);
    } else if (found && !fact.unreadable && S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0) {
        // This user's own file, its owner's write bit taken off (to freeze a game, say): the owner
        // may give it back, and is the one who decides to.
        fact.status = StatusOf(st);
        fact.ownReadOnly = true;
        if (advice) AddOnce(advice->ownReadOnlyFor, fact.file);
    }
    return Said(fact);
}

std::string FolderWriteAdvice(int err, int folderFd, const std::string& shown, WriteAdvice* advice) {
    const std::optional<FolderRefused> fact = FolderRefusedFound(err, folderFd, shown, advice);
    return fact ? Said(*fact) : "";
}

std::optional<FolderRefused> FolderRefusedFound(int err, int folderFd, const std::string& shown,
                                                WriteAdvice* advice) {
    FolderRefused fact;
    fact.err = err;
    fact.folder = shown.empty() ? "." : shown;
    if (err == ENOSPC || err == EDQUOT) {
        if (advice) {
            advice->said = true;
            AddOnce(advice->fullFor, fact.folder);
        }
        struct statvfs disk {};
        if (folderFd >= 0 && ::fstatvfs(folderFd, &disk) == 0)
            fact.freeBytes = static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize;
        return fact;
    }
    if (err != EACCES && err != EPERM && err != EROFS) return std::nullopt;
    if (folderFd >= 0 && ::faccessat(folderFd, ".", W_OK, 0) == 0) return std::nullopt;
    struct stat held {};
    if (folderFd >= 0) (void)::fstat(folderFd, &held);
    // Whether the folder is the program folder is asked of the folder held and the program folder
    // the start holds, not of their names; only one no start held (a test's scratch folder) is
    // looked up at its path.
    if (const std::string home = ToldProgramFolder(); !home.empty() && folderFd >= 0) {
        const UniqueFd homeFd = ProgramFolderNow(home);
        struct stat there {};
        fact.programFolder = homeFd && ::fstat(homeFd.get(), &there) == 0 && held.st_ino != 0 &&
                             held.st_dev == there.st_dev && held.st_ino == there.st_ino;
    }
    if (advice) {
        advice->said = true;
        // A read-only disk lets no one write, whatever its folders' owners do.
        if (err != EROFS) advice->LearnUnwritable(folderFd, "", fact.folder);
    }
    // Another folder is the way out only where no command lets this user write this one: a
    // teacher new to the class is let in, not split off from the class's games.
    const std::optional<WriteFix> fix = err == EROFS ? std::nullopt : FixFor(folderFd, "", fact.folder);
    fact.fixed = fix.has_value();
    if (fix) fact.joinGroup = fix->joinGroup;
    // An entry of the folder's access list is the cause, and its owner's command the way out.
    if (fix && !fix->aclGrant.empty()) {
        fact.held = StatusOf(held);
        fact.stop = AccessListStopFor(::geteuid(), held, folderFd, kMayWrite | kMayPass);
    }
    // This user's own folder made read-only: its owner's bit given back is the way out.
    if (!fact.stop && fact.joinGroup.empty() && err != EROFS && OwnReadOnlyFolder(folderFd)) {
        fact.ownReadOnly = true;
        if (advice) AddOnce(advice->ownReadOnlyFor, fact.folder);
    }
    return fact;
}

std::string MakeFolderAdvice(int err, const std::string& path) {
    return Said(FolderNotMadeAt(err, path));
}

FolderNotMade FolderNotMadeAt(int err, const std::string& path) {
    namespace fs = std::filesystem;
    FolderNotMade fact;
    fact.path = path;
    std::error_code ec;
    fs::path up = fs::path(path).parent_path();
    while (up.has_relative_path() && !fs::is_directory(up, ec)) up = up.parent_path();
    fact.above = up.empty() ? "/" : up.string();
    struct stat st {};
    fact.aboveRefuses = (err == EACCES || err == EPERM) && ::access(fact.above.c_str(), W_OK) != 0 &&
                        ::stat(fact.above.c_str(), &st) == 0;
    if (fact.aboveRefuses) {
        fact.aboveOwner = st.st_uid;
        const fs::path p(fact.above);
        const std::string name = p.filename().string();
        const UniqueFd folderFd(::open((p.has_parent_path() ? p.parent_path() : fs::path(".")).c_str(),
                                       O_PATH | O_DIRECTORY | O_CLOEXEC));
        // "." and ".." name a folder by a way back, not an entry: the folder is opened there and asked.
        if (!folderFd) {
            AddOnce(fact.letIn.commandFor, RefusedEntry{fact.above, std::nullopt});
        } else if (name.empty() || name == "." || name == "..") {
            const UniqueFd fd(name.empty()
                                  ? ::fcntl(folderFd.get(), F_DUPFD_CLOEXEC, 0)
                                  : ::openat(folderFd.get(), name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
            if (fd)
                fact.letIn.LearnUnwritable(fd.get(), "", fact.above);
            else
                AddOnce(fact.letIn.commandFor, RefusedEntry{fact.above, std::nullopt});
        } else {
            fact.letIn.LearnUnwritable(folderFd.get(), name, fact.above);
        }
    }
    return fact;
}

std::string OutsidersFileWayOut(int folderFd, const std::string& dir, const std::string& name,
                                const std::string& shown, WriteAdvice* advice) {
    struct stat folder {};
    const bool open = folderFd >= 0 && ::fstat(folderFd, &folder) == 0 && (folder.st_mode & S_IWOTH);
    if (advice) {
        advice->said = true;
        advice->LearnInTheWay(folderFd, name, shown);
        if (open) AddOnce(advice->closeFor, OpenFolder{dir, folder.st_uid});
    }
    return open ? Said(OpenToEveryone{dir, static_cast<mode_t>(folder.st_mode & 07777)}) : "";
}

}  // namespace tlx
