// The notes one teacher's start leaves for a colleague whose cut-off save it kept aside, and their
// telling at the colleague's next start.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace tlx {

// A colleague's start that kept a cut-off save of this user's aside leaves a note for this user,
// ".<name>.cut-off.<uid>": the <name> of such a note for this user, else empty.
std::string KeptAsideNoteOf(const std::string& name);
// At start-up: tells where a colleague's start kept a cut-off save of this user's of real, once
// (TakeInPlaceNotes).
void TellKeptAsideNote(const std::filesystem::path& real);

// Leaves beside real a note for user uid, whose cut-off save this user's start kept aside in aside.
void LeaveKeptAsideNote(const std::filesystem::path& real, const std::string& aside, uid_t uid);

}  // namespace tlx
