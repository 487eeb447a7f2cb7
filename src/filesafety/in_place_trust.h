// Which copies beside a file written in place count (made by whom, at which name, of what form and
// size), and whether the newest stands for the file as it is now.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "filesafety/in_place_copy.h"

namespace tlx {

struct GameFileSpot;

// The copies beside the file at spot that count, newest first: each a regular file of one
// name (no link), made by this user or by an account that may write the file (its owner, a member
// of a group the file lets write; for a missing file, the folder), well formed and of a size the
// file could have. Whatever else stands at a copy's name is never read, finished, kept aside or told
// as a cut-off save (DistrustedCopies).
// The spot's folder, opened once, is listed and its copies opened by their names in it.
std::vector<InPlaceCopy> InPlaceCopies(const GameFileSpot& spot);
// The entries beside the file at spot named as its copies that do not count.
std::vector<std::string> DistrustedCopies(const GameFileSpot& spot);
// The newest of copies as InPlaceCopies gives them (the one a read takes and a start finishes), or
// null; and the generation of a copy newer than every one of them.
const InPlaceCopy* NewestCopy(const std::vector<InPlaceCopy>& copies);
uint64_t NextCopyGeneration(const std::vector<InPlaceCopy>& copies);
// Whether copy stands for the file as it is now (id, bytes): an unfinished copy, the file the one
// its write began on, and holding what that write left, short of its end (each byte the old one or
// the new one). A file changed otherwise since (edited by hand, saved again) is no longer the copy's.
bool StandsForFile(const InPlaceCopy& copy, const FileIdentity& id, const std::string& bytes);

// For a read of the file at spot (by its name in the spot's folder): the new contents of a write in
// place that is under way or was cut off, when the newest copy stands for the file; false when the
// file is to be read as it is.
bool InPlaceContents(const GameFileSpot& spot, std::string* fresh);

}  // namespace tlx
