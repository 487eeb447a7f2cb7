// Refusal texts: the folder's and the file's advice, and the command that lets a colleague write a
// file of a class folder, worked out from the file's owner, group and mode, the folder's, and the
// groups the system's accounts give both users.
#include "platform/write_advice.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>

#include "platform/accounts.h"
#include "platform/program_info.h"

namespace tlx {

std::string ShellQuoted(const std::string& path) {
    if (!path.empty() && path.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                "0123456789/._-+,:@%") == std::string::npos)
        return path;
    std::string quoted = "'";
    for (const char c : path) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string WriteCommandAdvice(const std::string& path) {
    struct stat st {};
    // Root's files and folders are the system's, not a colleague's: no command for them.
    if (::stat(path.c_str(), &st) != 0 || st.st_uid == ::geteuid() || ::geteuid() == 0 || st.st_uid == 0)
        return "";
    const bool folder = S_ISDIR(st.st_mode);
    const std::string quoted = ShellQuoted(path);
    // A group this user may write through: the file's own, when this user is in it, else one this
    // user shares with the owner (the class's), which the file is given.
    std::string command;
    gid_t group = st.st_gid;
    if (!InGroup(st.st_gid)) {
        const std::optional<gid_t> shared = GroupSharedWith(st.st_uid);
        if (!shared) {
            // Only the administrator can help: by putting this user in the file's group.
            const std::string self = AccountName(::geteuid());
            if (self == std::to_string(::geteuid())) return "";
            return "; the administrator can let this user write it with: usermod -a -G " +
                   GroupName(st.st_gid) + " " + self + " (this user then logs in again)";
        }
        group = *shared;
        command = "chgrp " + GroupName(group) + " " + quoted;
    }
    const mode_t needed = folder ? (S_IWGRP | S_ISGID) : S_IWGRP;
    if ((st.st_mode & needed) != needed)
        command +=
            (command.empty() ? "" : " && ") + std::string(folder ? "chmod g+ws " : "chmod g+w ") + quoted;
    // A folder without the set-group-ID bit gives each teacher's new files that teacher's own group,
    // which shuts the colleague out of the next one too. Its command is the folder owner's to run,
    // or the administrator's, not the file owner's.
    std::string folderCommand;
    if (!folder) {
        const std::filesystem::path dir = std::filesystem::path(path).parent_path();
        struct stat d {};
        if (::stat(dir.empty() ? "." : dir.c_str(), &d) == 0 && d.st_gid == group && !(d.st_mode & S_ISGID))
            folderCommand =
                "; " +
                (d.st_uid == 0 ? std::string("the administrator")
                               : "the folder's owner " + AccountName(d.st_uid) + " or the administrator") +
                " can keep the folder's new files in that group with: chmod g+s " +
                ShellQuoted(dir.empty() ? "." : dir.string());
    }
    if (command.empty()) return "";
    return "; its owner " + AccountName(st.st_uid) +
           " or the administrator can let this user write it with: " + command + folderCommand;
}

// What to do about a file this user may not write in a folder that may be written: the folder
// is not the matter, the file's own permissions are. A file another account made in a folder two
// teachers share is told with its owner, group and mode and why they keep this user out, so that
// the teacher sees what to change (its permission bits may well look writable); a file reached
// through a link is named, as the link itself shows nothing of it.
std::string FileWriteAdvice(const std::string& forWhom, const std::filesystem::path& file, bool linked) {
    std::string said =
        "; the file " + (linked ? file.string() + " the link leads to " : "") + "is read-only for " + forWhom;
    struct stat st {};
    if (!file.empty() && ::stat(file.c_str(), &st) == 0 && st.st_uid != ::geteuid()) {
        std::string mode = "rwxrwxrwx";
        for (int bit = 0; bit < 9; ++bit)
            if (!(st.st_mode & (0400 >> bit))) mode[static_cast<size_t>(bit)] = '-';
        const std::string group = GroupName(st.st_gid);
        said += " (owner " + AccountName(st.st_uid) + ", group " + group + ", " + mode + ": ";
        said += !(st.st_mode & 0222)      ? "no one may write it"
                : !(st.st_mode & S_IWGRP) ? "its group may not write it"
                : !InGroup(st.st_gid)     ? "this user is not in the group " + group
                                          : "it may not be written";
        said += ")";
        return said + kFileWriteAdvice + WriteCommandAdvice(file.string());
    }
    return said + kFileWriteAdvice;
}

std::string FolderWriteAdvice(int err, const std::string& folder) {
    namespace fs = std::filesystem;
    if (err != EACCES && err != EPERM && err != EROFS) return "";
    const std::string dir = folder.empty() ? "." : folder;
    if (::access(dir.c_str(), W_OK) == 0) return "";
    std::error_code ec;
    const fs::path real = fs::weakly_canonical(dir, ec);
    const fs::path home = fs::weakly_canonical(ProgramFolder(), ec);
    const bool programFolder = !ProgramFolder().empty() && real == home;
    return kFolderWriteAdvice + dir +
           (programFolder ? ": start the program with " + std::string(kProgramHomeVariable) +
                                " naming a folder this user may write"
                          : ": the game's files must lie in a folder this user may write") +
           (err == EROFS ? "" : WriteCommandAdvice(dir));
}

}  // namespace tlx
