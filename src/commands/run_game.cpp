// The run of the open game: its decision file, the cycle runner, and the settings it saves and
// reads back.
#include "commands/run_game.h"

#include <algorithm>
#include <cstdint>

#include "commands/game_state.h"
#include "gamefiles/decision_file.h"
#include "gamefiles/game_settings.h"
#include "gamefiles/history_presets.h"
#include "gamefiles/options_settings.h"

namespace tlx {

namespace {

// Saves the highest quarter reached as the runner completes each quarter above it, so that a run
// killed part-way keeps what it reached; then passes the quarter on to the window.
class HighestQuarterSaver : public RunObserver {
  public:
    HighestQuarterSaver(const GameSettings& settings, FileNotes& notes, int high, RunObserver* window)
        : settings_(settings), notes_(notes), high_(high), window_(window) {}

    void QuarterCompleted(const ModelState& model) override {
        // The file is locked and read only for a quarter above the highest known: a run replays
        // every quarter from 1.1, and all but the last are usually below it.
        if (!failed_ && model.gcurrentcycle > high_) {
            int high = model.gcurrentcycle;
            failed_ = !RaiseHighCycle(settings_, notes_, model.gcurrentcycle, &high);
            high_ = std::max(high_, high);
        }
        if (window_) window_->QuarterCompleted(model);
    }
    void RunCompleted(const ModelState& model) override {
        if (window_) window_->RunCompleted(model);
    }

  private:
    const GameSettings& settings_;
    FileNotes& notes_;
    int high_;
    RunObserver* window_;
    bool failed_ = false;
};

}  // namespace

void RunGame(GameState& gs, RunObserver* observer) {
    // The image of the run is read once; the replay only reads it.
    ReadDecisionFile(gs, gs, gs, gs.ggamenumber);
    LoadNewDec(gs, gs.d);
    RunCycle(gs, gs, observer);
    if (gs.grunfailed != 0) return;
    const int16_t high = std::max(gs.ghighcycle, gs.glastruncycle);
    ReadGameSettings(gs, gs.ggameindex, gs.gcurrentcycle);
    if (gs.ghighcycle < high) gs.ghighcycle = high;
}

void RunCommand(GameState& gs, RunObserver* window) {
    ResetGameState(gs);
    HighestQuarterSaver saver(gs, gs, gs.ghighcycle, window);
    RunGame(gs, &saver);
    if (gs.grunfailed != 0) return;
    ++gs.gcurrentcycle;
    SaveCurrentCycle(gs, gs, gs.gcurrentcycle);
}

}  // namespace tlx
