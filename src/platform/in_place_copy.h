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
    uint64_t generation = 0;  // 0: a copy of an older form (fresh alone) or one that cannot be read
    bool readable = false;
    bool finished = false;
};

// What a copy file holds for a write of fresh over old into file (finished: see InPlaceCopy).
std::string EncodeInPlaceCopy(const std::string& fresh, const std::string& old, const FileIdentity& file,
                              uint64_t generation, bool finished = false);

// The file that path names: the target of a link, else path itself; empty for a link to nothing.
std::filesystem::path RealFile(const std::string& path);
// The usual in-place copy of path's file (beside the file a link points to); empty for a link to
// nothing.
std::string InPlaceWritePath(const std::string& path);
// The copies beside real (a file's real path), newest first.
std::vector<InPlaceCopy> InPlaceCopies(const std::filesystem::path& real);
// The <name> of ".<name>.redo" or ".<name>.redo.<uid>"; empty for any other name.
std::string InPlaceCopyOf(const std::string& name);

// Puts the finished temporary file done (a copy's bytes, beside real) in place as a copy of real:
// at its usual name, or, where that is another user's copy this user may not replace, at this
// user's own. The path taken, or empty with errno set.
std::string PlaceInPlaceCopy(const std::filesystem::path& real, const std::string& done);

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
// is kept as "<name>.cut-off" and told (TakeInPlaceNotes), as is a file that cannot be opened to be
// finished. A finished newest copy leaves nothing to do.
void FinishInPlaceWrite(const std::string& path);

// What finishing writes found that the teacher must be told, since the last call; one line each.
// advice, when given, learns the files whose owner, group or mode kept a finishing out: the
// command that lets this user write them goes last on the line that tells the notes.
std::vector<std::string> TakeInPlaceNotes(WriteAdvice* advice = nullptr);

}  // namespace tlx
