// The few system calls every game file's reads and writes go through: the size limit of a file read
// whole, the open to read and the open to write in place, the read of an open file, the write of a
// text at the start of a file and the whole write (cut to length, synced), and the temporary beside.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace tlx {

// The largest settings or text file read whole. A real settings file holds some kilobytes; a larger
// file (a copy gone wrong) is unreadable, not a reason to take all memory.
constexpr uint64_t kMaxWholeFileBytes = uint64_t(64) << 20;

// Opens path to read it; -1 with errno set when it cannot. It does not block, so that a named
// pipe in place of a game file cannot hang the program, and it is closed in a program started
// from this one.
int OpenToRead(const std::string& path);

// Opens the file at path (not a link) to read and write it in place; -1 with errno set when it
// cannot. As OpenToRead, it does not block and is closed in a program started from this one.
int OpenToWriteInPlace(const std::string& path);

// Reads at most limit bytes of the regular file open at fd into *out; *st is the file's status
// before the read. False for a file that is not a regular file, or a read that failed.
bool ReadOpenFile(int fd, size_t limit, std::string* out, struct stat* st);

// Writes all of bytes at the start of the file open at fd, past any interruption; false with
// errno set when the system refused a part of it. The file's length is not changed.
bool WriteAtStart(int fd, const std::string& bytes);

// Writes all of bytes at the start of the file open at fd, cuts the file to their length and
// syncs it to the disk; false with errno set when any of that failed.
bool WriteWhole(int fd, const std::string& bytes);

// Makes a new temporary file ".<name>.tmp<pid>_<n>" beside target (in the same folder, so that a
// rename cannot cross file systems), open to write; its path in *tmp. -1 with errno set when it
// cannot. A left-over one is removed once its process is gone (stale_files.h).
int MakeTemporaryBeside(const std::filesystem::path& target, std::string* tmp);

}  // namespace tlx
