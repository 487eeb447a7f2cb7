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

namespace tlx {

namespace {

// Whether the n bytes of text at i are one UTF-8 character: continuation bytes after the first, in
// its shortest form, no surrogate, no more than U+10FFFF.
bool WholeCodePoint(const std::string& text, size_t i, size_t n) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[i + k]); };
    if (n == 1) return byte(0) < 0x80;
    uint32_t cp = byte(0) & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) {
        if ((byte(k) & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (byte(k) & 0x3F);
    }
    const uint32_t least = n == 2 ? 0x80 : n == 3 ? 0x800 : 0x10000;
    return cp >= least && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
}

}  // namespace

std::string ShellQuoted(const std::string& path) {
    if (!path.empty() && path.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                "0123456789/._-+,:@%") == std::string::npos)
        return path;
    std::string quoted = "'";
    for (size_t i = 0; i < path.size();) {
        const auto c = static_cast<unsigned char>(path[i]);
        const size_t n = c < 0x80             ? 1
                         : (c & 0xE0) == 0xC0 ? 2
                         : (c & 0xF0) == 0xE0 ? 3
                         : (c & 0xF8) == 0xF0 ? 4
                                              : 0;
        if (n != 0 && i + n <= path.size() && WholeCodePoint(path, i, n)) {
            quoted += c == '\'' ? std::string("'\\''") : path.substr(i, n);
            i += n;
            continue;
        }
        // A byte that is not text would be shown escaped, and a name copied so names another
        // file: the shell that runs the command makes the byte itself.
        const char octal[] = {'\\', static_cast<char>('0' + (c >> 6)),
                              static_cast<char>('0' + ((c >> 3) & 7)), static_cast<char>('0' + (c & 7)),
                              '\0'};
        quoted += std::string("'\"$(printf '") + octal + "')\"'";
        ++i;
    }
    return quoted + "'";
}

namespace {

// What would let this user write one file or folder that its owner, group or mode refuse.
struct WriteFix {
    uid_t owner = 0;
    std::string chgrp;         // "chgrp <the shared group>", or empty
    std::string chmod;         // "chmod g+rw" (a file), "chmod g+rwxs" (a folder), or empty
    std::string setGroupId;    // "chmod g+s" after a "chmod -R" of a folder this user cannot enter
    std::string joinGroup;     // the group only the administrator can put this user in, or empty
    std::string folderClause;  // "; <who> can keep the folder's new files in that group with: ..."
};

// The fix for path, or none where no command would help.
std::optional<WriteFix> FixFor(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || st.st_uid == ::geteuid() || ::geteuid() == 0) return std::nullopt;
    const bool folder = S_ISDIR(st.st_mode);
    const bool knownUser = AccountName(::geteuid()) != std::to_string(::geteuid());
    WriteFix fix;
    fix.owner = st.st_uid;
    // Root's files and folders are the system's, not a colleague's: no command changes them, but a
    // class folder the administrator made for a group (as the README makes it) lets in whoever the
    // administrator puts in that group.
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
    if (folder && ::access(path.c_str(), R_OK | X_OK) != 0) {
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
        const std::filesystem::path dir = std::filesystem::path(path).parent_path();
        struct stat d {};
        if (::stat(dir.empty() ? "." : dir.c_str(), &d) == 0 && d.st_gid == group && !(d.st_mode & S_ISGID))
            fix.folderClause =
                "; " +
                (d.st_uid == 0 ? std::string("the administrator")
                               : "the folder's owner " + AccountName(d.st_uid) + " or the administrator") +
                " can keep the folder's new files in that group with: chmod g+s " +
                ShellQuoted(dir.empty() ? "." : dir.string());
    }
    return fix;
}

// Adds value to list unless it is there already.
template <typename T>
void AddOnce(std::vector<T>& list, const T& value) {
    if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

// Whether name is one of a game's own files, as the game files layer tells them.
bool GameFileName(const std::string& name) {
    return ToldGameFileName(name);
}

// paths, each game file followed by the game files beside it that the same owner keeps from this
// user the same way: whoever fixes one fixes them all in one go, rather than being asked again for
// each after the last is mended.
std::vector<std::string> WithSameOwnersGameFiles(const std::vector<std::string>& paths) {
    namespace fs = std::filesystem;
    std::vector<std::string> all;
    for (const std::string& path : paths) {
        AddOnce(all, path);
        const fs::path p(path);
        struct stat st {};
        if (!GameFileName(p.filename().string()) || ::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        const fs::path dir = p.has_parent_path() ? p.parent_path() : fs::path(".");
        std::error_code ec;
        std::vector<std::string> beside;
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            struct stat other {};
            if (!GameFileName(name) || ::lstat(it->path().c_str(), &other) != 0 || !S_ISREG(other.st_mode) ||
                other.st_uid != st.st_uid)
                continue;
            beside.push_back((p.has_parent_path() ? dir / name : fs::path(name)).string());
        }
        std::sort(beside.begin(), beside.end());
        for (const std::string& b : beside)
            if (FixFor(b)) AddOnce(all, b);
    }
    return all;
}

}  // namespace

std::string WriteCommandAdvice(const std::vector<std::string>& paths, bool read) {
    // Each owner changes only their own files: one command line an owner, each of its commands
    // over every file that needs it, the group first, then the mode.
    struct OwnerCommands {
        uid_t owner;
        std::vector<std::pair<std::string, std::vector<std::string>>> commands;
        size_t paths = 0;
    };
    std::vector<OwnerCommands> owners;
    std::vector<std::string> joinGroups;
    size_t joinPaths = 0;
    std::vector<std::string> folderClauses;
    std::vector<std::string> seen;
    for (const std::string& path : WithSameOwnersGameFiles(paths)) {
        if (std::find(seen.begin(), seen.end(), path) != seen.end()) continue;
        seen.push_back(path);
        const std::optional<WriteFix> fix = FixFor(path);
        if (!fix) continue;
        if (!fix->joinGroup.empty()) {
            AddOnce(joinGroups, fix->joinGroup);
            ++joinPaths;
            continue;
        }
        auto owner = std::find_if(owners.begin(), owners.end(),
                                  [&](const OwnerCommands& o) { return o.owner == fix->owner; });
        if (owner == owners.end()) owner = owners.insert(owners.end(), OwnerCommands{fix->owner, {}, 0});
        ++owner->paths;
        for (const std::string* command : {&fix->chgrp, &fix->chmod, &fix->setGroupId}) {
            if (command->empty()) continue;
            auto it = std::find_if(owner->commands.begin(), owner->commands.end(),
                                   [&](const auto& c) { return c.first == *command; });
            if (it == owner->commands.end())
                // A change of group goes before any change of mode.
                it = owner->commands.insert(
                    command == &fix->chgrp ? owner->commands.begin() : owner->commands.end(), {*command, {}});
            it->second.push_back(ShellQuoted(path));
        }
        if (!fix->folderClause.empty()) AddOnce(folderClauses, fix->folderClause);
    }
    const std::string may = read ? "read and write" : "write";
    std::string advice;
    for (const OwnerCommands& o : owners) {
        const bool several = o.paths > 1;
        advice += std::string(several ? "; their owner " : "; its owner ") + AccountName(o.owner) +
                  " or the administrator can let this user " + may + " " + (several ? "them" : "it") +
                  " with: ";
        for (size_t i = 0; i < o.commands.size(); ++i) {
            advice += (i ? " && " : "") + o.commands[i].first;
            for (const std::string& quoted : o.commands[i].second) advice += " " + quoted;
        }
    }
    if (!joinGroups.empty()) {
        std::string groups;
        for (const std::string& g : joinGroups) groups += (groups.empty() ? "" : ",") + g;
        advice += "; the administrator can let this user " + may + " " + (joinPaths > 1 ? "them" : "it") +
                  " with: usermod -a -G " + groups + " " + AccountName(::geteuid()) +
                  " (this user then logs in again)";
    }
    for (const std::string& clause : folderClauses) advice += clause;
    return advice;
}

std::string WriteCommandAdvice(const std::string& path, bool read) {
    return WriteCommandAdvice(std::vector<std::string>{path}, read);
}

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

std::string CloseFolderCommandAdvice(const std::vector<std::string>& folders) {
    std::string advice;
    for (const std::string& folder : folders) {
        struct stat st {};
        if (::stat(folder.c_str(), &st) != 0 || (st.st_mode & S_IWOTH) == 0) continue;
        const bool self = st.st_uid == ::geteuid() || ::geteuid() == 0;
        advice += "; ";
        if (self)
            advice += "this user";
        else if (st.st_uid == 0)
            advice += "the administrator";
        else
            advice += "its owner " + AccountName(st.st_uid) + " or the administrator";
        advice +=
            " can close the folder to accounts outside the class with: chmod o-w " + ShellQuoted(folder);
    }
    return advice;
}

std::string RemoveCommandAdvice(const std::vector<std::string>& paths) {
    // Who may remove each: this user, else its owner (or the administrator): one line for each, and
    // for folders their own. An empty folder goes with rmdir; one that holds something is moved
    // aside with what it holds, never removed with it: a teacher copies a command like this one
    // without looking into the folder first.
    enum class Kind { File, EmptyFolder, FullFolder };
    struct Remover {
        bool self;
        uid_t owner;
        Kind kind;
        std::vector<std::string> paths;
    };
    std::vector<Remover> removers;
    for (const std::string& path : paths) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) continue;
        const bool self = MayRemove(path);
        std::error_code ec;
        const Kind kind = !S_ISDIR(st.st_mode)                         ? Kind::File
                          : std::filesystem::is_empty(path, ec) && !ec ? Kind::EmptyFolder
                                                                       : Kind::FullFolder;
        auto it = std::find_if(removers.begin(), removers.end(), [&](const Remover& r) {
            return r.self == self && r.kind == kind && kind != Kind::FullFolder &&
                   (self || r.owner == st.st_uid);
        });
        if (it == removers.end()) it = removers.insert(removers.end(), Remover{self, st.st_uid, kind, {}});
        AddOnce(it->paths, path);
    }
    std::string advice;
    for (const Remover& r : removers) {
        const bool several = r.paths.size() > 1;
        advice += "; ";
        if (r.self)
            advice += "this user";
        else if (r.owner == 0)
            advice += "the administrator";
        else
            advice += std::string(several ? "their owner " : "its owner ") + AccountName(r.owner) +
                      " or the administrator";
        if (r.kind == Kind::FullFolder) {
            advice += " can move it out of the way, with what it holds, with: mv -n " +
                      ShellQuoted(r.paths[0]) + " " + ShellQuoted(r.paths[0] + ".moved");
            continue;
        }
        advice += std::string(" can remove ") + (several ? "them" : "it") +
                  " with: " + (r.kind == Kind::EmptyFolder ? "rmdir" : "rm");
        for (const std::string& path : r.paths) advice += " " + ShellQuoted(path);
    }
    return advice;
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
