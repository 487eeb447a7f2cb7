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
    ReadDecisionFile(gs, gs, gs, gs.ggamenumber);
    LoadNewDec(gs, gs.d);
    RunCycle(gs, gs, gs, gs, observer);
    if (gs.grunfailed != 0) return;
    const int16_t high = gs.ghighcycle;
    ReadGameSettings(gs, gs.ggameindex, gs.gcurrentcycle);
    if (gs.ghighcycle < high) gs.ghighcycle = high;
}

}  // namespace tlx
