// What a refusal to write a game file found that calls for a command: the files and folders whose
// owner, group or mode keep this user out, what stands in the way, a folder every account may write.
// It travels beside the refusal as data (WriteAdvice): whether the refusal says already what to do,
// so that no more general advice is put after it, and which files and folders the command is for,
// so that whoever tells the refusal says the command once, last (SaidWayOut, messages/way_out.h).
#pragma once

#include <sys/types.h>

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "filesafety/shell_quoted.h"
#include "filesafety/write_fix.h"

namespace tlx {

struct GameFileSpot;

// Something found beside game files that stands in the way, as it stood in its folder when the
// refusal was made: the command that removes it is formed from these facts, never from what stands
// at its path when the command is said. path is only the command's words.
struct FoundEntry {
    std::string path;
    uid_t owner = 0;
    bool folder = false;       // a folder, not a file, link or pipe
    bool emptyFolder = false;  // a folder that holds nothing
    bool mayRemove = false;    // this user may remove it from its folder
    // Which entry it was (0 where not known): one put at its name since is another's, not this,
    // though it may be given the same inode; its kind (the S_IFMT bits) and when it last changed
    // tell them apart.
    dev_t dev = 0;
    ino_t ino = 0;
    mode_t kind = 0;
    struct timespec changed {};
    bool operator==(const FoundEntry& other) const { return path == other.path; }
};
// The entry of that name in the folder open at folderFd, looked at there without following a link;
// shown is its path, only the words. None where nothing stands there.
std::optional<FoundEntry> FoundEntryAt(int folderFd, const std::string& name, const std::string& shown);

// A file or folder whose owner, group or mode keep this user out, as it stood when the refusal was
// made: its path, only the command's words, and what would let this user write it (none where no
// command would help), asked of it through the folder held.
struct RefusedEntry {
    std::string path;
    std::optional<WriteFix> fix;
    bool operator==(const RefusedEntry& other) const { return path == other.path; }
};

// A folder every account may write, as it stood when the refusal was made: its path (the words) and
// its owner, who closes it.
struct OpenFolder {
    std::string path;
    uid_t owner = 0;
    bool operator==(const OpenFolder& other) const { return path == other.path; }
};

// One way out of a refusal that a command takes: who may run it (WayOut::kSelf, kAdministrator or
// the account that owns what it changes), in words ("its owner <who> or the administrator"), what it
// does ("let this user write it"), and the command line itself (one && chain). Where the file layer
// makes it, it leaves who and what empty and names what the command does (does): the layer above
// says them.
struct WayOut {
    static constexpr long long kSelf = -1;
    static constexpr long long kAdministrator = 0;
    enum class Does {
        kSaid,               // who and what are said already
        kEndProcess,         // ends the one process that holds a lock
        kEndProcesses,       // ends every process that holds a lock
        kContinueProcess,    // continues the one stopped copy that holds a lock
        kContinueProcesses,  // continues every stopped copy that holds a lock
        kShowLockFileUsers   // shows the processes that have a lock file open
    };
    long long actor = kAdministrator;
    std::string who;
    std::string what;
    std::string command;
    bool logInAgain = false;  // a new group counts from this user's next login on
    bool removal = false;     // it takes away what stands in the way
    Does does = Does::kSaid;
    // For the way out of a held lock: the lock file (its device and inode) and the processes the
    // command ends, each by its id and its start time, which tells it from a later process given
    // the same id; kill is the command without their ids ("kill", "kill -KILL"). Where none is
    // named (a holder this user cannot see) the lock being let go ends the need of the command.
    struct HeldLock {
        dev_t dev = 0;
        ino_t ino = 0;
        std::vector<std::pair<pid_t, std::string>> holders;
        std::string kill;
        bool continues = false;  // it continues stopped holders: needed while they are stopped
    };
    std::optional<HeldLock> heldLock = std::nullopt;
    bool operator==(const WayOut& other) const { return command == other.command && actor == other.actor; }
};

// What a refusal says to do beyond its text: whether the text says already what to do, and the
// files and folders whose owner, group or mode keep this user out, in the order met. The command
// that lets this user write them is no part of any refusal's text: whoever tells the refusal puts
// it after every other note of the message, where it can be copied (SaidWayOut), and joins it with
// the commands of the other refusals the message tells.
// Its lists hold the words of the command (paths, which the teacher's shell will follow as given)
// beside the facts it is formed from, taken where the refusal was made, through the folder it held:
// nothing is looked up by those paths when the command is said. Only the question whether a command
// is still needed, asked again when its line is shown again (StillNeeded, advice_now.h), walks them
// again, a folder at a time through descriptors, as a game file's place is walked: what it finds
// there only takes a command away or forms it anew, never leads a write.
struct WriteAdvice {
    bool said = false;
    // Whether a read was refused too: the command then lets this user read and write them.
    bool read = false;
    std::vector<RefusedEntry> commandFor;
    // Files found beside game files that stand in the way and are to be removed.
    std::vector<FoundEntry> removeFor;
    // Ways out that are commands of their own (a line a colleague wrote taken out of a file, the
    // processes that hold a lock ended), joined with the rest into the one command said last.
    std::vector<WayOut> waysOut;
    // Folders on a disk with no room left: the command shows what fills them.
    std::vector<std::string> fullFor;
    // This user's own folders and files whose owner's write bit is off: the command gives it back.
    std::vector<std::string> ownReadOnlyFor;
    // Folders every account may write, to be closed to accounts outside the class by their owners.
    std::vector<OpenFolder> closeFor;

    // Takes in what another refusal of the same message says to do.
    void Add(const WriteAdvice& other);
    // Learns of the entry of that name in the folder open at folderFd (that folder itself where name
    // is empty), which this user may not write; shown is its path, the words. A game file brings the
    // game files beside it that its owner keeps from this user too, so that the owner is asked once
    // for all of them.
    void LearnUnwritable(int folderFd, const std::string& name, const std::string& shown);
    // Learns of the entry of that name in the folder open at folderFd, as it stands there now, to be
    // removed; shown is its path, the words. Nothing where nothing stands there.
    void LearnInTheWay(int folderFd, const std::string& name, const std::string& shown);
};

// An outsider's file at the entry name of the folder open at folderFd (whose path is dir; shown is
// the file's path, the words): learns in *advice (where given) to remove it and, where the folder lets
// every account make files in it, to close the folder to accounts outside the class; returns what
// says so (OpenToEveryone said), empty where the folder does not.
std::string OutsidersFileWayOut(int folderFd, const std::string& dir, const std::string& name,
                                const std::string& shown, WriteAdvice* advice);

// What to do when the system refused (with err) to make or replace a file in a folder and this user
// may not write in that folder (a class folder of another user, a read-only share), or the disk has
// no room left (ENOSPC, EDQUOT): FolderRefused said (file_facts.h). Empty for any other failure, or
// when the folder may be written. The system's own reason goes first, this after it. advice, when
// given, learns that the text says what to do, and of the folder, which a command may let this user
// write (not on a read-only disk), or whose disk is full. The folder is the one open at folderFd (a
// game file's spot holds it), looked at there; shown is its path, only the words.
std::string FolderWriteAdvice(int err, int folderFd, const std::string& shown, WriteAdvice* advice = nullptr);

// What follows "could not be created (<reason>)" when the folder at path cannot be made (the system
// refused with err; the program folder, named by its path, no game file's place): FolderNotMade said.
std::string MakeFolderAdvice(int err, const std::string& path);

// Whom a file's permissions keep from writing it: this user, or everyone (no write bit is set, which
// holds for root too).
enum class WriteBarredFor { kThisUser, kEveryone };
// What to do about a file that forWhom may not write in a folder that may be written: FileRefused
// said, the file being the one at spot (this user's link within its folder followed), looked at in
// the spot's folder; none named where spot is null. advice, when given, learns that the text says
// what to do, and of a colleague's file, which a command may let this user write.
std::string FileWriteAdvice(WriteBarredFor forWhom, const GameFileSpot* spot = nullptr,
                            WriteAdvice* advice = nullptr);

// What would let this user write files, for a run that knows which of its files were not written
// but not why each was refused (the reports of a print, written as the printer finishes them): each
// of them that this user may not write and each folder of theirs this user may not write in; and, to
// be removed, what stands at their names that no save writes through (UnfollowedLink, file_read.h).
WriteAdvice RefusedFilesAdvice(const std::vector<std::string>& files);

}  // namespace tlx
