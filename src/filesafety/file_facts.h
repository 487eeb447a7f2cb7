// What the file layer found when it refused something or has something to tell, as values: the file
// or folder, whose it is, its mode, the access-list entry that stops this user, the free room. The
// layer above puts them into words (TellFileLayerWords); nothing here is a sentence.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "filesafety/class_folder.h"
#include "filesafety/file_io.h"
#include "filesafety/lock_holders.h"
#include "filesafety/read_facts.h"
#include "filesafety/write_advice.h"

namespace tlx {

// What stood at an entry when it was looked at (through the folder held, no link followed).
struct EntryStatus {
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;
    bool thisUserInGroup = false;  // this user is in its group
};
EntryStatus StatusOf(const struct stat& st);

// This user may not make or replace a file in folder (the system said err): a folder of another
// user, a read-only disk, or a disk with no room left.
struct FolderRefused {
    int err = 0;
    std::string folder;  // its path, the words
    // A full disk (ENOSPC, EDQUOT): the room left, where it could be told.
    std::optional<unsigned long long> freeBytes;
    bool programFolder = false;          // the folder held is the program folder
    bool fixed = false;                  // a command of the owner's or the administrator's lets this user in
    std::string joinGroup;               // only the administrator can let this user in, by this group
    bool ownReadOnly = false;            // this user's own folder, its owner's write bit taken off
    std::optional<EntryStatus> held;     // the folder's owner, group and mode, where an entry stops
    std::optional<AccessListStop> stop;  // the entry of its access list that stops this user
};

// A file in a folder that may be written, which forWhom may not write.
struct FileRefused {
    WriteBarredFor forWhom = WriteBarredFor::kThisUser;
    std::string file;     // the file, where known: the words
    bool linked = false;  // reached through this user's link, which shows nothing of it
    bool unreadable = false;
    bool ownReadOnly = false;            // this user's own file, its owner's write bit taken off
    std::optional<EntryStatus> status;   // another account's file: its owner, group and mode
    std::optional<AccessListStop> stop;  // the entry of its access list that stops this user
};

// The program folder could not be made at path: the nearest folder above it that stands (above),
// where it keeps this user out, with its owner and the command that lets this user in (letIn).
struct FolderNotMade {
    std::string path;
    bool aboveRefuses = false;
    std::string above;
    uid_t aboveOwner = 0;
    WriteAdvice letIn;
};

// Something stands where a folder should be: the command moves it aside.
struct StandsInTheWay {
    FoundEntry entry;
};

// A folder every account may make files in (its mode), where an outsider's file was found.
struct OpenToEveryone {
    std::string folder;
    mode_t mode = 0;
};

// A report's file made by an account outside the class of its folder, not written into.
struct OutsidersReport {
    std::string file;
    uid_t maker = 0;
    std::string folder;
    gid_t folderGroup = 0;
    std::optional<OpenToEveryone> open;
};

// While a save was under way another account gave the name of its made file to another file
// (found: how what stands there now is named, empty where nothing does).
struct NameTakenDuringSave {
    std::string file;
    std::string found;
};

// The copy a save in place keeps has no place: found names what stands at its names.
struct CopyHasNoPlace {
    std::string file;
    std::vector<std::string> found;
};

// A save cut off, and what finishing it found.
struct CutOffSave {
    enum Kind {
        kMissing,      // the file is missing since
        kChanged,      // the file was changed since and kept as it is
        kNotFinished,  // the save could not be finished (err): the file reads as copy holds it
    };
    Kind kind = kMissing;
    std::string file;
    std::string aside;  // kMissing, kChanged: where what the save held is kept, or
    std::string copy;   // the copy that still holds it (why it could not be kept aside: why)
    std::string why;
    int err = 0;
    bool refused = false;  // kNotFinished: this user may not write the file
};

// Entries at the names of a file's copies that are no copies to trust: found names one alone;
// several of one kind (what: "file", "link") and owner are counted, the first two named.
struct UntrustedCopies {
    std::string file;
    std::string found;
    size_t count = 1;
    std::string what;
    uid_t owner = 0;
    std::vector<std::string> first;
};

// A colleague's word, left beside file, that this user's cut-off save of it was kept in kept.
struct KeptAsideWord {
    uid_t colleague = 0;
    std::string file;
    std::string kept;
};

// A file that stands but could not be read for a write in place, the system giving no reason.
struct NotRead {};

// The program folder cannot be used: another account's link on the way to it (not followed), a
// file or link where it or a folder above it should be (inTheWay, the entry as found there), or the
// system refused to make it (err; what stopped it, notMade).
struct ProgramFolderUnusable {
    enum Kind { kColleaguesLink, kInTheWay, kNotMade };
    Kind kind = kNotMade;
    std::string folder;
    ColleaguesLink link;
    std::string inTheWay;
    bool linkInTheWay = false;
    std::optional<FoundEntry> entry;
    int err = 0;
    FolderNotMade notMade;
};
// What stopped the program folder at path being made, the system having refused with err.
FolderNotMade FolderNotMadeAt(int err, const std::string& path);

// --- The lock of a game file (FileLock, file_lock.h) ---

// What FolderWriteAdvice says, as the fact it says: none where it says nothing (another failure,
// or a folder this user may write). advice, when given, learns as FolderWriteAdvice's does.
std::optional<FolderRefused> FolderRefusedFound(int err, int folderFd, const std::string& shown,
                                                WriteAdvice* advice = nullptr);

// A game file's lock file made by an account outside the class (ShownOutsideTheClass): not used,
// since an account that holds it could stop every save.
struct OutsidersLock {
    std::string lockFile;  // its path, the words
    uid_t maker = 0;
    std::string file;  // the game file, the words; empty where it is not made yet (its folder is named)
    gid_t group = 0;   // the group of the file, or of its folder
    std::optional<OpenToEveryone> open;  // the folder lets every account make files in it
};

// What kept a save from the lock of its game file.
struct LockRefusal {
    enum Kind {
        kNone,
        kHeld,           // other processes held it past the wait: holders
        kOutsidersFile,  // made by an account outside the class (ShownOutsideTheClass): not used
        kNoLockFile,     // no regular file this program made stands at its name (a link, a pipe)
        kFolder,         // a folder stands at its name
        kNotOpened,      // this user may not open the lock file: error
        kNotMade,        // it could not be made: error
        kNotLocked,      // flock failed for another reason than a holder: error
        kFolderMoved,    // the folder was put in the place of the program folder
    };
    Kind kind = kNone;
    std::string lockFile;  // its path, only words
    uid_t owner = 0;       // who made what stands at its name (kOutsidersFile, kNoLockFile, kNotOpened)
    bool held = false;     // a process holds the lock (kHeld; kOutsidersFile where it is held too)
    // kHeld: who holds it (none seen: one this user cannot see), this process among them where one of
    // its other tasks holds it, each with whether a plain kill would leave it holding the lock.
    std::vector<LockHolder> holders;
    std::string file;       // kHeld: the game file, the words
    long long seconds = 0;  // kHeld: how long the save waited, in whole seconds rounded up
    int error = 0;          // the system's reason (kNotOpened, kNotMade, kNotLocked)
    FoundFile found;        // kNoLockFile, kNotOpened: what stands at its name
    // kNotOpened, kNotMade: the folder this user may not write in, or whose disk is full.
    std::optional<FolderRefused> folder;
    std::optional<OutsidersLock> outsider;  // kOutsidersFile
    std::string moved;  // kFolderMoved: the program folder's refusal, as MovedFolderRefusal tells it
};

using FileFact =
    std::variant<FolderRefused, FileRefused, FolderNotMade, StandsInTheWay, OpenToEveryone, OutsidersReport,
                 NameTakenDuringSave, CopyHasNoPlace, CutOffSave, UntrustedCopies, KeptAsideWord, NotRead,
                 // What a read or a look at a game file's name found (read_facts.h), and the
                 // program folder's refusal.
                 FoundFile, MissingLinkTarget, ColleaguesLinkNotFollowed, NoFileAtName, ReadFailure,
                 FileNotRead, LinkOutsideFolder, FolderAtFileName, HeldFolderMoved, ProgramFolderUnusable,
                 // What kept a save from the lock of its game file.
                 OutsidersLock, LockRefusal>;

// The words of a fact, as the layer above says them; set once, at the start of the process.
using FileFactWords = std::string (*)(const FileFact& fact);
void TellFileLayerWords(FileFactWords words);
// The fact in words; empty where no layer above has told the words.
std::string Said(const FileFact& fact);

}  // namespace tlx
