// The Run command's run of the open game without the window: the decision file read into the
// image once, the replay of the model, the highest quarter saved as the run passes it, and after a
// success the run's result kept, the game's settings read back and the next quarter saved.
#pragma once

#include <string>
#include <vector>

#include "commands/game_state.h"
#include "filesafety/write_advice.h"
#include "gamefiles/options_settings.h"
#include "simulation/cycle_runner.h"

namespace tlx {

// Reads the open game's header and settings from the settings file into the working state, as
// start-up reads them (the same readers, rules and notes), but keeps the current quarter, the one
// the period box shows: another copy of the program may have saved other options since this copy
// last read them, and what the game's files say is what a run simulates and a window shows. The
// game's setup starts afresh first, so that nothing an earlier read left (a competitive quarter
// the file no longer names) outlives it, and the catalogue takes the game's name as the file now
// gives it. When the settings file is gone or cannot be read, or no longer names the game, nothing
// is read or written (the readers' defaults are no game) and the reason is returned ("the settings
// file <path> is missing"); otherwise "". advice, when given, learns the file or folder whose
// permissions kept this user out (or a colleague's link), for the command that goes last.
std::string ReadOpenGame(GameState& gs, WriteAdvice* advice = nullptr);

// Reads the current game's decision file into the image (what went wrong is left in gdecstatus; the
// run then goes on with the values the file had, and where a short file ends with those a new
// decision file holds) and stores the history presets into it (which
// leaves d(b, 1..120) with bank b's decisions of quarter 2.4, see LoadNewDec), runs the game up to
// gcurrentcycle from that image (RunCycle) and, when the run succeeded, reads the game's settings
// back with the quarter the run ended on (the file keeps the quarter of before the run until the
// Run command saves the next one) and with the highest quarter run even when the file could not be
// told of it. A failed run leaves the game at the quarter it was given. Saves no quarter itself
// (the settings read back adds a missing print or mode flag, as every settings read does):
// observer hears of every completed quarter.
void RunGame(GameState& gs, RunObserver* observer = nullptr);

// Keeps a copy of the model state as it stands as the run result that the reports print (gs.run),
// with the game it belongs to (its number, and its name in the catalogue now), the quarter run (the
// one before the current quarter: the state stands where the Run command leaves it), the banks in
// play it simulated and the decision image it replayed. For drivers that replay with RunGame
// themselves (tests, benchmarks) in order to print what they replayed; the Run command keeps its
// own result.
void KeepRunResult(GameState& gs);

// The blocks of the open game's decision file that a cut took (LostBlocks), as the file holds them
// now; none when its data folder is refused or the file cannot be read (both told apart). The next
// step the status line offers names the last quarter that can run before the first of them.
std::vector<DecisionBlock> LostDecisionBlocks(const GameState& gs);

// The Run command without the window, as the main window runs it. It simulates the game as its
// files stand when it starts, since another copy of the program may have saved other options or
// decisions since this copy read them, and keeps that state as the run result the reports print,
// so that nothing saved afterwards changes the figures of a run already made. The highest quarter
// reached is saved as the replay passes it, so that a run killed part-way keeps it; the next
// quarter is saved at the end unless another copy has meanwhile moved the game past it
// (SaveRunQuarters), so that no copy moves a game back, and the game then stands where the file
// says. A failed run keeps no run result, so that no report passes an earlier run's figures off as
// this one's, and leaves the game at the quarter it ran to, with its reason in grunmessage. A
// settings file that cannot be written does not fail the run: the reason is kept in
// gsettingswriteerror and the game stays at the quarter the file holds. Returns what the final save
// did (nothing after a failed run). window hears each completed quarter and the end of the replay,
// so that a long replay does not freeze the window.
RunQuartersSave RunCommand(GameState& gs, RunObserver* window = nullptr);

}  // namespace tlx
