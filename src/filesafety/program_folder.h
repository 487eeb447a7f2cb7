// The program folder at the start: found, or made where it is missing, by a walk from "/" that
// follows this user's (and root's) links and no one else's. The folder may be a class's, shared with
// colleagues who may write the folders on the way to it; a link one of them put there would lead
// every game of this user's into a folder of that colleague's choosing.
#pragma once

#include <string>

namespace tlx {

// Holds the program folder at folder (an absolute path, as the bytes the system gave), making it
// and each missing folder above it, each in the folder held above it, never by its path again.
// True where it stands or was made (made, when given, tells which); false with the reason in
// *error, worded for the teacher and ending with the way out: another account's link on the way
// (named, with its owner and what it says; nothing is made), a file (or anything but a folder) at
// the folder's name or at a folder's above it, with the command that moves it aside, or the
// system's reason a folder could not be made, with the command that lets it be.
bool PrepareProgramFolder(const std::string& folder, std::string* error, bool* made = nullptr);

// Whether the folder open at folderFd is this user's own and its owner's write bit is off (the
// teacher's own program folder made read-only, say): giving that bit back is the way out. False for
// another's folder, or one this user's own bits let write.
bool OwnReadOnlyFolder(int folderFd);

}  // namespace tlx
