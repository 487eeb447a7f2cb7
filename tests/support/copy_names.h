// The name at which a test plants or finds this user's copy of a write in place, worked out from the
// file's spot as a save places it.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "filesafety/game_file_spot.h"
#include "filesafety/in_place_copy.h"

namespace tlx {

// The file that path names, where its copies lie: path itself, or the target of a link that a
// save follows; empty for a path followed nowhere.
inline std::filesystem::path RealFile(const std::string& path) {
    const GameFileSpot spot = PlaceGameFile(path);
    return spot.Followed() ? spot.real : std::filesystem::path();
}

// The usual copy of path's file, beside the file a link points to; empty where RealFile is.
inline std::string InPlaceWritePath(const std::string& path) {
    const GameFileSpot spot = PlaceGameFile(path);
    return spot.Followed() && !spot.name.empty() ? spot.PathOf("." + spot.name + kInPlaceSuffix) : "";
}

// The path of this user's copy of path's file: ".<name>.redo" beside the file for its owner (for a
// missing file, the folder's), ".<name>.redo.<uid>" for anyone else; empty where the path is
// followed nowhere.
inline std::string OwnInPlaceWritePath(const std::string& path) {
    const GameFileSpot spot = PlaceGameFile(path);
    if (!spot.Followed() || spot.name.empty()) return "";
    const std::string usual = spot.PathOf("." + spot.name + kInPlaceSuffix);
    const FileOrFolder file = FileOrItsFolder(spot);
    const bool owner = file.known && file.st.st_uid == ::geteuid();
    return owner ? usual : usual + "." + std::to_string(::geteuid());
}

}  // namespace tlx
