// What a refusal to write a game file tells the teacher to do: about the folder, about the file's
// own permissions, and the one command that lets this user write where owner, group or mode stop
// it. The advice travels beside the refusal's text as data (WriteAdvice): whether the text says
// already what to do, so that no more general advice is put after it, and which files and folders
// the command is for, so that whoever tells the refusal says the command once, last.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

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
// does ("end them all"), and the command line itself (one && chain).
struct WayOut {
    static constexpr long long kSelf = -1;
    static constexpr long long kAdministrator = 0;
    long long actor = kAdministrator;
    std::string who;
    std::string what;
    std::string command;
    bool logInAgain = false;  // a new group counts from this user's next login on
    bool removal = false;     // it takes away what stands in the way
    bool operator==(const WayOut& other) const { return command == other.command && actor == other.actor; }
};

// The ways out joined into the one clause a message ends with: "; <who> can <what> and <what> with:
// <command> && <command>", the command last with nothing after it. Ways for different people are one
// line for the administrator, who may run them all. Empty for none. Every message that gives a
// command says it through this function, and nothing is put after what it says.
std::string SaidWayOut(const std::vector<WayOut>& ways);
// Where the command of a line that SaidWayOut ended begins: just after the words that lead it, the
// last of them; npos for a line that gives no command. For whoever shows or copies such a line.
size_t CommandStart(const std::string& line);

inline constexpr const char* kFolderWriteAdvice = "; this user may not write in the folder ";
inline constexpr const char* kFileWriteAdvice = ": its permissions must let this user write it";
inline constexpr const char* kLinkAdvice = "; to save, move that file into the folder in place of the link";

// What a refusal says to do beyond its text: whether the text says already what to do, and the
// files and folders whose owner, group or mode keep this user out, in the order met. The command
// that lets this user write them (what Command forms of commandFor) is no part of any refusal's
// text: whoever tells the refusal puts it after every other note of the message, where it can be
// copied, and joins it with the commands of the other refusals the message tells.
// Its lists hold the words of the command (paths, which the teacher's shell will follow as given)
// beside the facts it is formed from, taken where the refusal was made, through the folder it held:
// nothing is looked up by those paths when the command is said.
struct WriteAdvice {
    bool said = false;
    // Whether a read was refused too: the command then lets this user read and write them.
    bool read = false;
    std::vector<RefusedEntry> commandFor;
    // Files found beside game files that stand in the way and are to be removed (RemoveCommandAdvice).
    std::vector<FoundEntry> removeFor;
    // Ways out that are commands of their own (a line a colleague wrote taken out of a file, the
    // processes that hold a lock ended), joined with the rest into the one command said last.
    std::vector<WayOut> waysOut;
    // Folders on a disk with no room left: the command shows what fills them.
    std::vector<std::string> fullFor;
    // Folders every account may write, to be closed to accounts outside the class: "; this user can
    // close it to accounts outside the class with: chmod o-w 'd'" where this user owns it, else "; its
    // owner <who> or the administrator can ..." ("the administrator" alone for root's).
    std::vector<OpenFolder> closeFor;

    // Takes in what another refusal of the same message says to do.
    void Add(const WriteAdvice& other);
    // Learns of the entry of that name in the folder open at folderFd (that folder itself where name
    // is empty), which this user may not write; shown is its path, the words. A game file brings the
    // game files beside it that its owner keeps from this user too, so that the owner is asked once
    // for all of them.
    void Write(int folderFd, const std::string& name, const std::string& shown);
    // Learns of the entry of that name in the folder open at folderFd, as it stands there now, to be
    // removed; shown is its path, the words. Nothing where nothing stands there.
    void Remove(int folderFd, const std::string& name, const std::string& shown);
    // What would let this user write commandFor, remove removeFor, see what fills fullFor, close
    // closeFor and take waysOut, as one command line (SaidWayOut). Empty when none says anything.
    std::string Command() const;
};

// An outsider's file at the entry name of the folder open at folderFd (whose path is dir; shown is
// the file's path, the words): learns in *advice (where given) to remove it and, where the folder lets
// every account make files in it, to close the folder to accounts outside the class; returns what
// says so, "; it could be made there because the folder <dir> lets every account make files in it
// (mode <mode>)", empty where the folder does not.
std::string OutsidersFileWayOut(int folderFd, const std::string& dir, const std::string& name,
                                const std::string& shown, WriteAdvice* advice);

// What to do when the system refused (with err) to make or replace a file in folder and this user
// may not write in that folder (a class folder of another user, a read-only share):
// "; this user may not write in the folder <folder>: ...": where only the administrator can let
// this user in, by the folder's group, "this user is not in its group <group>"; where a command lets
// this user write it, that the game's files must lie in a folder this user may write; else, for the
// program folder, to start the program with TELLERIX_HOME naming a folder this user may write.
// For a disk with no room left (ENOSPC, EDQUOT): "; the disk that holds the folder <folder> has
// <n> free", and advice learns of the folder, whose command shows what fills it.
// Empty for any other failure, or when the folder may be
// written. The system's own reason goes first, this after it. advice, when given, learns that the
// text says what to do, and of the folder, which a command may let this user write (not on a
// read-only disk). The folder is the one open at folderFd (a game file's spot holds it), looked at
// there; shown is its path, only the words.
std::string FolderWriteAdvice(int err, int folderFd, const std::string& shown, WriteAdvice* advice = nullptr);

// What follows "could not be created (<reason>)" when the folder at path cannot be made (the system
// refused with err; the program folder, named by its path, no game file's place): where the nearest folder
// above it that stands keeps this user out, that folder, then to set TELLERIX_HOME to a folder this user may
// write, and last the command that lets this user in: the owner's (as Command forms it) where one would, else
// the administrator's mkdir and chown of the folder itself. Otherwise only "; set TELLERIX_HOME to a folder
// this user may write."
std::string MakeFolderAdvice(int err, const std::string& path);

// What to do about a file this user may not write in a folder that may be written:
// "; the file [<file> the link leads to ]is read-only for <forWhom>[ (owner, group, mode: why)]"
// and kFileWriteAdvice, the file being the one at spot (this user's link within its folder followed),
// looked at in the spot's folder; none named where spot is null. advice, when given, learns that the
// text says what to do, and of a colleague's file, which a command may let this user write.
std::string FileWriteAdvice(const std::string& forWhom, const GameFileSpot* spot = nullptr,
                            WriteAdvice* advice = nullptr);

// What the command that WriteAdvice::Command forms of commandFor says: for each file or folder this
// user may not write because of its owner, group or mode, "; <who> can let this user write it with:
// <command>", one line for a shell however many they are (chmod g+rw for a file, g+rwxs for a folder:
// the group reads what it writes and enters the folders it writes in; chgrp to the group this user
// shares with the owner; a folder this user cannot enter at all is opened with everything in it,
// chgrp -R, chmod -R g+rwX, then chmod g+s); each owner's commands, each over every path it needs,
// "; their owner <who> or the administrator can let this user write them with: chgrp <group> 'f1'
// 'f2' && chmod g+w 'f1' 'f3'", an owner after another; for a file whose folder would give its new
// files another group (no set-group-ID bit), "; <the folder's owner or the administrator> can keep the
// folder's new files in that group with: chmod g+s <folder>", each folder's once; for root's, only
// the administrator's usermod, and only where its group (not root's) may write it: "the administrator
// can let this user write it with: usermod -a -G ...". Nothing where no such command would help (a
// read-only disk, this user's own file, an owner the system does not know). With read (the refusal
// was of a read), the command lets this user "read and write" them.

// Why the file at spot, which what names ("The settings file"), cannot be read, said whole:
// "<what> <path> cannot be read (<reason>)", and where the reason is a permission, whose file or
// folder it is and what keeps this user out: "(Permission denied: owner <who>, group <g>, rw-------:
// its group may not read it)", or for a folder on the way that this user may not enter, "(Permission
// denied: this user may not enter the folder <d>: owner ..., rwx------: its group may not enter it)".
// advice, when given, learns of that file or folder, for the command that lets this user read it.
// Empty when the file can be read or is missing. The spot is looked at as a read looks at it; its
// path is walked again only for the words that say what keeps this user out.
std::string ReadRefusal(const std::string& what, const GameFileSpot& spot, WriteAdvice* advice = nullptr);

// The command that removes files found beside game files (a planted copy, a lock file that is no
// lock file), one line for a shell for each who may run it: "; this user can remove it with: rm
// 'f'" where this user may, else "; its owner <who> or the administrator can remove it with: rm
// 'f'" ("their owner", "them" for several); "the administrator" alone for root's; "rmdir" for
// empty folders, on a line of their own, and for a folder that holds something "can move it out of
// the way, with what it holds, with: mv -n 'f' 'f.moved'". Empty for none. Formed from the facts the
// entries carry: nothing is looked at by their paths.
std::string RemoveCommandAdvice(const std::vector<FoundEntry>& entries);

// For a file that stands where a folder should be (the program folder's place): "; <who> can move
// it out of the way with: mv -n 'f' 'f.moved'", who being this user where the folder it lies in lets
// them, else its owner or the administrator. Empty where nothing stands at path. The program folder's
// place, named by its path: no game file's.
std::string MoveAsideCommandAdvice(const std::string& path);

// What would let this user write files, for a run that knows which of its files were not written
// but not why each was refused (the reports of a print, written as the printer finishes them): each
// of them that this user may not write and each folder of theirs this user may not write in; and, to
// be removed, what stands at their names that no save writes through (UnfollowedLink, file_read.h).
WriteAdvice RefusedFilesAdvice(const std::vector<std::string>& files);

// path quoted for a shell: in single quotes where it holds anything but letters, digits and
// "/._-+,:@%"; a byte that is not UTF-8 is made by printf ('caf'"$(printf '\351')"''), so that a
// command copied from a message names the file itself.
std::string ShellQuoted(const std::string& path);

}  // namespace tlx
