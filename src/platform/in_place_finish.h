// The finishing of a write in place that was cut off, the keeping aside of what it held where it
// cannot be finished, the retiring of copies once a file is whole, and what these tell the teacher.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/in_place_copy.h"
#include "platform/write_advice.h"

namespace tlx {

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

// At start-up: tells each entry beside real named as its copy that does not count, with its owner
// and the command that removes it (TakeInPlaceNotes).
void TellDistrustedCopies(const std::filesystem::path& real);

// What finishing writes found that the teacher must be told, since the last call; one line each.
// advice, when given, learns the files whose owner, group or mode kept a finishing out: the
// command that lets this user write them goes last on the line that tells the notes.
std::vector<std::string> TakeInPlaceNotes(WriteAdvice* advice = nullptr);

// Adds a note to those TakeInPlaceNotes gives, with what it says to do.
void TellInPlaceNote(const std::string& note, const WriteAdvice& advice = {});

}  // namespace tlx
