// Refusal texts: the folder's and the file's advice, and what would let this user write a file of a
// class folder, worked out from the file's owner, group and mode, the folder's, and the groups the
// system's accounts give both users.
#include "filesafety/write_advice.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <utility>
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

namespace {

// A number of bytes as a teacher reads it: "0 bytes", "512 KiB", "3.2 GiB".
std::string SizeText(unsigned long long bytes) {
    if (bytes < 1024) return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
    const char* units[] = {"KiB", "MiB", "GiB", "TiB"};
    double value = static_cast<double>(bytes) / 1024;
    size_t unit = 0;
    while (value >= 1024 && unit + 1 < std::size(units)) {
        value /= 1024;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, value < 10 ? "%.1f %s" : "%.0f %s", value, units[unit]);
    return text;
}

}  // namespace

std::optional<WriteFix> FixFor(int folderFd, const std::string& name, const std::string& shownFolder) {
    struct stat st {};
    const bool folder = name.empty();
    const int got = folderFd < 0 ? -1
                    : folder     ? ::fstat(folderFd, &st)
                                 : ::fstatat(folderFd, name.c_str(), &st, 0);
    if (got != 0 || st.st_uid == ::geteuid() || ::geteuid() == 0) return std::nullopt;
    if (!folder && S_ISDIR(st.st_mode)) {
        // A folder named in its own folder is asked about as a folder, open of its own.
        const UniqueFd fd(::openat(folderFd, name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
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
        const UniqueFd fd(folder ? -1 : ::openat(folderFd, name.c_str(), O_PATH | O_CLOEXEC));
        const std::optional<AccessListStop> stop = AccessListStopFor(
            ::geteuid(), st, folder ? folderFd : fd.get(), folder ? kMayWrite | kMayPass : kMayWrite);
        if (stop) {
            fix.setfacl = "setfacl -m " + stop->grant;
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
        fix.chgrp = "chgrp " + GroupName(group);
    }
    // The group must read what it writes, and pass through and list a folder as well as make files
    // in it: write alone leaves a folder the group cannot enter.
    const mode_t needed = folder ? (S_IRGRP | S_IWGRP | S_IXGRP | S_ISGID) : (S_IRGRP | S_IWGRP);
    if (folder && ::faccessat(folderFd, ".", R_OK | X_OK, 0) != 0) {
        // A folder this user cannot enter hides its files, which its owner's mask most likely
        // shut to the group as well: its owner opens the folder and all it holds in one go.
        fix.chgrp = fix.chgrp.empty() ? "" : "chgrp -R " + GroupName(group);
        fix.chmod = "chmod -R g+rwX";
        fix.setGroupId = "chmod g+s";
    } else if ((st.st_mode & needed) != needed) {
        fix.chmod = folder ? "chmod g+rwxs" : "chmod g+rw";
    }
    if (fix.chgrp.empty() && fix.chmod.empty()) return std::nullopt;
    // A folder without the set-group-ID bit gives each teacher's new files that teacher's own group,
    // which shuts the colleague out of the next one too. Its command is the folder owner's to run,
    // or the administrator's, not the file owner's.
    if (!folder) {
        struct stat d {};
        if (::fstat(folderFd, &d) == 0 && d.st_gid == group && !(d.st_mode & S_ISGID)) {
            fix.folderCommand = "chmod g+s " + ShellQuoted(shownFolder.empty() ? "." : shownFolder);
            fix.folderOwner = d.st_uid;
        }
    }
    return fix;
}

namespace {

// Learns of the file or folder at path, named by a refusal that found it by its path (a folder on
// the way to a file that cannot be read, the folder above the program folder): its folder is opened
// once, then and there, and the entry asked about in it.
void WriteAtPath(const std::string& path, WriteAdvice* advice) {
    const std::filesystem::path p(path);
    const std::string name = p.filename().string();
    const std::filesystem::path dir = p.has_parent_path() ? p.parent_path() : std::filesystem::path(".");
    const UniqueFd folderFd(::open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folderFd) {
        AddOnce(advice->commandFor, RefusedEntry{path, std::nullopt});
        return;
    }
    // "." and ".." name a folder by a way back, not an entry: the folder is opened there and asked.
    if (name.empty() || name == "." || name == "..") {
        const UniqueFd fd(name.empty()
                              ? ::fcntl(folderFd.get(), F_DUPFD_CLOEXEC, 0)
                              : ::openat(folderFd.get(), name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (fd)
            advice->Write(fd.get(), "", path);
        else
            AddOnce(advice->commandFor, RefusedEntry{path, std::nullopt});
    } else {
        advice->Write(folderFd.get(), name, path);
    }
}

}  // namespace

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
            advice.Write(spot.FolderFd(), "", spot.folder.empty() ? "." : spot.folder.string());
        // A file an account outside the class made is removed and its folder closed, never opened
        // to this user: the report would stay in that account's hands.
        else if (!OutsidersReportFile(spot, &advice).empty())
            continue;
        struct stat st {};
        if (spot.Followed() && ::fstatat(spot.FolderFd(), spot.name.c_str(), &st, 0) == 0 &&
            S_ISREG(st.st_mode) && ::faccessat(spot.FolderFd(), spot.name.c_str(), W_OK, 0) != 0)
            advice.Write(spot.FolderFd(), spot.name, spot.real.string());
    }
    for (const FoundEntry& entry : taken.removeFor) AddOnce(advice.removeFor, entry);
    return advice;
}

namespace {

// What an access list's stop keeps this user from (what: "write it"): "its access list's entry
// user:teacher_b:r-- does not let this user write it", or, where the entry allows it, "its access
// list's mask mask::r-- does not let the entry group::rw- write it".
std::string AccessListStopText(const AccessListStop& stop, const std::string& what) {
    if (!stop.mask.empty())
        return "its access list's mask " + stop.mask + " does not let the entry " + stop.entry + " " + what;
    return "its access list's entry " + stop.entry + " does not let this user " + what;
}

// "owner <who>, group <g>, rwxr-x---" of st.
std::string OwnerGroupMode(const struct stat& st) {
    std::string mode = "rwxrwxrwx";
    for (int bit = 0; bit < 9; ++bit)
        if (!(st.st_mode & (0400 >> bit))) mode[static_cast<size_t>(bit)] = '-';
    return "owner " + AccountName(st.st_uid) + ", group " + GroupName(st.st_gid) + ", " + mode;
}

}  // namespace

// What to do about a file this user may not write in a folder that may be written: the folder
// is not the matter, the file's own permissions are. A file another account made in a folder two
// teachers share is told with its owner, group and mode and why they keep this user out, so that
// the teacher sees what to change (its permission bits may well look writable); a file reached
// through a link is named, as the link itself shows nothing of it.
std::string FileWriteAdvice(const std::string& forWhom, const GameFileSpot* spot, WriteAdvice* advice) {
    if (advice) advice->said = true;
    const std::string file = spot ? spot->real.string() : "";  // only to name it
    const bool linked = spot && spot->place.kind == GameFilePlace::kLinkWithin;
    // A file this user may not even read is not called read-only.
    const bool unreadable = spot && spot->FolderFd() >= 0 &&
                            ::faccessat(spot->FolderFd(), spot->name.c_str(), R_OK, 0) != 0 &&
                            errno == EACCES;
    std::string said = "; the file " + (linked ? file + " the link leads to " : "") +
                       (unreadable ? "may be neither read nor written by " : "is read-only for ") + forWhom;
    if (advice && unreadable) advice->read = true;
    struct stat st {};
    if (spot && spot->FolderFd() >= 0 && ::fstatat(spot->FolderFd(), spot->name.c_str(), &st, 0) == 0 &&
        st.st_uid != ::geteuid()) {
        const std::string group = GroupName(st.st_gid);
        said += " (" + OwnerGroupMode(st) + ": ";
        const UniqueFd fd(::openat(spot->FolderFd(), spot->name.c_str(), O_PATH | O_CLOEXEC));
        const std::optional<AccessListStop> stop = AccessListStopFor(::geteuid(), st, fd.get(), kMayWrite);
        said += stop                      ? AccessListStopText(*stop, "write it")
                : !(st.st_mode & 0222)    ? "no one may write it"
                : !(st.st_mode & S_IWGRP) ? "its group may not write it"
                : !InGroup(st.st_gid)     ? "this user is not in the group " + group
                                          : "it may not be written";
        said += ")";
        if (advice) advice->Write(spot->FolderFd(), spot->name, file);
        return said + kFileWriteAdvice;
    }
    return said + kFileWriteAdvice;
}

std::string ReadRefusal(const std::string& what, const GameFileSpot& spot, WriteAdvice* advice) {
    namespace fs = std::filesystem;
    const std::string& path = spot.path;
    // Another account's link is named with the command that removes it, and a link to nothing
    // with its missing target; neither is a matter of permissions.
    if (std::string link = UnfollowedLink(spot, advice); !link.empty()) return link;
    const std::string why = UnreadableReason(spot);
    if (why.empty()) return "";
    std::string said = what + " " + path + " cannot be read (" + why;
    if (why == std::strerror(EACCES)) {
        // This user's own link is followed: the folder that keeps this user out lies on the way to
        // where it leads, and the file there is the one to open to this user.
        std::error_code ec;
        fs::path whole = fs::absolute(path, ec);
        for (int hops = 0; hops < 8 && fs::is_symlink(whole, ec); ++hops) {
            const fs::path to = fs::read_symlink(whole, ec);
            if (ec) break;
            whole = (whole.parent_path() / to).lexically_normal();
        }
        if (whole != fs::absolute(path, ec)) said += ": the link leads to " + whole.string();
        // The first folder on the way that this user may not pass, else the file itself.
        fs::path culprit, up;
        for (const fs::path& part : whole.parent_path()) {
            up /= part;
            if (::access(up.c_str(), X_OK) != 0) {
                culprit = up;
                break;
            }
        }
        const bool folder = !culprit.empty();
        if (!folder) culprit = whole;
        struct stat st {};
        if (::stat(culprit.c_str(), &st) == 0) {
            const bool member = InGroup(st.st_gid);
            const mode_t groupMay = folder ? S_IXGRP : S_IRGRP;
            said += std::string(": ") +
                    (folder ? "this user may not enter the folder " + culprit.string() + ": " : "") +
                    OwnerGroupMode(st) + ": " +
                    (st.st_uid == ::geteuid()
                         ? std::string("its owner, this user, may not ") + (folder ? "enter" : "read") + " it"
                     : !(st.st_mode & groupMay)
                         ? std::string("its group may not ") + (folder ? "enter" : "read") + " it"
                     : !member ? "this user is not in the group " + GroupName(st.st_gid)
                               : std::string("it may not be ") + (folder ? "entered" : "read"));
            if (advice) {
                advice->said = true;
                advice->read = true;
                WriteAtPath(culprit.string(), advice);
            }
        }
    } else if (why == std::strerror(EISDIR)) {
        // A folder in the file's place holds no game: it is named with the command that removes it.
        said += ": a folder stands where the file should be";
        if (advice) {
            advice->said = true;
            advice->Remove(spot.FolderFd(), spot.name, path);
        }
    }
    return said + ")";
}

std::string FolderWriteAdvice(int err, int folderFd, const std::string& shown, WriteAdvice* advice) {
    const std::string dir = shown.empty() ? "." : shown;
    if (err == ENOSPC || err == EDQUOT) {
        if (advice) {
            advice->said = true;
            AddOnce(advice->fullFor, dir);
        }
        struct statvfs disk {};
        const std::string room =
            folderFd >= 0 && ::fstatvfs(folderFd, &disk) == 0
                ? SizeText(static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize) + " free"
                : "no room that can be told";
        return "; the disk that holds the folder " + dir + " has " + room +
               (err == EDQUOT ? ", and this user's share of it is used up" : "") +
               ": make room there, or start the program with " + kProgramHomeVariable +
               " naming a folder on another disk";
    }
    if (err != EACCES && err != EPERM && err != EROFS) return "";
    if (folderFd >= 0 && ::faccessat(folderFd, ".", W_OK, 0) == 0) return "";
    // Whether the folder is the program folder is asked of the folder held, not of its name.
    bool programFolder = false;
    if (const std::string told = ToldProgramFolder(); !told.empty() && folderFd >= 0) {
        struct stat held {
        }, home{};
        programFolder = ::fstat(folderFd, &held) == 0 && ::stat(told.c_str(), &home) == 0 &&
                        held.st_dev == home.st_dev && held.st_ino == home.st_ino;
    }
    if (advice) {
        advice->said = true;
        // A read-only disk lets no one write, whatever its folders' owners do.
        if (err != EROFS) advice->Write(folderFd, "", dir);
    }
    // Another folder is the way out only where no command lets this user write this one: a
    // teacher new to the class is let in, not split off from the class's games.
    const std::optional<WriteFix> fix = err == EROFS ? std::nullopt : FixFor(folderFd, "", dir);
    // An entry of the folder's access list is the cause, and its owner's command the way out: the
    // class folder is not left for another.
    struct stat held {};
    if (fix && !fix->setfacl.empty() && ::fstat(folderFd, &held) == 0)
        if (const std::optional<AccessListStop> stop =
                AccessListStopFor(::geteuid(), held, folderFd, kMayWrite | kMayPass))
            return kFolderWriteAdvice + dir + " (" + OwnerGroupMode(held) + ": " +
                   AccessListStopText(*stop, "make files in it") + ")";
    if (fix && !fix->joinGroup.empty())
        return kFolderWriteAdvice + dir + ": this user is not in its group " + fix->joinGroup;
    // This user's own folder made read-only: its owner's bit given back is the way out.
    if (const auto own = err == EROFS ? std::nullopt : OwnReadOnlyFolderWayOut(folderFd, dir)) {
        if (advice) AddOnce(advice->waysOut, *own);
        return kFolderWriteAdvice + dir + ": its owner, this user, may not write it";
    }
    // A disk no one may write keeps the class's games readable only: they go with the teacher.
    const std::string copyFirst =
        err == EROFS ? ", after copying this folder's games into it, its hidden files too" : "";
    return kFolderWriteAdvice + dir +
           (programFolder && !fix
                ? ": start the program with " + std::string(kProgramHomeVariable) +
                      " naming a folder this user may write" + copyFirst
                : ": the game's files must lie in a folder this user may write" + copyFirst);
}

std::string MakeFolderAdvice(int err, const std::string& path) {
    namespace fs = std::filesystem;
    const std::string setHome =
        std::string("; set ") + kProgramHomeVariable + " to a folder this user may write";
    std::error_code ec;
    fs::path up = fs::path(path).parent_path();
    while (up.has_relative_path() && !fs::is_directory(up, ec)) up = up.parent_path();
    const std::string above = up.empty() ? "/" : up.string();
    struct stat st {};
    if ((err != EACCES && err != EPERM) || ::access(above.c_str(), W_OK) == 0 ||
        ::stat(above.c_str(), &st) != 0)
        return setHome + ".";
    WriteAdvice letIn;
    WriteAtPath(above, &letIn);
    const std::string command = letIn.Command();
    if (!command.empty()) return kFolderWriteAdvice + above + setHome + command;
    // No command of the owner's lets this user in: the administrator makes the folder itself,
    // this user's, and leaves the folder above as it is.
    return kFolderWriteAdvice + above + ", which is " + AccountName(st.st_uid) + "'s" + setHome +
           SaidWayOut({{WayOut::kAdministrator, "the administrator", "make the folder for this user",
                        "mkdir -p " + ShellQuoted(path) + " && chown " + AccountName(::geteuid()) + " " +
                            ShellQuoted(path)}});
}

std::string OutsidersFileWayOut(int folderFd, const std::string& dir, const std::string& name,
                                const std::string& shown, WriteAdvice* advice) {
    struct stat folder {};
    const bool open = folderFd >= 0 && ::fstat(folderFd, &folder) == 0 && (folder.st_mode & S_IWOTH);
    if (advice) {
        advice->said = true;
        advice->Remove(folderFd, name, shown);
        if (open) AddOnce(advice->closeFor, OpenFolder{dir, folder.st_uid});
    }
    if (!open) return "";
    char mode[8];
    std::snprintf(mode, sizeof mode, "%o", static_cast<unsigned>(folder.st_mode & 07777));
    return "; it could be made there because the folder " + dir +
           " lets every account make files in it (mode " + mode + ")";
}

}  // namespace tlx
