// The commands a refusal ends with: the one that lets this user write files of a class folder
// (worked out from their owners, groups and modes and the groups the system's accounts give both
// users), the one that removes what stands in the way, and the one that closes a folder to others.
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
#include "filesafety/told_from_above.h"
#include "filesafety/write_advice.h"
#include "filesafety/write_fix.h"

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

namespace {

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

}  // namespace tlx
