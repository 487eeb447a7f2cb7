// What a refusal found that calls for a command, gathered through the folder held: what would let
// this user write a file of a class folder, worked out from the file's owner, group and mode, the
// folder's, and the groups the system's accounts give both users; what stands in the way.
#include "filesafety/write_advice.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "filesafety/accounts.h"
#include "filesafety/class_folder.h"
#include "filesafety/file_read.h"
#include "filesafety/game_file_spot.h"
#include "filesafety/program_folder.h"
#include "filesafety/report_files.h"
#include "filesafety/told_from_above.h"
#include "filesafety/unique_fd.h"
#include "filesafety/write_fix.h"

namespace tlx {

std::optional<WriteFix> FixFor(int folderFd, const std::string& name, const std::string& shownFolder) {
    struct stat st {};
    const bool folder = name.empty();
    const int got = folderFd < 0 ? -1
                    : folder     ? ::fstat(folderFd, &st)
                                 : ::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW);
    // A link is no file to let this user write: what it leads to is not looked at.
    if (got != 0 || S_ISLNK(st.st_mode) || st.st_uid == ::geteuid() || ::geteuid() == 0) return std::nullopt;
    if (!folder && S_ISDIR(st.st_mode)) {
        // A folder named in its own folder is asked about as a folder, open of its own.
        const UniqueFd fd(::openat(folderFd, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!fd) return std::nullopt;
        return FixFor(fd.get(), "", shownFolder);
    }
    const bool knownUser = AccountName(::geteuid()) != std::to_string(::geteuid());
    WriteFix fix;
    fix.owner = st.st_uid;
    // An entry of its access list that keeps this user out is mended in the list, by its owner (the
    // administrator for root's, a class folder made for a group among them): no change of group or
    // mode would let this user past it.
    {
        const UniqueFd fd(folder ? -1 : ::openat(folderFd, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        const std::optional<AccessListStop> stop = AccessListStopFor(
            ::geteuid(), st, folder ? folderFd : fd.get(), folder ? kMayWrite | kMayPass : kMayWrite);
        if (stop) {
            fix.aclGrant = stop->grant;
            return fix;
        }
    }
    // Root's files and folders are the system's, not a colleague's: no command changes their group
    // or mode, but a class folder the administrator made for a group (as the README makes it) lets
    // in whoever the administrator puts in that group.
    if (st.st_uid == 0) {
        if (st.st_gid == 0 || !(st.st_mode & S_IWGRP) || InGroup(st.st_gid) || !knownUser)
            return std::nullopt;
        fix.joinGroup = GroupName(st.st_gid);
        return fix;
    }
    // A group this user may write through: the file's own, when this user is in it, else one this
    // user shares with the owner (the class's), which the file is given.
    gid_t group = st.st_gid;
    if (!InGroup(st.st_gid)) {
        const std::optional<gid_t> shared = GroupSharedWith(st.st_uid);
        if (!shared) {
            // Only the administrator can help: by putting this user in the file's group.
            if (!knownUser) return std::nullopt;
            fix.joinGroup = GroupName(st.st_gid);
            return fix;
        }
        group = *shared;
        fix.group = GroupName(group);
    }
    // The group must read what it writes, and pass through and list a folder as well as make files
    // in it: write alone leaves a folder the group cannot enter.
    const mode_t needed = folder ? (S_IRGRP | S_IWGRP | S_IXGRP | S_ISGID) : (S_IRGRP | S_IWGRP);
    if (folder && ::faccessat(folderFd, ".", R_OK | X_OK, 0) != 0) {
        // A folder this user cannot enter hides its files, which its owner's mask most likely
        // shut to the group as well: its owner opens the folder and all it holds in one go.
        fix.mode = WriteFix::Mode::kShutFolder;
    } else if ((st.st_mode & needed) != needed) {
        fix.mode = folder ? WriteFix::Mode::kFolder : WriteFix::Mode::kFile;
    }
    if (fix.group.empty() && fix.mode == WriteFix::Mode::kKept) return std::nullopt;
    // A folder without the set-group-ID bit gives each teacher's new files that teacher's own group,
    // which shuts the colleague out of the next one too. Its command is the folder owner's to run,
    // or the administrator's, not the file owner's.
    if (!folder) {
        struct stat d {};
        if (::fstat(folderFd, &d) == 0 && d.st_gid == group && !(d.st_mode & S_ISGID)) {
            fix.folderSetGid = shownFolder.empty() ? "." : shownFolder;
            fix.folderOwner = d.st_uid;
        }
    }
    return fix;
}

WriteAdvice RefusedFilesAdvice(const std::vector<std::string>& files) {
    WriteAdvice advice;
    WriteAdvice taken;
    for (const std::string& file : files) {
        // Each report's place is taken once: what keeps this user from writing it, and what another
        // account put at its name (a link of theirs, a named pipe), which is removed, not made
        // writable, are both asked through the folder it holds.
        const GameFileSpot spot = PlaceGameFile(file);
        (void)UnfollowedLink(spot, &taken);
        if (spot.FolderFd() < 0) continue;
        if (::faccessat(spot.FolderFd(), ".", W_OK, 0) != 0)
            advice.LearnUnwritable(spot.FolderFd(), "", spot.folder.empty() ? "." : spot.folder.string());
        // A file an account outside the class made is removed and its folder closed, never opened
        // to this user: the report would stay in that account's hands.
        else if (!OutsidersReportFile(spot, &advice).empty())
            continue;
        struct stat st {};
        if (spot.Followed() && ::fstatat(spot.FolderFd(), spot.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode) && ::faccessat(spot.FolderFd(), spot.name.c_str(), W_OK, 0) != 0)
            advice.LearnUnwritable(spot.FolderFd(), spot.name, spot.real.string());
    }
    for (const FoundEntry& entry : taken.removeFor) AddOnce(advice.removeFor, entry);
    return advice;
}

namespace {

bool GameFileName(const std::string& name) {
    return ToldGameFileName(name);
}

}  // namespace

void WriteAdvice::LearnUnwritable(int folderFd, const std::string& name, const std::string& shown) {
    namespace fs = std::filesystem;
    const fs::path p(shown);
    const std::string shownFolder = p.parent_path().string();
    AddOnce(commandFor, RefusedEntry{shown, folderFd < 0   ? std::nullopt
                                            : name.empty() ? FixFor(folderFd, "", shown)
                                                           : FixFor(folderFd, name, shownFolder)});
    // Whoever fixes one game file fixes those beside it that the same owner keeps from this user the
    // same way in one go, rather than being asked again for each after the last is mended.
    struct stat st {};
    std::vector<std::string> listed;
    if (name.empty() || !GameFileName(name) ||
        ::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
        !ListFolderAt(folderFd, &listed))
        return;
    std::sort(listed.begin(), listed.end());
    for (const std::string& other : listed) {
        struct stat there {};
        if (!GameFileName(other) || ::fstatat(folderFd, other.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(there.st_mode) || there.st_uid != st.st_uid)
            continue;
        std::optional<WriteFix> fix = FixFor(folderFd, other, shownFolder);
        if (!fix) continue;
        AddOnce(
            commandFor,
            RefusedEntry{(p.has_parent_path() ? p.parent_path() / other : fs::path(other)).string(), fix});
    }
}

void WriteAdvice::Add(const WriteAdvice& other) {
    said = said || other.said;
    read = read || other.read;
    for (const RefusedEntry& entry : other.commandFor) AddOnce(commandFor, entry);
    for (const FoundEntry& entry : other.removeFor) AddOnce(removeFor, entry);
    for (const WayOut& way : other.waysOut) AddOnce(waysOut, way);
    for (const std::string& path : other.fullFor) AddOnce(fullFor, path);
    for (const std::string& path : other.ownReadOnlyFor) AddOnce(ownReadOnlyFor, path);
    for (const OpenFolder& folder : other.closeFor) AddOnce(closeFor, folder);
}

void WriteAdvice::LearnInTheWay(int folderFd, const std::string& name, const std::string& shown) {
    if (std::optional<FoundEntry> entry = FoundEntryAt(folderFd, name, shown)) AddOnce(removeFor, *entry);
}

std::optional<FoundEntry> FoundEntryAt(int folderFd, const std::string& name, const std::string& shown) {
    struct stat st {};
    if (folderFd < 0 || name.empty() || ::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    FoundEntry entry;
    entry.path = shown;
    entry.owner = st.st_uid;
    entry.dev = st.st_dev;
    entry.ino = st.st_ino;
    entry.kind = st.st_mode & S_IFMT;
    entry.changed = st.st_ctim;
    entry.folder = S_ISDIR(st.st_mode);
    entry.mayRemove = MayRemoveIn(folderFd, name);
    if (entry.folder) {
        const UniqueFd fd(::openat(folderFd, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        std::vector<std::string> names;
        entry.emptyFolder = fd && ListFolderAt(fd.get(), &names) &&
                            std::all_of(names.begin(), names.end(),
                                        [](const std::string& n) { return n == "." || n == ".."; });
    }
    return entry;
}

}  // namespace tlx
