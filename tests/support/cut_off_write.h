// A write in place of a file that a kill cut off, as the next save of the file finds it, and the
// copies of such writes found beside a file.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "filesafety/game_file_spot.h"
#include "filesafety/in_place_copy.h"
#include "filesafety/in_place_trust.h"
#include "filesafety/write_failure.h"
#include "support/copy_names.h"

namespace tlx::test {

// A write in place of fresh over the file's contents that a kill cut off after `written` bytes, as
// the program leaves it: the whole copy beside the file (at copyPath, this user's name when empty), the
// file torn. Made by the user the caller runs as.
inline void CutOffWrite(const std::filesystem::path& file, const std::string& fresh, size_t written,
                        std::string copyPath = "") {
    const std::string old = ReadAll(file);
    const int fd = ::open(file.c_str(), O_RDWR);
    ASSERT_GE(fd, 0) << file;
    FileIdentity id;
    ASSERT_TRUE(IdentifyOpenFile(fd, &id));
    if (copyPath.empty()) copyPath = OwnInPlaceWritePath(file.string());
    WriteAll(copyPath, EncodeInPlaceCopy(fresh, old, id, 1));
    ASSERT_EQ(::pwrite(fd, fresh.data(), written, 0), static_cast<ssize_t>(written));
    ::close(fd);
}

// The hidden copies of writes in place beside file.
inline std::vector<std::string> CopiesBeside(const std::filesystem::path& file) {
    std::vector<std::string> names;
    for (const InPlaceCopy& copy : InPlaceCopies(PlaceGameFile(file.string())))
        names.push_back(std::filesystem::path(copy.path).filename().string());
    return names;
}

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
