// The store of the open game and the last run, as a thin whole of the parts that their layers own:
// the model state (state/), the print's settings and outcome (printing/), the decision image, form
// and status (decisions/), and the settings, catalogue and notes of the game files (gamefiles/).
// Only the commands and the windows hold the whole; every lower function takes the parts it uses.
// (The print cursor, page texts and export grids belong to the page writer of a print run, and the
// windows' idle flag to the windows.) Allocate it on the heap: it is large.
#pragma once

#include <memory>

#include "decisions/decision_state.h"
#include "gamefiles/open_game.h"
#include "printing/print_settings.h"
#include "state/model_state.h"

namespace tlx {

// The whole store. It has no members of its own: every member belongs to one of the parts.
struct GameState : ModelState,
                   GameSettings,
                   PrinterChoice,
                   PrintSettings,
                   GameCatalogue,
                   DecisionTable,
                   DecisionEditState,
                   DecisionStatus,
                   PrintOutcome,
                   PrintNumberFormat,
                   PrintedQuarter,
                   FileNotes,
                   ReportsReload {};

std::unique_ptr<GameState> MakeGameState();

// Returns the store to its empty state: the model state's run parts (ResetModelState), the print
// settings and outcome, the decision form's editing state and status, the files' notes and the
// decision rows' value texts start over; every other part is kept.
void ResetGameState(GameState& gs);

}  // namespace tlx
