// A save's path through the file layer, in order: one place resolved, one lock, one write, one
// finish. Every read and save of a game file in a folder a class shares takes these steps, each
// through the one value the first step makes.
#pragma once

// 1. One place resolved. PlaceGameFile walks the path once, a folder at a time through descriptors,
//    and gives the GameFileSpot: the file's folder open and its name there. Every later step takes
//    that spot and no path; a link another account put on the way is named, never followed.
#include "filesafety/game_file_spot.h"

// 2. One lock. FileLock(spot, ...) takes the flock on ".<name>.lock" in the spot's folder, for one
//    read-edit-write and never across a dialog; a lock file an account outside the class made is
//    refused, and a lock held too long is told with who holds it.
#include "filesafety/file_lock.h"

// 3. One write. ReadFileContents(spot, ...) reads the file (or the whole new contents of a write in
//    place that was cut off); ReplaceFileContents(spot, ...) writes the new contents by a rename of a
//    file made new beside it, or in place through a whole copy (WriteInPlace) where a rename would
//    take the file from its owner, group or access list.
#include "filesafety/file_read.h"
#include "filesafety/file_replace.h"
#include "filesafety/write_in_place.h"

// 4. One finish. FinishInPlaceWrite(spot) finishes a write in place that a kill cut off, keeps aside
//    what cannot be finished, and RetireInPlaceCopies(spot) removes the copies once the file is
//    whole; at start-up, RemoveStaleTemporaryFiles does the same for every game file of a folder.
#include "filesafety/in_place_finish.h"
#include "filesafety/stale_files.h"

// What a refusal on the way tells the teacher to do, and the command it ends with.
#include "filesafety/write_advice.h"
