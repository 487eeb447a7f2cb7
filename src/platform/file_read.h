// Reading game files whole: a file being written in place, or whose write in place was cut off,
// reads as the whole new contents beside it; a file that changes during the read is read again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tlx {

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

// The same said whole, of the file at path that what names: LinkTargetMissing's message, or
// "<what> <path> cannot be read (<UnreadableReason>)"; empty when it can be read or is missing.
std::string UnreadableText(const std::string& what, const std::string& path);

}  // namespace tlx
