// The whole copy of a file's new contents that lies beside it while the file is written in place
// (a save that must keep the file's owner, group and access list): its name and form, whether it
// still stands for the file, and the finishing of a write that was cut off.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/write_advice.h"

namespace tlx {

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
    std::string path;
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

// The file that path names, where its copies lie (PlaceOfGameFile, class_folder.h): path itself, or
// the target of a link within the link's folder or the program folder; empty for a link to nothing
// or to a file anywhere else, whose copies are never looked for.
std::filesystem::path RealFile(const std::string& path);
// The usual in-place copy of path's file (beside the file a link points to); empty where RealFile is.
std::string InPlaceWritePath(const std::string& path);
// The copies beside real (a file's real path) that count, newest first: each a regular file of one
// name (no link), made by this user or by an account that may write the file (its owner, a member
// of a group the file lets write; for a missing file, the folder), well formed and of a size the
// file could have. Whatever else stands at a copy's name is never read, finished, kept aside or told
// as a cut-off save (DistrustedCopies).
std::vector<InPlaceCopy> InPlaceCopies(const std::filesystem::path& real);
// The entries beside real named as its copies that do not count.
std::vector<std::string> DistrustedCopies(const std::filesystem::path& real);
// The newest of copies as InPlaceCopies gives them (the one a read takes and a start finishes), or
// null; and the generation of a copy newer than every one of them.
const InPlaceCopy* NewestCopy(const std::vector<InPlaceCopy>& copies);
uint64_t NextCopyGeneration(const std::vector<InPlaceCopy>& copies);
// The <name> of ".<name>.redo" or ".<name>.redo.<uid>"; empty for any other name.
std::string InPlaceCopyOf(const std::string& name);

// Puts the finished copy open at fd, made at made beside real (MakeTemporaryBeside), in place as a
// copy of real: at its usual name, or, where that is another user's file this user may not replace
// (or a folder), at this user's own; by RenameMadeFile, so that a name another account gave to
// another file meanwhile fails with ESTALE. The path taken, or empty with errno set.
std::string PlaceInPlaceCopy(const std::filesystem::path& real, int fd, const std::string& made);
// When PlaceInPlaceCopy found no place: "the copy that a save in place keeps beside <real> has no
// place: <path> (owner <who>) [and <path> (owner <who>)] stand(s) at its names, and this user may not
// replace it (them)", with in advice the command that removes them; empty when nothing this user
// may not replace stands there.
std::string CopiesInTheWay(const std::filesystem::path& real, WriteAdvice* advice);

// At start-up: tells each entry beside real named as its copy that does not count, with its owner
// and the command that removes it (TakeInPlaceNotes).
void TellDistrustedCopies(const std::filesystem::path& real);

// A colleague's start that kept a cut-off save of this user's aside leaves a note for this user,
// ".<name>.cut-off.<uid>": the <name> of such a note for this user, else empty.
std::string KeptAsideNoteOf(const std::string& name);
// At start-up: tells where a colleague's start kept a cut-off save of this user's of real, once
// (TakeInPlaceNotes).
void TellKeptAsideNote(const std::filesystem::path& real);

// Whether copy stands for the file as it is now (id, bytes): an unfinished copy, the file the one
// its write began on, and holding what that write left, short of its end (each byte the old one or
// the new one). A file changed otherwise since (edited by hand, saved again) is no longer the copy's.
bool StandsForFile(const InPlaceCopy& copy, const FileIdentity& id, const std::string& bytes);

// For a read of path: the new contents of a write in place that is under way or was cut off,
// when the newest copy stands for the file; false when the file is to be read as it is.
bool InPlaceContents(const std::string& path, std::string* fresh);

// With the file's lock held, once the file is as a save left it (or as it is to be read): removes
// the copies of real. Where one stays (another user's, in a folder with the sticky bit), a finished
// copy of the file as it is stands newer than it, unless the newest is such a copy already.
void RetireInPlaceCopies(const std::filesystem::path& real);

// With the file's lock held, so that no writer is at work on it: finishes a write in place of
// path's file that was cut off. An unfinished newest copy over a file that is missing, or was
// changed since (edited by hand in place, or replaced by another file) is not finished: what it held
// is kept as "<name>.cut-off" and told (TakeInPlaceNotes), and the colleague whose copy it was is
// told at their next start (TellKeptAsideNote), as is a file that cannot be opened to be finished. A
// finished newest copy leaves nothing to do.
void FinishInPlaceWrite(const std::string& path);

// What finishing writes found that the teacher must be told, since the last call; one line each.
// advice, when given, learns the files whose owner, group or mode kept a finishing out: the
// command that lets this user write them goes last on the line that tells the notes.
std::vector<std::string> TakeInPlaceNotes(WriteAdvice* advice = nullptr);

}  // namespace tlx
