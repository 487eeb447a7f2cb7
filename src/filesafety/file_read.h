// Reading game files whole: a file being written in place, or whose write in place was cut off,
// reads as the whole new contents beside it; no write in place begins during a read where the
// file's lock can be held, and elsewhere a file that changes during the read is read again.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "filesafety/game_file_spot.h"
#include "filesafety/write_advice.h"

namespace tlx {

// Reads the whole file at spot (PlaceGameFile, taken once for a whole read-edit-save: the file and
// the copies beside it are opened by their names in the spot's folder, and the path is not looked
// up again); false when it is missing or cannot be read (missing, when given, tells which: a missing
// file is no error for a writer that creates it). A symbolic link whose target is missing is
// unreadable, not missing: it stands for a file elsewhere (a share not mounted). Another account's
// link is unreadable too, and nothing is read through it (UnfollowedLink). A file larger than
// kMaxWholeFileBytes cannot be read.
bool ReadFileContents(const GameFileSpot& spot, std::string* bytes, bool* missing = nullptr);

// As ReadFileContents, but reads at most limit bytes; size, when given, is the file's whole size.
// The read holds the file's lock shared where it can have it at once (SharedFileLock), from before
// it looks for the contents of a write in place until its last look at the file, so that no write in
// place of the program begins meanwhile; where it cannot, a file that still changes under a second
// of reads is not read: false with errno kNeverSettled (UnreadableReason says so). whileRead, when
// given, is called once the file's bytes are read, before the read's last look at the file (a test's
// seam).
constexpr int kNeverSettled = EBUSY;
bool ReadFileHead(const GameFileSpot& spot, size_t limit, std::string* bytes, uint64_t* size,
                  bool* missing = nullptr, const std::function<void()>& whileRead = {});

// When the spot's path is a symbolic link whose target is missing: "<path> is a link to
// '<target>', which is missing". Empty otherwise.
std::string LinkTargetMissing(const GameFileSpot& spot);

// When the spot's path names what no read or save goes through: another account's link, "<path>
// is a link that <owner> made, to '<target>': another account's link is not followed, and nothing
// was read or written through it" ("<link>, on the way to <path>, is a link ..." for a folder's link
// above it), with the link in advice->removeFor (the command that removes it goes last in the
// message that tells it); or LinkTargetMissing's message; or, where what stands at the name is no
// file (a named pipe, a socket, a device), "<FoundFileText> stands where the file should be, and is
// no file: nothing was read from it or written to it", with it in advice->removeFor. Empty otherwise.
// The spot is as PlaceGameFile found the way to the file.
std::string UnfollowedLink(const GameFileSpot& spot, WriteAdvice* advice = nullptr);

// Why the file at spot, which is there, cannot be read ("Permission denied", "Is a directory", the
// message of UnfollowedLink, a size above kMaxWholeFileBytes, a file that never held still while
// it was read); empty when it can be read or is missing. It is opened as a read opens it, by its
// name in the spot's folder.
std::string UnreadableReason(const GameFileSpot& spot);

// The same said whole, of the file at spot that what names: UnfollowedLink's message (advice, when
// given, learns the command that removes another account's link, for the end of the message), or
// "<what> <path> cannot be read (<UnreadableReason>)"; empty when it can be read or is missing.
std::string UnreadableText(const std::string& what, const GameFileSpot& spot, WriteAdvice* advice = nullptr);

}  // namespace tlx
