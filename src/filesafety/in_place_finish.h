// The finishing of a write in place that was cut off, the keeping aside of what it held where it
// cannot be finished, the retiring of copies once a file is whole, and what these tell the teacher.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "filesafety/in_place_copy.h"
#include "filesafety/write_advice.h"

namespace tlx {

struct GameFileSpot;

// With the file's lock held, once the file is as a save left it (or as it is to be read): removes
// the copies of the file at spot. Where one stays (another user's, in a folder with the sticky bit), a
// finished copy of the file as it is stands newer than it, unless the newest is such a copy already.
void RetireInPlaceCopies(const GameFileSpot& spot);

// What finishing found that the teacher must be told, one line each, and what the lines say to do:
// the files whose owner, group or mode kept a finishing out (the command that lets this user write
// them goes last on the line that tells the notes), and the files to remove.
struct InPlaceNotes {
    std::vector<std::string> lines;
    WriteAdvice advice;
    void Tell(const std::string& line, const WriteAdvice& said = {});
    // Takes in other's lines that are not here yet, and their advice.
    void Add(const InPlaceNotes& other);
};

// With the file's lock held, so that no writer is at work on it: finishes a write in place of
// the file at spot that was cut off, and returns what the teacher must be told of it. An unfinished
// newest copy over a file that is missing, or was changed since (edited by hand in place, or
// replaced by another file) is not finished: what it held is kept as "<name>.cut-off" and told, and
// the colleague whose copy it was finds a note at their next start (TellKeptAsideNote); a file that
// cannot be opened to be finished is told too. A finished newest copy leaves nothing to do.
// A save calls it once it holds the lock, so that it finds the file whole, and hands what it
// returns up to the command that saved, which tells it on its status line.
// The file at spot, taken once for the whole save (PlaceGameFile), is opened in the spot's folder by
// its name there.
InPlaceNotes FinishInPlaceWrite(const GameFileSpot& spot);

// At start-up: tells each entry beside the file at spot named as its copy that does not count, with
// its owner and the command that removes it.
InPlaceNotes TellDistrustedCopies(const GameFileSpot& spot);

}  // namespace tlx
