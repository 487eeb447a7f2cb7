// What start-up and New Game say of what they made: the program folder, and a new game whose
// options are still to be set.
#pragma once

#include <string>

namespace tlx {

// What the options dialog says when it opens for a game New Game has just made: that it is new,
// and what to set before Save and Return. firstStart: the settings file listed no game, so the
// program made this one itself at start-up. madeFolder: the program folder this start made
// (ProgramFolderMade), told first; empty when it was there.
std::string NewGameOptionsNote(const std::string& gameName, bool firstStart,
                               const std::string& madeFolder = "");
// What start-up says of the program folder it made: "the program folder <folder> did not exist
// and was made", and when TELLERIX_HOME named it, so.
std::string ProgramFolderMadeNote(const std::string& folder);

struct GameState;
// What start-up and choosing a game say of a game that has been run (its HighCycle or current
// quarter past its first decided quarter) whose decision file is not there: its history of
// decisions is lost unless restored, and a Run or a save would go on without it. Empty otherwise.
std::string MissingHistoryNote(const GameState& gs);
// What the line says after a Run of a quarter before the highest one run: the later quarters whose
// reports' files (in the program folder) were written before the decision file last changed, and
// those printed since the program started, on paper or into files, with decisions of the quarter
// run or before that differ from the ones this Run replayed, as printed before a correction may
// have changed their figures. Empty when there are none.
std::string PrintedBeforeChangeNote(const GameState& gs);

}  // namespace tlx
