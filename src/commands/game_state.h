// The store of the open game and the last run, as a whole of named parts that their layers own:
// the model state (state/), the print's settings and outcome (printing/), the decision image, form
// and status (decisions/), and the settings, catalogue and notes of the game files (gamefiles/).
// Only the commands and the windows hold the whole; every lower function takes the parts it uses,
// and each call names the parts it hands over. (The print cursor, page texts and export grids
// belong to the page writer of a print run, and the windows' idle flag to the windows.) Allocate it
// on the heap: it is large.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "decisions/decision_file_access.h"
#include "decisions/decision_form.h"
#include "decisions/decision_state.h"
#include "gamefiles/game_settings.h"
#include "gamefiles/new_game.h"
#include "gamefiles/open_game.h"
#include "printing/print_settings.h"
#include "state/model_state.h"

namespace tlx {

// The result of the last successful Run command: the model state as the replay left it, standing
// at the quarter after the one run (the reports print the quarter before the current one), with
// the game, quarter, banks and decisions it belongs to, all as the run read them when it started:
// the settings the Run command reads back after the replay go to the working state only. Only the
// Run command keeps one (and drivers that replay with RunGame themselves, KeepRunResult);
// the windows that show or edit the next quarter (the decision form, the options dialog, choosing a
// game) work on the store's working model state, so a print after a run prints that run whatever
// was opened in between, and nothing prints the working state. Empty until a run succeeds; a failed
// run empties it. The model state is shared and const: a copy of the store reads the same result
// and nothing can write into it.
struct RunResult {
    std::shared_ptr<const ModelState> model;
    int16_t game = 0;      // the game's number (ggamenumber)
    std::string gameName;  // the game's name in the catalogue when it ran: the report files' names
    int16_t cycle = -1;    // the quarter run, which the reports print
    // The quarter the game stands at after the run, as the settings file held it: the next
    // quarter, or another copy's, or the quarter run when the file could not be written. Print
    // Reports stays on there as at the next quarter.
    int16_t standsAt = -1;
    int16_t banks = 0;        // the banks in play that the run simulated
    DecisionImage decisions;  // the decision image it replayed, the history presets set

    bool Holds() const { return model != nullptr; }
};

// The whole store: one named member per part, so that every call says which part it hands over.
struct GameState {
    ModelState model;  // what the model reads and writes, the period tables and the game's setup

    // What the reports print: the last successful Run command's result.
    RunResult run;

    // The game files' parts.
    GameSettings settings;
    GameCatalogue catalogue;
    FileNotes fileNotes;

    // The print's parts.
    PrinterChoice printer;
    PrintSettings print;
    PrintOutcome printOutcome;
    ReportsReload reportsReload;

    // The decisions' parts.
    DecisionTable decisions;
    DecisionEditState edit;
    DecisionStatus decisionStatus;
};

std::unique_ptr<GameState> MakeGameState();

// The parts that the settings reader reads a game into, and those that New Game changes.
GameSettingsTarget SettingsTargetOf(GameState& gs);
NewGameParts NewGamePartsOf(GameState& gs);
// The decision form over the open game's parts, as the Decisions command opens it; the caller
// initialises it (InitDecisionForm) once its own hooks are set.
std::unique_ptr<DecisionForm> DecisionFormOf(GameState& gs);

// Returns the store to its empty state: the model state's run parts (ResetModelState), the print
// settings and outcome, the decision form's editing state and status, the files' notes and the
// decision rows' value texts start over; every other part is kept. (The Run command resets before
// every replay and then keeps or drops the run result itself.)
void ResetGameState(GameState& gs);

}  // namespace tlx
