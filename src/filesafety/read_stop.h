// What keeps this user from reading a game file, found through the folders the walk holds and by
// descriptors from there, no link followed by the system: the file or the folder on the way that
// stops this user, whose it is, its mode and the access-list entry that stops this user.
#pragma once

#include <optional>
#include <string>

#include "filesafety/class_folder.h"
#include "filesafety/file_facts.h"

namespace tlx {

struct GameFileSpot;
struct WriteAdvice;

struct ReadStop {
    std::string reason;  // why the file cannot be read (UnreadableReason); empty: it can, or is missing
    bool folderInPlace = false;  // a folder stands where the file should be
    std::string leadsTo;         // where this user's link leads, where the path is one
    // The file, or the first folder on the way that this user may not pass, where permissions stop
    // the read: its path (the words), owner, group and mode, and the access-list entry that stops this user.
    std::string stopped;
    bool stoppedFolder = false;
    EntryStatus status;
    std::optional<AccessListStop> stop;
};

// What keeps this user from reading the file at spot. advice, when given, learns of the file or
// folder that stops this user (for the command that lets this user read it), or of the folder in
// the file's place (to be moved out of the way).
ReadStop ReadStopAt(const GameFileSpot& spot, WriteAdvice* advice = nullptr);

}  // namespace tlx
