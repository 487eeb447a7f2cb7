// Creation and reset of the game state.
#include "commands/game_state.h"

#include "state/part_reset.h"

namespace tlx {

std::unique_ptr<GameState> MakeGameState() {
    return std::make_unique<GameState>();
}

// Starts the cleared parts over by value, in place (the Run command resets before every replay, and
// building a new store of several megabytes each time cost more than the replay of a quarter). The
// parts not named here are kept whole; of the decision table only the rows' value texts are emptied.
void ResetGameState(GameState& gs) {
    ResetModelState(gs);
    ResetFromFresh<DecisionEditState>(gs);
    ResetByValue<PrintSettings>(gs);
    ResetByValue<PrintOutcome>(gs);
    ResetByValue<DecisionStatus>(gs);
    ResetByValue<FileNotes>(gs);
    gs.DecisionTable::ClearValueTexts();
}

}  // namespace tlx
