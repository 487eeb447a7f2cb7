// Reading game files whole and replacing them atomically, so that a failed or killed save leaves
// the old file whole; and the removal of the temporary files such saves leave behind.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "platform/in_place_copy.h"

namespace tlx {

// Replaces the file at path with bytes: a temporary file in the same folder is written, flushed to
// disk and renamed over the old one, so a failure leaves the old file whole. The new file takes
// the old one's group and mode bits. Where it cannot be given them (this user is not in the old
// group), or where the old owner would lose the right to write it (it writes only as the owner,
// or the system cannot tell that it belongs to the file's group), or where the old file has an
// access list, the old file is written in place under its lock instead, through a whole copy of
// the new contents beside it (see kInPlaceSuffix), so that a kill part-way loses nothing either. A path that
// is a symbolic link replaces the file it points to when that lies in the link's folder (or below it) or in
// the program folder; a link elsewhere, a link whose target is missing and a read-only file (one the user may
// not write, or one without a write bit for anyone, which holds for root too) are refused. On failure returns
// false and, when error is given, the reason: the system's text ("Permission denied", with FolderWriteAdvice
// after it, or for a read-only file in a folder that may be written "; the file is read-only for this user:
// its permissions must let this user write it") or LinkTargetMissing's message.
bool ReplaceFileContents(const std::string& path, const std::string& bytes, std::string* error = nullptr);

// For tests: the next write in place of new contents stops with EIO after afterBytes bytes, as a
// failing disk would stop it.
void FailNextWriteInPlaceForTesting(size_t afterBytes);

// What to do when the system refused (with err) to make or replace a file in folder and this user
// may not write in that folder (a class folder of another user, a read-only share):
// "; this user may not write in the folder <folder>: ..." naming a folder this user may write
// (TELLERIX_HOME for the program folder). Empty for any other failure, or when the folder may be
// written. The system's own reason goes first, this after it.
std::string FolderWriteAdvice(int err, const std::string& folder);
// Whether a reason says already what to do about a folder or file this user may not write
// (FolderWriteAdvice, a read-only file's, or a lock file's): no more general advice may follow it (the last
// words read would be the wrong ones, pointing at the folder for a file or at the disk for the folder).
bool HasWriteAdvice(const std::string& reason);

// Why ReplaceFileContents would refuse to replace the file at path (a link out of the folder or to
// a missing file, a read-only file), in the words it would use; empty when it may. A save asks
// this before it makes the file's lock, so that no lock file appears beside a file it will not write.
std::string ReplaceRefusal(const std::string& path);

// A file-size limit (ulimit -f) kills a process whose write goes past it with SIGXFSZ, losing the
// typed work on screen. With the signal ignored the write fails with EFBIG instead, and a save or
// a print fails as it does on a full disk: the old file kept, the reason said. Called once at
// start-up; the setting holds for the whole process.
void IgnoreFileSizeLimitSignal();

// Reads the whole file; false when it is missing or cannot be read (missing, when given, tells
// which: a missing file is no error for a writer that creates it). A symbolic link whose target
// is missing is unreadable, not missing: it stands for a file elsewhere (a share not mounted). A
// file larger than kMaxWholeFileBytes cannot be read.
bool ReadFileContents(const std::string& path, std::string* bytes, bool* missing = nullptr);

// As ReadFileContents, but reads at most limit bytes; size, when given, is the file's whole size.
bool ReadFileHead(const std::string& path, size_t limit, std::string* bytes, uint64_t* size,
                  bool* missing = nullptr);

// When path is a symbolic link whose target is missing: "<path> is a link to <target>, which is
// missing". Empty otherwise.
std::string LinkTargetMissing(const std::string& path);

// Why a file that is there cannot be read ("Permission denied", "Is a directory", the message of
// LinkTargetMissing, a size above kMaxWholeFileBytes); empty when it can be read or is missing.
std::string UnreadableReason(const std::string& path);

// Removes from folder the temporary files that saves and prints left behind when their process
// was killed, each a regular file for a name that ours accepts, and only when its writer is gone:
// - ".<name>.tmp<pid>_<n>", as ReplaceFileContents names them: when process <pid> no longer exists;
// - ".<name>.redo", a write in place that was cut off: finished under the file's lock;
// - ".<name>.part", a report printed to a PDF file: when no process has it open (its writer keeps
//   it open from the first page to the last). Where a copy of the program runs whose open files
//   cannot be seen (another user's), only a part file untouched for kPartFileQuietMinutes goes.
// Nothing else is touched. Returns the names removed.
constexpr int kPartFileQuietMinutes = 10;
std::vector<std::string> RemoveStaleTemporaryFiles(const std::string& folder,
                                                   bool (*ours)(const std::string& name));

}  // namespace tlx
