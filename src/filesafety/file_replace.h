// Replacing game files so that a failed or killed save leaves the file whole, old or new: by a
// rename where that keeps who may write the file, else by a write in place through a whole copy.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "filesafety/file_read.h"
#include "filesafety/game_file_spot.h"
#include "filesafety/write_advice.h"

namespace tlx {

class FileLock;
struct InPlaceNotes;

// Replaces the file at spot (PlaceGameFile, taken once for the whole read-edit-save: no step finds
// the file by its path again) with bytes: a temporary file in the same folder is written, flushed to
// disk and renamed over the old one, so a failure leaves the old file whole. The new file takes
// the old one's group and mode bits. Where it cannot be given them (this user is not in the old
// group), or where the old owner would lose the right to write it (it writes only as the owner,
// or the system cannot tell that it belongs to the file's group), or where the old file has an
// access list, the old file is written in place under its lock instead, through a whole copy of
// the new contents beside it (see kInPlaceSuffix), so that a kill part-way loses nothing either. A spot at
// this user's (or root's) symbolic link replaces the file it points to when that lies in the link's folder
// (or below it) or in the program folder (PlaceOfGameFile); another account's link (UnfollowedLink), a link
// elsewhere, a link whose target is missing and a read-only file (one the user may not write, or one without
// a write bit for anyone, which holds for root too) are refused. The new file and the copy are made new under
// names no one can guess and used only through their descriptors; a save whose made file's name another
// account takes meanwhile fails (MadeFileTaken).
// On failure returns false and, when error is given, the reason: the system's text ("Permission denied", with
// FolderWriteAdvice after it, or for a read-only file in a folder that may be written "; the file is
// read-only for this user: its permissions must let this user write it"), LinkTargetMissing's message, the
// lock's refusal (FileLock::Error) or, for a write in place whose copy has no place since files this user
// may not replace stand at its names, CopiesInTheWay's words, the command that removes them in advice.
// advice, when given, learns what that reason says to do (write_advice.h): whether it says so already, so
// that no more general advice follows it, and for which files or folders a command would let this user write,
// which the teller of the refusal says last. A folder's sticky bit that lets this user write the file but not
// replace it makes the save write it in place; a save by rename retires the copies of earlier writes in place
// (RetireInPlaceCopies).
// held, when given, is the file's lock that the caller holds: the save locks the file through it.
// found, when given, learns what finishing an earlier save of the file that was cut off found
// (FinishInPlaceWrite), whether this save went through or not: the command that saved tells it.
bool ReplaceFileContents(GameFileSpot& spot, const std::string& bytes, std::string* error = nullptr,
                         WriteAdvice* advice = nullptr, const FileLock* held = nullptr,
                         InPlaceNotes* found = nullptr);
// The same for a spot taken for this save alone: ReplaceFileContents(PlaceGameFile(path), ...) by a
// caller that names the file by a path (a report, a developer sheet) and does nothing else with it.
bool ReplaceFileContents(GameFileSpot&& spot, const std::string& bytes, std::string* error = nullptr,
                         WriteAdvice* advice = nullptr, const FileLock* held = nullptr,
                         InPlaceNotes* found = nullptr);

// Why ReplaceFileContents would refuse to replace the file at spot (a link out of the folder or to
// a missing file, a read-only file), in the words it would use, with what it says to do in advice;
// empty when it may. A save asks this before it makes the file's lock, so that no lock file appears
// beside a file it will not write.
std::string ReplaceRefusal(const GameFileSpot& spot, WriteAdvice* advice = nullptr);

// A file-size limit (ulimit -f) kills a process whose write goes past it with SIGXFSZ, losing the
// typed work on screen. With the signal ignored the write fails with EFBIG instead, and a save or
// a print fails as it does on a full disk: the old file kept, the reason said. Called once at
// start-up; the setting holds for the whole process.
void IgnoreFileSizeLimitSignal();

}  // namespace tlx
