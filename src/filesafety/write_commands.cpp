// The commands a refusal ends with: the one that lets this user write files of a class folder
// (worked out from their owners, groups and modes and the groups the system's accounts give both
// users), the one that removes what stands in the way, and the one that closes a folder to others,
// joined into one command line.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "filesafety/accounts.h"
#include "filesafety/class_folder.h"
#include "filesafety/told_from_above.h"
#include "filesafety/unique_fd.h"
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

namespace {

// Whether name is one of a game's own files, as the game files layer tells them.
bool GameFileName(const std::string& name) {
    return ToldGameFileName(name);
}

}  // namespace

void WriteAdvice::Write(int folderFd, const std::string& name, const std::string& shown) {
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

namespace {

using CommandStep = WayOut;
constexpr long long kSelf = WayOut::kSelf;
constexpr long long kAdministrator = WayOut::kAdministrator;

// What lets this user write (or read and write) entries, as steps.
std::vector<CommandStep> WriteSteps(const std::vector<RefusedEntry>& entries, bool read) {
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
    std::vector<std::pair<uid_t, std::string>> folderCommands;
    for (const RefusedEntry& entry : entries) {
        const std::string& path = entry.path;
        const std::optional<WriteFix>& fix = entry.fix;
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
        for (const std::string* command : {&fix->chgrp, &fix->chmod, &fix->setGroupId, &fix->setfacl}) {
            if (command->empty()) continue;
            auto it = std::find_if(owner->commands.begin(), owner->commands.end(),
                                   [&](const auto& c) { return c.first == *command; });
            if (it == owner->commands.end())
                // A change of group goes before any change of mode.
                it = owner->commands.insert(
                    command == &fix->chgrp ? owner->commands.begin() : owner->commands.end(), {*command, {}});
            it->second.push_back(ShellQuoted(path));
        }
        if (!fix->folderCommand.empty())
            AddOnce(folderCommands, std::make_pair(fix->folderOwner, fix->folderCommand));
    }
    const std::string may = read ? "read and write" : "write";
    std::vector<CommandStep> steps;
    for (const OwnerCommands& o : owners) {
        const bool several = o.paths > 1;
        CommandStep step;
        step.actor = o.owner;
        step.who = o.owner == 0 ? std::string("the administrator")
                                : std::string(several ? "their owner " : "its owner ") +
                                      AccountName(o.owner) + " or the administrator";
        step.what = "let this user " + may + " " + (several ? "them" : "it");
        for (size_t i = 0; i < o.commands.size(); ++i) {
            step.command += (i ? " && " : "") + o.commands[i].first;
            for (const std::string& quoted : o.commands[i].second) step.command += " " + quoted;
        }
        steps.push_back(step);
    }
    if (!joinGroups.empty()) {
        std::string groups;
        for (const std::string& g : joinGroups) groups += (groups.empty() ? "" : ",") + g;
        steps.push_back({kAdministrator, "the administrator",
                         "let this user " + may + " " + (joinPaths > 1 ? "them" : "it"),
                         "usermod -a -G " + groups + " " + AccountName(::geteuid()), true});
    }
    for (const auto& [folderOwner, command] : folderCommands)
        steps.push_back({folderOwner,
                         folderOwner == 0
                             ? std::string("the administrator")
                             : "the folder's owner " + AccountName(folderOwner) + " or the administrator",
                         "keep the folder's new files in that group", command, false});
    return steps;
}

// What stands at a path (the program folder's place, which no game file's spot holds), looked at in
// its folder, opened once. None where nothing stands there.
std::optional<FoundEntry> EntryAtPath(const std::string& path) {
    const std::filesystem::path p(path);
    const std::string dir = p.has_parent_path() ? p.parent_path().string() : ".";
    const UniqueFd folderFd(::open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folderFd) return std::nullopt;
    return FoundEntryAt(folderFd.get(), p.filename().string(), path);
}

// What removes paths found beside game files, as steps.
std::vector<CommandStep> RemoveSteps(const std::vector<FoundEntry>& entries) {
    // Who may remove each: this user, else its owner (or the administrator): one command for each, and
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
    for (const FoundEntry& entry : entries) {
        const bool self = entry.mayRemove;
        const Kind kind = !entry.folder       ? Kind::File
                          : entry.emptyFolder ? Kind::EmptyFolder
                                              : Kind::FullFolder;
        auto it = std::find_if(removers.begin(), removers.end(), [&](const Remover& r) {
            return r.self == self && r.kind == kind && kind != Kind::FullFolder &&
                   (self || r.owner == entry.owner);
        });
        if (it == removers.end()) it = removers.insert(removers.end(), Remover{self, entry.owner, kind, {}});
        AddOnce(it->paths, entry.path);
    }
    std::vector<CommandStep> steps;
    for (const Remover& r : removers) {
        const bool several = r.paths.size() > 1;
        CommandStep step;
        step.removal = true;
        step.actor = r.self ? kSelf : static_cast<long long>(r.owner);
        step.who = r.self         ? std::string("this user")
                   : r.owner == 0 ? std::string("the administrator")
                                  : std::string(several ? "their owner " : "its owner ") +
                                        AccountName(r.owner) + " or the administrator";
        if (r.kind == Kind::FullFolder) {
            step.what = "move it out of the way, with what it holds";
            step.command = "mv -n " + ShellQuoted(r.paths[0]) + " " + ShellQuoted(r.paths[0] + ".moved");
        } else {
            step.what = std::string("remove ") + (several ? "them" : "it");
            step.command = r.kind == Kind::EmptyFolder ? "rmdir" : "rm";
            for (const std::string& path : r.paths) step.command += " " + ShellQuoted(path);
        }
        steps.push_back(step);
    }
    return steps;
}

}  // namespace

namespace {

// A step for one thing's owner: this user where self, else its owner, whom the administrator may
// stand in for.
CommandStep OwnersStep(bool self, uid_t owner, std::string what, std::string command) {
    CommandStep step;
    step.actor = self ? kSelf : static_cast<long long>(owner);
    step.who = self         ? std::string("this user")
               : owner == 0 ? std::string("the administrator")
                            : "its owner " + AccountName(owner) + " or the administrator";
    step.what = std::move(what);
    step.command = std::move(command);
    return step;
}

// Folders every account may write, closed to accounts outside the class by whoever owns them.
std::vector<CommandStep> CloseSteps(const std::vector<OpenFolder>& folders) {
    std::vector<CommandStep> steps;
    for (const OpenFolder& folder : folders) {
        const bool self = folder.owner == ::geteuid() || ::geteuid() == 0;
        steps.push_back(OwnersStep(self, folder.owner, "close the folder to accounts outside the class",
                                   "chmod o-w " + ShellQuoted(folder.path)));
    }
    return steps;
}

}  // namespace

namespace {
// The words that lead the command a message ends with.
constexpr std::string_view kCommandLead = " with: ";
}  // namespace

size_t CommandStart(const std::string& line) {
    const size_t at = line.rfind(kCommandLead);
    return at == std::string::npos ? at : at + kCommandLead.size();
}

// The one place a command is put into words. What follows the command (a new login) is said
// before it, so that nothing stands after the command.
std::string SaidWayOut(const std::vector<WayOut>& ways) {
    if (ways.empty()) return "";
    bool oneActor = true, logInAgain = false;
    std::vector<std::string> whats, commands;
    for (const WayOut& way : ways) {
        oneActor = oneActor && way.actor == ways[0].actor;
        logInAgain = logInAgain || way.logInAgain;
        AddOnce(whats, way.what);
        AddOnce(commands, way.command);
    }
    // Several things in the way are taken away in one go, however each goes.
    const bool allRemoval = std::all_of(ways.begin(), ways.end(), [](const WayOut& w) { return w.removal; });
    if (allRemoval && whats.size() > 1) {
        const bool aside = std::any_of(ways.begin(), ways.end(),
                                       [](const WayOut& w) { return w.command.starts_with("mv "); });
        whats = {aside ? "remove them, moving a folder that holds something out of the way whole,"
                       : "remove them"};
    }
    std::string said = "; " + (oneActor ? ways[0].who : std::string("the administrator")) + " can ";
    for (size_t i = 0; i < whats.size(); ++i)
        said += (i == 0 ? "" : i + 1 == whats.size() ? " and " : ", ") + whats[i];
    if (logInAgain) said += ", after which this user logs in again,";
    said += kCommandLead;
    for (size_t i = 0; i < commands.size(); ++i) said += (i ? " && " : "") + commands[i];
    return said;
}

void WriteAdvice::Add(const WriteAdvice& other) {
    said = said || other.said;
    read = read || other.read;
    for (const RefusedEntry& entry : other.commandFor) AddOnce(commandFor, entry);
    for (const FoundEntry& entry : other.removeFor) AddOnce(removeFor, entry);
    for (const WayOut& way : other.waysOut) AddOnce(waysOut, way);
    for (const std::string& path : other.fullFor) AddOnce(fullFor, path);
    for (const OpenFolder& folder : other.closeFor) AddOnce(closeFor, folder);
}

std::string WriteAdvice::Command() const {
    std::vector<CommandStep> steps = WriteSteps(commandFor, read);
    for (CommandStep& step : RemoveSteps(removeFor)) steps.push_back(std::move(step));
    // A full disk: what takes the room in the folder, largest last, for the teacher to judge; every
    // entry of it, hidden ones too (a save's own copies are), which a shell's * would leave out.
    for (const std::string& folder : fullFor)
        steps.push_back({kSelf, "this user", "see what fills the folder",
                         "du -ah -d 1 " + ShellQuoted(folder) + " | sort -h", false});
    // A folder every account may write, closed to accounts outside the class, after what is removed.
    for (CommandStep& step : CloseSteps(closeFor)) steps.push_back(std::move(step));
    for (const WayOut& way : waysOut) steps.push_back(way);
    return SaidWayOut(steps);
}

void WriteAdvice::Remove(int folderFd, const std::string& name, const std::string& shown) {
    if (std::optional<FoundEntry> entry = FoundEntryAt(folderFd, name, shown)) AddOnce(removeFor, *entry);
}

std::optional<FoundEntry> FoundEntryAt(int folderFd, const std::string& name, const std::string& shown) {
    struct stat st {};
    if (folderFd < 0 || name.empty() || ::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    FoundEntry entry;
    entry.path = shown;
    entry.owner = st.st_uid;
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

std::string RemoveCommandAdvice(const std::vector<FoundEntry>& entries) {
    return SaidWayOut(RemoveSteps(entries));
}

std::string MoveAsideCommandAdvice(const std::string& path) {
    const std::optional<FoundEntry> entry = EntryAtPath(path);
    if (!entry) return "";
    return SaidWayOut({OwnersStep(entry->mayRemove, entry->owner, "move it out of the way",
                                  "mv -n " + ShellQuoted(path) + " " + ShellQuoted(path + ".moved"))});
}

}  // namespace tlx
