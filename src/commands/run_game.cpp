// The run of the open game: its decision file, the cycle runner and the settings read back.
#include "commands/run_game.h"

#include <cstdint>

#include "commands/game_state.h"
#include "gamefiles/decision_file.h"
#include "gamefiles/game_settings.h"
#include "gamefiles/history_presets.h"

namespace tlx {

void RunGame(GameState& gs, RunObserver* observer) {
    // The image of the run is read once; the replay only reads it.
    ReadDecisionFile(gs.settings, gs.decisions, gs.decisionStatus, gs.catalogue.ggamenumber);
    LoadNewDec(gs.decisions, gs.model.d);
    RunCycle(gs.model, gs.decisions, gs.settings, gs.fileNotes, observer);
    if (gs.model.grunfailed != 0) return;
    const int16_t high = gs.model.ghighcycle;
    ReadGameSettings(SettingsTargetOf(gs), gs.catalogue.ggameindex, gs.model.gcurrentcycle);
    if (gs.model.ghighcycle < high) gs.model.ghighcycle = high;
}

}  // namespace tlx
