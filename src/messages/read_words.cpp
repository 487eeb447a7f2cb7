// The words of what a read, or a save's look at a game file's name, found there; of a file found
// beside a game file; of the program folder that cannot be used; of the accounts that may write a file.
#include "messages/read_words.h"

#include <cstring>
#include <vector>

#include "filesafety/accounts.h"
#include "filesafety/told_from_above.h"
#include "messages/file_words.h"

namespace tlx {

// Without a look at the entry, only its shown name is said; with one, the owner and what kind of
// entry it is follow in brackets: a link is told with its target ("<name> (owner <account>, a link
// to <target>)"), a plain file with its owner alone ("<name> (owner <account>)").
std::string Words(const FoundFile& f) {
    if (!f.looked) return ShownName(f.shown);
    std::string what;
    switch (f.kind) {
        case FoundFile::kFile:
            break;
        case FoundFile::kLink:
            what = ", a link to " + ShownName(f.linkTarget);
            break;
        case FoundFile::kPipe:
            what = ", a named pipe";
            break;
        case FoundFile::kFolder:
            what = ", a folder";
            break;
        case FoundFile::kSocket:
            what = ", a socket";
            break;
        case FoundFile::kDevice:
            what = ", a device";
            break;
    }
    return ShownName(f.shown) + " (owner " + AccountName(f.owner) + what + ")";
}

std::string Words(const MissingLinkTarget& f) {
    return f.path + " is a link to " + ShownName(f.target) + ", which is missing";
}

// Where the link is the file itself, its path alone leads; where a folder on the way is the link,
// both are named, with a trailing comma that closes the clause: "<link>, on the way to <path>, is
// a link that ...".
std::string Words(const ColleaguesLinkNotFollowed& f) {
    return (f.link == f.path ? f.path : f.link + ", on the way to " + f.path + ",") + " is a link that " +
           AccountName(f.owner) + " made, to " + ShownName(f.target) +
           ": another account's link is not followed, and nothing was read or written through it";
}

// The found entry's own words (name, owner and kind) lead, so the teacher sees what stands at the
// name and whose it is.
std::string Words(const NoFileAtName& f) {
    return Words(f.found) +
           " stands where the file should be, and is no file: nothing was read from it or written to it";
}

// kSystem leaves the switch and is said by the system's error text below; each other kind returns
// its own words. kTooLarge gives both numbers, e.g. "the file is too large, 9000000 bytes where a
// game file holds at most <limit>".
std::string Words(const ReadFailure& f) {
    switch (f.kind) {
        case ReadFailure::kSystem:
            break;
        case ReadFailure::kNotRegular:
            return "not a regular file";
        case ReadFailure::kNeverSettled:
            return "it changed all through a second of reads, as a program that takes no lock of it writes "
                   "it, "
                   "and a copy taken meanwhile may be torn: it was not read; it can be once that program has "
                   "finished";
        case ReadFailure::kTooLarge:
            return "the file is too large, " + std::to_string(f.size) +
                   " bytes where a game file holds at most " + std::to_string(f.limit) +
                   ": restore it from a backup, as the README's \"Backing up and restoring games\" says";
    }
    // Reached for kSystem, and for any kind the switch does not name, from the error number f.err.
    return std::strerror(f.err);
}

std::string Words(const FileNotRead& f) {
    return f.what + " " + f.path + " cannot be read (" + Words(f.why) + ")";
}

std::string Words(const LinkOutsideFolder& f) {
    return f.path + " is a link to " + ShownName(f.target) + ", outside the folder " + f.folder +
           ", and is not replaced" + kLinkAdvice;
}

std::string Words(const FolderAtFileName&) {
    return "a folder of that name stands where the file should be: that folder must be moved out of the way";
}

std::string Words(const HeldFolderMoved& f) {
    return f.path + " is no longer the file this program read; the folder " + f.folder +
           " was moved, or another folder put in its place, since the program read it. Nothing was written "
           "there; start the program again to work in the folder that stands there now";
}

// setHome is the way out shared by both kinds the teacher can act on; kNotMade leaves the switch
// and is said after it with the system's reason and the fact of what kept the folder from being
// made.
std::string Words(const ProgramFolderUnusable& f) {
    const std::string setHome =
        std::string("set ") + kProgramHomeVariable + " to a folder this user may write";
    switch (f.kind) {
        case ProgramFolderUnusable::kColleaguesLink:
            return "The program folder " + f.folder + " is not used: the way to it leads through " +
                   AccountName(f.link.owner) + "'s link " + ShownName(f.link.path) + " (to " +
                   ShownName(f.link.target) +
                   "), and another account's link is not followed, so nothing is read, written or made "
                   "there; " +
                   setHome + ", named without that link";
        case ProgramFolderUnusable::kInTheWay: {
            // Either way out is the teacher's: another folder, or what stands there moved aside, the
            // command last.
            const std::string what = f.linkInTheWay ? "link" : "file";
            // Where inTheWay is the program folder itself, its own name is taken; else an entry
            // above it stands where a folder should be and is named. The entry's fact, when the
            // check gave one, is appended last.
            return "The program folder " + f.folder + " cannot be made: " +
                   (f.inTheWay == f.folder
                        ? "a " + what + " of that name stands where the folder should be"
                        : "a " + what + ", " + f.inTheWay + ", stands where a folder above it should be") +
                   "; " + setHome + ", or move the " + what + " out of the way and start the program again" +
                   (f.entry ? SaidFact(StandsInTheWay{*f.entry}) : "");
        }
        case ProgramFolderUnusable::kNotMade:
            break;
    }
    return "The program folder " + f.folder + " could not be created (" + std::strerror(f.err) + ")" +
           SaidFact(f.notMade);
}

// The owner always leads; the others follow as one list joined in plain English, and where there
// are none, only "owner <account>" is returned, with no "may write it".
std::string WritersText(const FileWriters& writers) {
    std::vector<std::string> who;
    for (const uid_t uid : writers.users) {
        // A member of a group named below is told by that group.
        bool inGroup = false;
        // The owner is never folded into a group, so an owner found among the users is named on
        // its own, while another user in a listed group is left out.
        for (const gid_t g : writers.groups) inGroup = inGroup || (uid != writers.owner && MemberOf(uid, g));
        if (!inGroup) who.push_back(AccountName(uid));
    }
    for (const gid_t g : writers.groups) who.push_back("the group " + GroupName(g));
    if (writers.everyone) who.push_back("every account");
    std::string text = "owner " + AccountName(writers.owner);
    if (who.empty()) return text;
    text += "; ";
    // The first item takes no separator, the last " and ", the rest ", ": {B, the group class,
    // every account} gives "B, the group class and every account".
    for (size_t i = 0; i < who.size(); ++i)
        text += (i == 0 ? "" : i + 1 == who.size() ? " and " : ", ") + who[i];
    return text + " may write it";
}

}  // namespace tlx
