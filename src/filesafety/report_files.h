// The files of earlier prints as the check of printed reports looks at them: by their names in the
// folder held open, never through a link, and believed only where an account that may write the
// game made them, as a lock file is; a colleague's link or an outsider's file at a report's name
// is no print of the teacher's.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <string>
#include <unordered_set>

#include "filesafety/game_file_spot.h"

namespace tlx {

class ReportFiles {
  public:
    // The folder of the reports opened once (OpenGameFolder) and its names listed once; the game
    // file (the decision file) whose class is the reports' class is the spot given.
    ReportFiles(const std::string& folder, const GameFileSpot& game);

    // The status of the report file of that name in the folder, where a regular file stands there
    // (a link is not followed) that an account of the game's class made (not ShownOutsideTheClass);
    // false for anything else.
    bool Believed(const std::string& name, struct stat* st) const;

    // Reads at most limit bytes of that report file, opened by its name in the folder without
    // following a link, where it is believed as above; size learns its whole size.
    bool Read(const std::string& name, size_t limit, std::string* bytes, uint64_t* size) const;

  private:
    bool Listed(const std::string& name) const { return !listed_ || names_.count(name) != 0; }
    bool FromTheClass(const struct stat& st) const;

    GameFileSpot folder_;
    const GameFileSpot& game_;
    bool listed_ = false;  // names_ holds every name of the folder (else each name is looked at)
    std::unordered_set<std::string> names_;
};

}  // namespace tlx
