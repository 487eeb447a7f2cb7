// Refusal texts: the folder's and the file's advice, and the command that lets a colleague write a
// file of a class folder, worked out from the file's owner, group and mode, the folder's, and the
// groups the system's accounts give both users.
#include "filesafety/write_advice.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "filesafety/accounts.h"
#include "filesafety/class_folder.h"
#include "filesafety/file_read.h"
#include "filesafety/told_from_above.h"
#include "filesafety/write_fix.h"

namespace tlx {

namespace {

// What the refusals to write files may be about: each file there that this user may not write,
// and each folder this user may not write in.
std::vector<std::string> RefusedPaths(const std::vector<std::string>& files) {
    std::vector<std::string> paths;
    for (const std::string& file : files) {
        const std::filesystem::path path(file);
        const std::string dir = path.has_parent_path() ? path.parent_path().string() : ".";
        if (::access(dir.c_str(), W_OK) != 0) paths.push_back(dir);
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec) && ::access(file.c_str(), W_OK) != 0)
            paths.push_back(file);
    }
    return paths;
}

}  // namespace

WriteAdvice RefusedFilesAdvice(const std::vector<std::string>& files) {
    WriteAdvice advice;
    advice.commandFor = RefusedPaths(files);
    // What another account put at a report's name (a link of theirs, a named pipe) is removed, not
    // made writable.
    WriteAdvice taken;
    for (const std::string& file : files) (void)UnfollowedLink(file, &taken);
    for (const std::string& path : taken.removeFor) AddOnce(advice.removeFor, path);
    return advice;
}

void WriteAdvice::Add(const WriteAdvice& other) {
    said = said || other.said;
    read = read || other.read;
    for (const std::string& path : other.commandFor) AddOnce(commandFor, path);
    for (const std::string& path : other.removeFor) AddOnce(removeFor, path);
    for (const std::string& path : other.closeFor) AddOnce(closeFor, path);
}

std::string WriteAdvice::Command() const {
    return WriteCommandAdvice(commandFor, read) + RemoveCommandAdvice(removeFor) +
           CloseFolderCommandAdvice(closeFor);
}

// What to do about a file this user may not write in a folder that may be written: the folder
// is not the matter, the file's own permissions are. A file another account made in a folder two
// teachers share is told with its owner, group and mode and why they keep this user out, so that
// the teacher sees what to change (its permission bits may well look writable); a file reached
// through a link is named, as the link itself shows nothing of it.
std::string FileWriteAdvice(const std::string& forWhom, const std::filesystem::path& file, bool linked,
                            WriteAdvice* advice) {
    if (advice) advice->said = true;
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
        if (advice) AddOnce(advice->commandFor, file.string());
        return said + kFileWriteAdvice;
    }
    return said + kFileWriteAdvice;
}

namespace {

// "owner <who>, group <g>, rwxr-x---" of st.
std::string OwnerGroupMode(const struct stat& st) {
    std::string mode = "rwxrwxrwx";
    for (int bit = 0; bit < 9; ++bit)
        if (!(st.st_mode & (0400 >> bit))) mode[static_cast<size_t>(bit)] = '-';
    return "owner " + AccountName(st.st_uid) + ", group " + GroupName(st.st_gid) + ", " + mode;
}

}  // namespace

std::string ReadRefusal(const std::string& what, const std::string& path, WriteAdvice* advice) {
    namespace fs = std::filesystem;
    // Another account's link is named with the command that removes it, and a link to nothing
    // with its missing target; neither is a matter of permissions.
    if (std::string link = UnfollowedLink(path, advice); !link.empty()) return link;
    const std::string why = UnreadableReason(path);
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
                AddOnce(advice->commandFor, culprit.string());
            }
        }
    } else if (why == std::strerror(EISDIR)) {
        // A folder in the file's place holds no game: it is named with the command that removes it.
        said += ": a folder stands where the file should be";
        if (advice) {
            advice->said = true;
            AddOnce(advice->removeFor, path);
        }
    }
    return said + ")";
}

std::string FolderWriteAdvice(int err, const std::string& folder, WriteAdvice* advice) {
    namespace fs = std::filesystem;
    if (err != EACCES && err != EPERM && err != EROFS) return "";
    const std::string dir = folder.empty() ? "." : folder;
    if (::access(dir.c_str(), W_OK) == 0) return "";
    std::error_code ec;
    const fs::path real = fs::weakly_canonical(dir, ec);
    const std::string told = ToldProgramFolder();
    const fs::path home = fs::weakly_canonical(told, ec);
    const bool programFolder = !told.empty() && real == home;
    if (advice) {
        advice->said = true;
        // A read-only disk lets no one write, whatever its folders' owners do.
        if (err != EROFS) AddOnce(advice->commandFor, dir);
    }
    // Another folder is the way out only where no command lets this user write this one: a
    // teacher new to the class is let in, not split off from the class's games.
    const std::optional<WriteFix> fix = err == EROFS ? std::nullopt : FixFor(dir);
    if (fix && !fix->joinGroup.empty())
        return kFolderWriteAdvice + dir + ": this user is not in its group " + fix->joinGroup;
    // A disk no one may write keeps the class's games readable only: they go with the teacher.
    const std::string copyFirst = err == EROFS ? ", after copying this folder's games into it (cp -a " +
                                                     ShellQuoted(dir + "/.") + " <that folder>)"
                                               : "";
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
    const std::string command = WriteCommandAdvice(above);
    if (!command.empty()) return kFolderWriteAdvice + above + setHome + command;
    // No command of the owner's lets this user in: the administrator makes the folder itself,
    // this user's, and leaves the folder above as it is.
    return kFolderWriteAdvice + above + ", which is " + AccountName(st.st_uid) + "'s" + setHome +
           "; the administrator can make the folder for this user with: mkdir -p " + ShellQuoted(path) +
           " && chown " + AccountName(::geteuid()) + " " + ShellQuoted(path);
}

}  // namespace tlx
