// The commands a refusal ends with: the one that lets this user write files of a class folder
// (worked out from their owners, groups and modes and the groups the system's accounts give both
// users), the one that removes what stands in the way, and the one that closes a folder to others,
// joined into one command line, said by the one function that says a way out.
#include "messages/way_out.h"

#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "filesafety/accounts.h"
#include "filesafety/write_advice.h"
#include "filesafety/write_fix.h"
#include "messages/lock_words.h"

namespace tlx {

namespace {

using CommandStep = WayOut;
constexpr long long kSelf = WayOut::kSelf;
constexpr long long kAdministrator = WayOut::kAdministrator;

// The commands of a fix, each to be followed by the paths it is for, and whether it goes first (a
// change of group, before any change of mode). The group reads what it writes, and passes through
// and lists a folder as well as makes files in it: write alone leaves a folder the group cannot
// enter. A folder this user cannot enter hides its files, which its owner's mask most likely shut
// to the group as well: its owner opens the folder and all it holds in one go.
std::vector<std::pair<std::string, bool>> FixCommands(const WriteFix& fix) {
    if (!fix.aclGrant.empty()) return {{"setfacl -m " + fix.aclGrant, false}};
    using Mode = WriteFix::Mode;
    const bool shut = fix.mode == Mode::kShutFolder;
    std::vector<std::pair<std::string, bool>> commands;
    if (!fix.group.empty()) commands.push_back({(shut ? "chgrp -R " : "chgrp ") + fix.group, true});
    if (fix.mode == Mode::kFile) commands.push_back({"chmod g+rw", false});
    if (fix.mode == Mode::kFolder) commands.push_back({"chmod g+rwxs", false});
    if (shut) {
        commands.push_back({"chmod -R g+rwX", false});
        commands.push_back({"chmod g+s", false});
    }
    return commands;
}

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
        for (const auto& [command, first] : FixCommands(*fix)) {
            auto it = std::find_if(owner->commands.begin(), owner->commands.end(),
                                   [&](const auto& c) { return c.first == command; });
            if (it == owner->commands.end())
                // A change of group goes before any change of mode.
                it = owner->commands.insert(first ? owner->commands.begin() : owner->commands.end(),
                                            {command, {}});
            it->second.push_back(ShellQuoted(path));
        }
        if (!fix->folderSetGid.empty())
            AddOnce(folderCommands,
                    std::make_pair(fix->folderOwner, "chmod g+s " + ShellQuoted(fix->folderSetGid)));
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

// The words that lead the command a message ends with.
constexpr std::string_view kCommandLead = " with: ";

}  // namespace

// The one place a command is put into words. What follows the command (a new login) is said
// before it, so that nothing stands after the command.
std::string SaidWayOut(const std::vector<WayOut>& told, std::string* command) {
    if (command) command->clear();
    if (told.empty()) return "";
    std::vector<WayOut> ways;
    for (const WayOut& way : told) ways.push_back(Worded(way));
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
    std::string line;
    for (size_t i = 0; i < commands.size(); ++i) line += (i ? " && " : "") + commands[i];
    if (command) *command = line;
    return said + std::string(kCommandLead) + line;
}

std::string SaidWayOut(const WriteAdvice& advice, std::string* command) {
    std::vector<CommandStep> steps = WriteSteps(advice.commandFor, advice.read);
    for (CommandStep& step : RemoveSteps(advice.removeFor)) steps.push_back(std::move(step));
    // A full disk: what takes the room in the folder, largest last, for the teacher to judge; every
    // entry of it, hidden ones too (a save's own copies are), which a shell's * would leave out.
    for (const std::string& folder : advice.fullFor)
        steps.push_back({kSelf, "this user", "see what fills the folder",
                         "du -ah -d 1 " + ShellQuoted(folder) + " | sort -h", false});
    // A folder every account may write, closed to accounts outside the class, after what is removed.
    for (CommandStep& step : CloseSteps(advice.closeFor)) steps.push_back(std::move(step));
    // This user's own folders and files made read-only are given their owner's write bit back, in
    // one command.
    if (!advice.ownReadOnlyFor.empty()) {
        std::string paths;
        for (const std::string& path : advice.ownReadOnlyFor) paths += " " + ShellQuoted(path);
        const bool several = advice.ownReadOnlyFor.size() > 1;
        steps.push_back({kSelf, "this user", several ? "make them writable again" : "make it writable again",
                         "chmod u+w" + paths, false});
    }
    for (const WayOut& way : advice.waysOut) steps.push_back(way);
    return SaidWayOut(steps, command);
}

std::string RemoveCommandAdvice(const std::vector<FoundEntry>& entries) {
    return SaidWayOut(RemoveSteps(entries));
}

}  // namespace tlx
