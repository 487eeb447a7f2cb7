// The removal, at start-up, of the temporary files that saves and prints killed part-way left, and
// the finishing of writes in place that were cut off.
#pragma once

#include <string>
#include <vector>

#include "filesafety/in_place_finish.h"

namespace tlx {

struct GameFileSpot;

// Removes from the folder at folderPath the temporary files that saves and prints left behind when their
// process was killed, each a regular file for a name that ours accepts, and only when its writer is gone:
// - ".<name>.tmp<pid>_<n>", as ReplaceFileContents names them: when process <pid> no longer exists;
// - ".<name>.redo", a write in place that was cut off: finished (FinishCutOffWriteAtStart), and a
//   file at a copy's name that is no copy to trust told with its owner;
// - ".<name>.cut-off.<uid>", a colleague's note that a cut-off save of this user's was kept aside:
//   told once;
// - ".<name>.part", a report printed to a PDF file: when no process has it open (its writer keeps
//   it open from the first page to the last). Where a copy of the program runs whose open files
//   cannot be seen (another user's), only a part file untouched for kPartFileQuietMinutes goes.
// Nothing else is touched. The folder is opened once, and everything in it is looked at and removed
// by its name in that folder. Returns the names removed; notes, when given, learns what the teacher
// must be told of the writes in place beside the files and of colleagues' notes.
constexpr int kPartFileQuietMinutes = 10;
// Finishes a write in place of the file at spot that was cut off, under the file's lock, where no
// copy of the program holds that lock now (a copy that does is writing the file and finishes it
// itself: the start never waits for it); then tells what stands at the copies' names that is no copy
// to trust, once for each kind of entry and its owner, with how many there are. The start's clean-up takes
// the spot in the folder it lists (SpotInFolder).
InPlaceNotes FinishCutOffWriteAtStart(const GameFileSpot& spot);
// In a folder this user may write but not list (a class folder its teachers may not look into), the
// temporaries cannot be found, but the copies and notes beside the files named in unlisted can: they
// are looked for at the names that can count, finished and told as above.
std::vector<std::string> RemoveStaleTemporaryFiles(const std::string& folderPath,
                                                   bool (*ours)(const std::string& name),
                                                   InPlaceNotes* notes = nullptr,
                                                   const std::vector<std::string>& unlisted = {});

}  // namespace tlx
