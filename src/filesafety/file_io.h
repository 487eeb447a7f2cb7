// The few system calls every game file's reads and writes go through: the size limit of a file read
// whole, the open to read and the open to write in place, the read of an open file, the write of a
// text at the start of a file and the whole write (cut to length, synced), and the temporary beside.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "filesafety/unique_fd.h"

namespace tlx {

// The largest settings or text file read whole. A real settings file holds some kilobytes and a
// decision file 75 KiB; a larger file (a copy gone wrong, or a sparse file a colleague made that
// takes no disk but is read whole at every look-up of a setting) is unreadable, not a reason to take
// all memory or a minute of every Run.
constexpr uint64_t kMaxWholeFileBytes = uint64_t(4) << 20;

// Whether a symbolic link made by owner may be followed by this user. In a folder a class shares,
// a link another teacher put in place of a game file could lead to any file this user may read or
// write, so only this user's own links (and root's) are followed, as the system itself does for
// folders everyone may write with the sticky bit.
bool LinkMayBeFollowed(uid_t owner);

// The errno of an open refused because the path is another account's link (LinkMayBeFollowed).
constexpr int kColleaguesLink = ENOLINK;

// Another account's link on the way to path (path itself, or a folder above it), which no read or
// save follows: its path as met on the way (after this user's own links), who made it, and what it
// says. Empty when there is none (or the way ends at a name that is missing).
struct ColleaguesLink {
    std::string path;
    uid_t owner = 0;
    std::string target;
    bool mayRemove = false;  // this user may remove it from its folder (MayRemoveIn), asked there
    bool Found() const { return !path.empty(); }
};
// A step of resolving a place, not of working in one: PlaceGameFile takes it once, when it makes
// a game file's spot, and the check of a folder a settings file names takes it for that folder.
ColleaguesLink ColleaguesLinkOnTheWay(const std::string& path);
// The folder path names, opened by one walk a component at a time as a game file's path is walked
// (this user's and root's links followed, another account's not: none with errno kColleaguesLink and
// *found naming that link): to be listed where listed is set, else only to be passed through.
UniqueFd OpenFolderWalked(const std::string& path, bool listed, ColleaguesLink* found);

// Where a walk of a path ends: the folder its last entry lies in, open only to pass through
// (O_PATH; none where the walk failed), and that entry's name, not looked at.
struct WalkEnd {
    UniqueFd folderFd;
    std::string name;
};
// Walks path from the folder open at start (AT_FDCWD: the working folder; an absolute path from "/")
// a folder at a time through descriptors, following this user's (and root's) links and no one
// else's, up to its last entry: end learns that entry's folder and name.
// -1 with errno set when a folder on the way cannot be passed (kColleaguesLink at another's link,
// which found then names).
int WalkToLast(int start, const std::string& path, WalkEnd* end, ColleaguesLink* found = nullptr);

// Opens the entry of that name in the folder open at folderFd to read it; none with errno set when it
// cannot (kColleaguesLink where another account's link is on the way, which is not followed). A link
// at the name is walked from that folder, a folder at a time through descriptors, each link's maker
// and text taken from the link itself, so that nothing renamed on the way meanwhile leads the open
// elsewhere, and nothing is looked up again from a path. It does not block, so that a named pipe in
// place of a game file cannot hang the program, and it is closed in a program started from this one.
// Used only for a spot that holds nothing of where its link leads (a link out of its folder or to
// nothing, which a save refuses but a read follows): every other read opens the file by its name in
// the spot's folder.
UniqueFd OpenToReadIn(int folderFd, const std::string& name);

// Reads at most limit bytes of the regular file open at fd into *out; *st is the file's status
// before the read. False for a file that is not a regular file, or a read that failed.
bool ReadOpenFile(int fd, size_t limit, std::string* out, struct stat* st);

// Writes all of bytes at the start of the file open at fd, past any interruption; false with
// errno set when the system refused a part of it. The file's length is not changed.
bool WriteAtStart(int fd, const std::string& bytes);

// Writes all of bytes at the start of the file open at fd, cuts the file to their length and
// syncs it to the disk; false with errno set when any of that failed.
bool WriteWhole(int fd, const std::string& bytes);

// The four below work within the folder open at dirFd, by names in it: a folder opened once stays
// the folder, whatever is renamed above it meanwhile.

// Makes a new temporary file ".<name>.tmp<pid>_<n>" beside the file of that name in the folder
// open at dirFd (in the same folder, so that a rename cannot cross file systems), open to write; its
// name in *made. <n> is a random number, so that no one who may write the folder can put something
// at the name before it is made; the file is made new (never a link or a file that stands there),
// with the mode a new file of this user's gets (no more than mode), and is written, given its group
// and mode and synced only through the descriptor. None with errno set when it cannot. A left-over one
// is removed once its process is gone (stale_files.h).
UniqueFd MakeTemporaryIn(int dirFd, const std::string& name, std::string* made, mode_t mode = 0666);

// Puts the file open at fd, made at from, at the name to (replacing what stands there), and checks
// that from still names that very file before and that to names it after: in a folder others may
// write, a name may be given to another file between two calls. False with errno set when the
// rename failed, or with ESTALE when from or to held another file (the made file is then at no
// name this program uses, or was never moved).
bool RenameMadeFileIn(int dirFd, int fd, const std::string& from, const std::string& to);

// Whether name names the file open at fd now (the same device and inode, not through a link).
bool NamesOpenFileIn(int dirFd, const std::string& name, int fd);

// Removes the name made, given to the file open at fd by MakeTemporaryIn, where it still names
// that file: what another account put at the name meanwhile is left alone.
void RemoveMadeFileIn(int dirFd, int fd, const std::string& made);

}  // namespace tlx
