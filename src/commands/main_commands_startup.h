// What start-up and New Game say of what they made: the program folder, and a new game whose
// options are still to be set.
#pragma once

#include <cstdint>
#include <string>

#include "decisions/decision_state.h"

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
struct WriteAdvice;
// What start-up and choosing a game say of a game that has been run (its HighCycle or current
// quarter past its first decided quarter) whose decision file is not there: its history of
// decisions is lost unless restored, and a Run or a save would go on without it. Empty otherwise.
std::string MissingHistoryNote(const GameState& gs);
// What start-up, choosing a game and a Run say of a decision file cut short (fewer bytes than a
// whole file), or saved whole since with the blocks the cut took still marked lost: which of the
// quarters the game has run it holds whole, which banks' decisions of which quarters are lost, and
// the backup to restore it from. Read from the file each time. Empty for a file that is whole and
// lost nothing, long, missing or cannot be read.
std::string CutShortNote(const GameState& gs);
// The same of the file as read into image with status, without the advice's "before the next Run":
// "the decision file <path> is cut short (...): ...: restore it from a backup (...)"; empty when
// the file read lost nothing.
std::string CutShortText(const GameState& gs, const DecisionTable& image, const DecisionStatus& status);

// Where the open game's decision file stands but cannot be read as one (too large for a game file,
// a named pipe or another account's link at its name, one this user may not read): what keeps it
// out, for every start and choice of the game, as a Run and the decision form tell it; advice learns
// the command that mends it. Empty where it can be read, is missing, or lies in a data folder that
// is not used.
std::string UnreadableDecisionNote(const GameState& gs, WriteAdvice* advice);

}  // namespace tlx
