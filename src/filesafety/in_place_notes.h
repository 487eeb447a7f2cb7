// The notes one teacher's start leaves for a colleague whose cut-off save it kept aside, and their
// telling at the colleague's next start.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

#include "filesafety/in_place_finish.h"

namespace tlx {

struct GameFileSpot;

// A colleague's start that kept a cut-off save of this user's aside leaves a note for this user,
// ".<name>.cut-off.<uid>": the <name> of such a note for this user, else empty.
std::string KeptAsideNoteOf(const std::string& name);
// At start-up: tells, once, where a colleague's start says it kept a cut-off save of this user's
// of the file at spot, as that colleague's word ("the account <who> left word beside <real> that a save of it
// by this user was cut off ... and that <who>'s start kept what that save held in <aside>"), and only where
// the note and the file it names are regular files of one name that the colleague made, each looked for by
// its name in the spot's folder.
InPlaceNotes TellKeptAsideNote(const GameFileSpot& spot);

// Leaves beside the file at spot a note for user uid, whose cut-off save this user's start kept
// aside in aside: made new in the spot's folder, in the file's group, and put at the note's name
// ".<name>.cut-off.<uid>" with a check.
void LeaveKeptAsideNote(const GameFileSpot& spot, const std::string& aside, uid_t uid);

}  // namespace tlx
