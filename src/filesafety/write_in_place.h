// The save that writes a game file over its own bytes, so that it keeps its owner, group, mode and
// access list, with a whole copy of the new contents beside it until done.
#pragma once

#include <string>

#include "filesafety/game_file_spot.h"
#include "filesafety/in_place_finish.h"
#include "filesafety/write_advice.h"

namespace tlx {

class FileLock;

// What a save did: nothing to say when it wrote the file; else why not, in words for the status
// line, and what that says to do. Either way, what finishing an earlier save that was cut off found
// (FinishInPlaceWrite), for the status line of the command that saved.
struct WriteOutcome {
    std::string error;
    WriteAdvice advice;
    InPlaceNotes found;
    bool Written() const { return error.empty(); }
};

// Writes bytes over the file at spot (a file, no link) in place under its lock. The new contents lie whole
// beside it first, in a copy made new and placed by its descriptor (PlaceInPlaceCopy); a writer
// killed part-way leaves them there, reads take them for the file, and the next lock of the file or
// the next start finishes the write. A write that fails puts the old contents back. A copy whose
// name another account took while it was placed fails the save before the file is touched
// (MadeFileTaken).
// held, when given, is the file's lock that the caller holds (FileLock).
WriteOutcome WriteInPlace(const GameFileSpot& spot, const std::string& bytes, const FileLock* held = nullptr);

// Why a save stopped when the name of a file it made beside the file at spot (madeName, in the
// spot's folder) was given to another file meanwhile: names the file, what stands at that name now
// (looked at in the spot's folder) and its owner; the command that removes it goes into advice.
std::string MadeFileTaken(const GameFileSpot& spot, const std::string& madeName, WriteAdvice* advice);

}  // namespace tlx
