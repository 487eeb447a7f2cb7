// A write in place of a file that a kill cut off, as the next save of the file finds it.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "filesafety/in_place_copy.h"
#include "filesafety/write_failure.h"
#include "support/copy_names.h"

namespace tlx::test {

// A write in place of file that a kill cut off (its copy beside the file, holding cutOff), and the
// file then edited by hand in place to edited: the next save keeps what the cut-off save held aside.
// False when the file could not be opened.
inline bool CutOffThenEditByHand(const std::filesystem::path& file, const std::string& cutOff,
                                 const std::string& edited) {
    const std::string old = ReadAll(file);
    const int fd = ::open(file.c_str(), O_RDONLY);
    if (fd < 0) return false;
    FileIdentity id;
    const bool identified = IdentifyOpenFile(fd, &id);
    ::close(fd);
    if (!identified) return false;
    WriteAll(OwnInPlaceWritePath(file.string()), EncodeInPlaceCopy(cutOff, old, id, 1));
    WriteAll(file, edited);
    return true;
}

}  // namespace tlx::test
