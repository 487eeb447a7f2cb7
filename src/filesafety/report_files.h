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

struct InPlaceNotes;
class SaveSteps;
struct WriteAdvice;

// Where a regular file stands at the spot's name (no link) that an account outside the class of its
// folder made (neither root, this user, the folder's owner, a member of its group nor an account its
// access list names), in a folder every account may write: "<file> was made by <who>, an account
// outside the class (neither the owner of the folder <d> nor in its group <g>), and is not written
// into: ...", with the folder's mode as the cause. advice learns the file, to be removed by its owner
// or the administrator, and the folder, to be closed to accounts outside the class; never a command
// that lets this user write the file, which would leave the class's report in that account's hands.
// Empty otherwise. Looked at in the spot's folder, as it stands there now.
std::string OutsidersReportFile(const GameFileSpot& spot, WriteAdvice* advice = nullptr);
// The same of the file whose status is st (a descriptor's, open at the spot's name).
std::string OutsidersReportFile(const GameFileSpot& spot, const struct stat& st, WriteAdvice* advice);

// Writes a report of a print (a PDF or CSV file) at path with bytes as a game file is saved
// (ReplaceFileContents), but never into a file that an account outside the class made at its name
// (OutsidersReportFile): that is refused, and error and advice say so. found learns what finishing
// an earlier write cut off found.
// steps, where given, watches the save's steps (a test's observer).
bool WriteReportFile(const std::string& path, const std::string& bytes, std::string* error,
                     WriteAdvice* advice, InPlaceNotes* found, SaveSteps* steps = nullptr);

class ReportFiles {
  public:
    // The folder of the reports opened once (OpenGameFolder) and its names listed once; the game
    // file (the decision file) whose class is the reports' class is the spot given.
    ReportFiles(const std::string& folder, const GameFileSpot& game);

    // The status of the report file of that name in the folder, where a regular file stands there
    // (a link is not followed) that an account of the game's class made (not ShownOutsideTheClass);
    // false for anything else.
    bool Believed(const std::string& name, struct stat* st) const;

    // How the entry of that name in the folder is named to the teacher (FoundFileText: its path,
    // owner and what it is) where something stands there that is not believed as above (a link, a
    // named pipe, a file an account outside the class made); empty where nothing stands there or
    // the report is believed. advice, where given, learns to remove it, by whoever may (its owner
    // where this user may not), and, for an outsider's file in a folder every account may write, to
    // close that folder, as a print refused by it would say.
    std::string NotBelieved(const std::string& name, WriteAdvice* advice = nullptr) const;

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
