// The whole copy of a file's new contents that lies beside it while the file is written in place
// (a save that must keep the file's owner, group and access list): its name, its form and its place.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "filesafety/write_advice.h"

namespace tlx {

struct GameFileSpot;

// A copy is ".<name>.redo" beside the file; a user who may not replace another user's copy there
// (a folder with the sticky bit) writes ".<name>.redo.<uid>" instead.
inline constexpr const char* kInPlaceSuffix = ".redo";
// What a cut-off save held, when it cannot be finished (its file is gone, or was edited by hand
// since), is kept beside the file as "<name>.cut-off", told on the status line.
inline constexpr const char* kCutOffSuffix = ".cut-off";

// Which file a file system holds under a name: a file put in its place (a save by rename) is
// another one, even where the system gives it the same inode number again.
struct FileIdentity {
    uint64_t dev = 0;
    uint64_t ino = 0;
    int64_t bornSeconds = 0;  // the file's birth, where the file system keeps it; else 0
    uint32_t bornNanoseconds = 0;
    bool operator==(const FileIdentity&) const = default;
};
bool IdentifyOpenFile(int fd, FileIdentity* id);

// The copy of a write in place: the new contents, the old ones it began on, the file it was
// written over, and its place among the copies of that file (a later write's is higher). A
// finished copy tells that the file was left as fresh (old is fresh too) by a save that went
// through: it stands beside a copy that this user may not remove, newer than it, so that the newest
// copy always tells the truth; it never stands for the file and is never kept aside.
struct InPlaceCopy {
    std::string path;  // to name it in a message
    std::string name;  // its name in the file's folder, by which it is opened and removed
    std::string fresh, old;
    FileIdentity file;
    uint64_t generation = 0;  // 1 and up
    bool readable = false;    // every copy InPlaceCopies gives was read whole
    bool finished = false;
    uid_t owner = 0;  // who made it: a teacher told where a cut-off save of theirs was kept
};

// What a copy file holds for a write of fresh over old into file (finished: see InPlaceCopy).
std::string EncodeInPlaceCopy(const std::string& fresh, const std::string& old, const FileIdentity& file,
                              uint64_t generation, bool finished = false);

// The last line of a copy: its length, and the numbers it holds (ParseInPlaceTrailer gives them;
// false when trailer is none).
inline constexpr size_t kInPlaceTrailerBytes = 128;
struct InPlaceTrailer {
    FileIdentity file;
    uint64_t generation = 0, freshBytes = 0, oldBytes = 0;
    bool finished = false;
};
bool ParseInPlaceTrailer(const std::string& trailer, InPlaceTrailer* t);

// The <name> of ".<name>.redo" or ".<name>.redo.<uid>"; empty for any other name.
std::string InPlaceCopyOf(const std::string& name);

// Puts the finished temporary file made as madeName in the folder of the file at spot (open at fd:
// a copy's bytes) in place as a copy of that file, checking that the names hold that very file
// (RenameMadeFileIn): at this user's name (the usual one for the file's owner, FileOrItsFolder;
// ".<name>.redo.<uid>" for anyone else, since a copy counts only at the name of the account that
// made it, in_place_trust.h), or, for the file's owner where the
// usual name holds another user's file this user may not replace (or a folder), at
// ".<name>.redo.<uid>". The path taken, or empty with errno set.
std::string PlaceInPlaceCopy(const GameFileSpot& spot, int fd, const std::string& madeName);
// When PlaceInPlaceCopy found no place for the copy of the file at spot: "the copy that a save in
// place keeps beside <real> has no place: <path> (owner <who>) [and <path> (owner <who>)] stand(s)
// at its names, and this user may not replace it (them)", with in advice the command that removes
// them; empty when nothing this user may not replace stands there. What stands there is looked at in
// the spot's folder; the paths only name it.
std::string CopiesInTheWay(const GameFileSpot& spot, WriteAdvice* advice);

// Gives the file open at fd, made beside the file at spot to hold what it holds (a copy, a save kept
// aside, a note), that file's group and read and write bits (for a missing file, its folder's group,
// read and written by that group), so that it reaches whoever may read the file and no one else.
void KeepLikeTheFile(int fd, const GameFileSpot& spot);

// Reads the regular file of that name in the folder open at folderFd whole (at most limit bytes),
// not through a link; false when it cannot.
bool ReadWholeFoundFileAt(int folderFd, const std::string& name, uint64_t limit, std::string* out,
                          FileIdentity* id = nullptr);

}  // namespace tlx
