// The words of what the file layer found: each fact's cause and way out, and the telling of these
// words to the file layer, which builds no sentence of its own.
#include "messages/file_words.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <type_traits>
#include <variant>

#include "filesafety/accounts.h"
#include "filesafety/shell_quoted.h"
#include "filesafety/told_from_above.h"
#include "messages/lock_words.h"
#include "messages/read_words.h"
#include "messages/way_out.h"

namespace tlx {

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

std::string OwnerGroupMode(const EntryStatus& st) {
    std::string mode = "rwxrwxrwx";
    for (int bit = 0; bit < 9; ++bit)
        if (!(st.mode & (0400 >> bit))) mode[static_cast<size_t>(bit)] = '-';
    return "owner " + AccountName(st.owner) + ", group " + GroupName(st.group) + ", " + mode;
}

std::string AccessListStopText(const AccessListStop& stop, const std::string& what) {
    if (!stop.mask.empty())
        return "its access list's mask " + stop.mask + " does not let the entry " + stop.entry + " " + what;
    return "its access list's entry " + stop.entry + " does not let this user " + what;
}

namespace {

std::string Words(const FolderRefused& f) {
    if (f.err == ENOSPC || f.err == EDQUOT) {
        const std::string room = f.freeBytes ? SizeText(*f.freeBytes) + " free" : "no room that can be told";
        return "; the disk that holds the folder " + f.folder + " has " + room +
               (f.err == EDQUOT ? ", and this user's share of it is used up" : "") +
               ": make room there, or start the program with " + kProgramHomeVariable +
               " naming a folder on another disk";
    }
    // An entry of the folder's access list is the cause, and its owner's command the way out: the
    // class folder is not left for another.
    if (f.stop && f.held)
        return kFolderWriteAdvice + f.folder + " (" + OwnerGroupMode(*f.held) + ": " +
               AccessListStopText(*f.stop, "make files in it") + ")";
    if (!f.joinGroup.empty())
        return kFolderWriteAdvice + f.folder + ": this user is not in its group " + f.joinGroup;
    if (f.ownReadOnly) return kFolderWriteAdvice + f.folder + ": its owner, this user, may not write it";
    // A disk no one may write keeps the class's games readable only: they go with the teacher, but
    // not the hidden files beside them, which hold this folder's locks and unfinished saves.
    const std::string copyFirst =
        f.err == EROFS ? ", after copying this folder's games into it, not the hidden files beside them" : "";
    return kFolderWriteAdvice + f.folder +
           (f.programFolder && !f.fixed
                ? ": start the program with " + std::string(kProgramHomeVariable) +
                      " naming a folder this user may write" + copyFirst
                : ": the game's files must lie in a folder this user may write" + copyFirst);
}

// A file another account made in a folder two teachers share is told with its owner, group and
// mode and why they keep this user out, so that the teacher sees what to change (its permission
// bits may well look writable); a file reached through a link is named, as the link itself shows
// nothing of it.
std::string Words(const FileRefused& f) {
    std::string said = "; the file " + (f.linked ? f.file + " the link leads to " : "") +
                       (f.unreadable ? "may be neither read nor written by " : "is read-only for ") +
                       (f.forWhom == WriteBarredFor::kEveryone ? "everyone" : "this user");
    if (f.status) {
        const EntryStatus& st = *f.status;
        said += " (" + OwnerGroupMode(st) + ": " +
                (f.ownReadOnly          ? "its owner, this user, may not write it"
                 : f.stop               ? AccessListStopText(*f.stop, "write it")
                 : !(st.mode & 0222)    ? "no one may write it"
                 : !(st.mode & S_IWGRP) ? "its group may not write it"
                 : !st.thisUserInGroup  ? "this user is not in the group " + GroupName(st.group)
                                        : "it may not be written") +
                ")";
    }
    return said + kFileWriteAdvice;
}

std::string Words(const FolderNotMade& f) {
    const std::string setHome =
        std::string("; set ") + kProgramHomeVariable + " to a folder this user may write";
    if (!f.aboveRefuses) return setHome + ".";
    const std::string command = SaidWayOut(f.letIn);
    if (!command.empty()) return kFolderWriteAdvice + f.above + setHome + command;
    // No command of the owner's lets this user in: the administrator makes the folder itself,
    // this user's, and leaves the folder above as it is.
    return kFolderWriteAdvice + f.above + ", which is " + AccountName(f.aboveOwner) + "'s" + setHome +
           SaidWayOut({{WayOut::kAdministrator, "the administrator", "make the folder for this user",
                        "mkdir -p " + ShellQuoted(f.path) + " && chown " + AccountName(::geteuid()) + " " +
                            ShellQuoted(f.path)}});
}

std::string Words(const StandsInTheWay& f) {
    const FoundEntry& e = f.entry;
    WayOut way;
    way.actor = e.mayRemove ? WayOut::kSelf : static_cast<long long>(e.owner);
    way.who = e.mayRemove    ? std::string("this user")
              : e.owner == 0 ? std::string("the administrator")
                             : "its owner " + AccountName(e.owner) + " or the administrator";
    way.what = "move it out of the way";
    way.command = "mv -n " + ShellQuoted(e.path) + " " + ShellQuoted(e.path + ".moved");
    return SaidWayOut({way});
}

std::string Words(const OpenToEveryone& f) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%o", static_cast<unsigned>(f.mode));
    return "; it could be made there because the folder " + f.folder +
           " lets every account make files in it (mode " + mode + ")";
}

std::string Words(const OutsidersReport& f) {
    return ShownName(f.file) + " was made by " + AccountName(f.maker) +
           ", an account outside the class (neither the owner of the folder " + f.folder +
           " nor in its group " + GroupName(f.folderGroup) +
           "), and is not written into: that account could read the report and change it at any time" +
           (f.open ? Words(*f.open) : "");
}

std::string Words(const NameTakenDuringSave& f) {
    return f.file +
           " was not saved: while the save was under way, another account gave the name of the file it "
           "made beside it to another file" +
           (f.found.empty() ? "" : ": " + f.found + " stands there now");
}

std::string Words(const CopyHasNoPlace& f) {
    std::string named;
    for (size_t i = 0; i < f.found.size(); ++i) named += (i == 0 ? "" : " and ") + f.found[i];
    const bool several = f.found.size() > 1;
    return "the copy that a save in place keeps beside " + f.file + " has no place: " + named +
           (several ? " stand" : " stands") + " at its names, and this user may not replace " +
           (several ? "them" : "it");
}

std::string Words(const CutOffSave& f) {
    if (f.kind == CutOffSave::kNotFinished)
        return "a save of " + f.file + " that was cut off could not be finished (" + std::strerror(f.err) +
               "); " +
               (f.refused ? "until a copy of the program that may write the file finishes it, " : "") +
               "the file reads as " + f.copy + " holds it";
    const std::string what =
        f.kind == CutOffSave::kMissing
            ? f.file + " is missing since a save of it was cut off"
            : f.file + " was changed after a save of it was cut off and was kept as it is";
    if (!f.aside.empty()) return what + ": what that save held is kept in " + f.aside;
    return what + ": what that save held stays in " + f.copy + " (" + f.why + ")";
}

std::string Words(const UntrustedCopies& f) {
    if (f.count == 1)
        return f.found + " stands where a save in place keeps its copy of " + f.file +
               ", and is no copy this program made that it may trust: it was left as it is";
    const size_t n = f.count;
    return std::to_string(n) + " " + f.what + "s of " + AccountName(f.owner) + "'s (" +
           ShownName(f.first.at(0)) + ", " + ShownName(f.first.at(1)) +
           (n > 2 ? " and " + std::to_string(n - 2) + " more" : "") +
           ") stand where a save in place keeps its copies of " + f.file +
           ", and are no copies this program made that it may trust: they were left as they are";
}

std::string Words(const KeptAsideWord& f) {
    const std::string who = AccountName(f.colleague);
    return "the account " + who + " left word beside " + f.file +
           " that a save of it by this user was cut off and could not be finished over the file as it was, "
           "and that " +
           who + "'s start kept what that save held in " + f.kept;
}

std::string Words(const NotRead&) {
    return "the file could not be read";
}

}  // namespace

std::string SaidFact(const FileFact& fact) {
    return std::visit([](const auto& f) { return Words(f); }, fact);
}

}  // namespace tlx

// Tells the file layer its words when the process starts, before any file is saved. Every program
// that links this layer takes this file in (its CMakeLists.txt names this symbol to the linker).
extern "C" {
extern const bool tlx_file_layer_words_told;
const bool tlx_file_layer_words_told = (tlx::TellFileLayerWords(&tlx::SaidFact), true);
}
