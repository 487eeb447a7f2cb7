// Creation and reset of the game state.
#include "commands/game_state.h"

#include <utility>

#include "gamefiles/decision_file.h"

namespace tlx {

std::unique_ptr<GameState> MakeGameState() {
    return std::make_unique<GameState>();
}

GameSettingsTarget SettingsTargetOf(GameState& gs) {
    return GameSettingsTarget{gs.catalogue, gs.settings, gs.model,    gs.print,
                              gs.decisions, gs.edit,     gs.fileNotes};
}

NewGameParts NewGamePartsOf(GameState& gs) {
    return NewGameParts{gs.catalogue, gs.settings, gs.decisions, gs.decisionStatus, gs.fileNotes, gs.model};
}

std::unique_ptr<DecisionForm> DecisionFormOf(GameState& gs) {
    return std::make_unique<DecisionForm>(
        DecisionFormModelOf(gs.model), gs.decisions, gs.edit, gs.decisionStatus,
        GameDecisionFileAccess(gs.settings, gs.catalogue), DecisionFormNamesOf(gs.settings));
}

// Starts the cleared parts over by value, in place: the Run command resets before every replay, and
// the store keeps what the reset does not clear (the period tables, the game's setup and settings,
// the catalogue, the decision image, the run result). Of the decision table only the rows' value
// texts are emptied.
void ResetGameState(GameState& gs) {
    // What saves found of cut-off saves is still to be told on the command's line: no reset drops it.
    InPlaceNotes found = std::move(gs.fileNotes.finishNotes);
    found.Add(gs.decisionStatus.finishNotes);
    found.Add(gs.printOutcome.finishNotes);
    ResetModelState(gs.model);
    gs.edit = DecisionEditState{};
    gs.print = PrintSettings{};
    gs.printOutcome = PrintOutcome{};
    gs.decisionStatus = DecisionStatus{};
    gs.fileNotes = FileNotes{};
    gs.fileNotes.finishNotes = std::move(found);
    gs.decisions.ClearValueTexts();
}

}  // namespace tlx
