// The cycle runner: replays every quarter of the open game from 1.1 up to the current quarter,
// from the prepared economy, the prepared starting position and the game's decision image.
#pragma once

#include <string>

#include "decisions/decision_state.h"
#include "gamefiles/open_game.h"
#include "state/model_state.h"

namespace tlx {

// What the window (or a test) does at the runner's yield points. Nothing called here may change
// gcurrentcycle or the model state.
class RunObserver {
  public:
    virtual ~RunObserver() = default;
    // After every completed quarter ("HighCycle" written when the quarter raised it): the window
    // handles pending events here.
    virtual void QuarterCompleted(const ModelState& model) { (void)model; }
    // At the normal end of the replay: the window enables its timer and handles pending events.
    virtual void RunCompleted(const ModelState& model) { (void)model; }
    // Writes the run's key ("HighCycle") of the game's section; false when it could not be
    // written. The default writes the settings file; a benchmark keeps the keys in
    // memory to time the model without the disk.
    virtual bool WriteSetting(const GameSettings& settings, const std::string& key, const std::string& value);
    // Why the default WriteSetting's last write failed, in the system's words.
    const std::string& WriteError() const { return writeError_; }

  protected:
    std::string writeError_;
};

// Runs the game of model up to gcurrentcycle, every quarter's decisions from the image of
// decisions: the game's decision file with the history presets, as the Run command reads it. The
// run never writes "CurrentCycle": the file keeps the quarter of before the run, whether the run
// succeeds, fails or is killed; the caller saves the next quarter after a success. "HighCycle"
// rises in the settings file of settings with every quarter completed above it. On success
// grunfailed = 0, the state is that of the close of the last quarter and gcurrentcycle = the last
// quarter run (glastruncycle). A settings write that fails does not fail the run: the first
// failure's reason is kept in notes.gsettingswriteerror and no further key is written. On failure
// grunfailed = -1, gcurrentcycle is the failing quarter and grunmessage says why ("Run Failed,
// incomplete decisions for Bank 2 Quarter 2.3"); nothing is written for the failing quarter.
void RunCycle(ModelState& model, const DecisionTable& decisions, const GameSettings& settings,
              FileNotes& notes, RunObserver* observer = nullptr);

// The first bank in play (1..gnumberofbanks) whose oo, oolast, dd or d row holds a NaN or an
// infinity anywhere, or 0 when all are finite. The runner asks after every quarter.
int FirstBankNotFinite(const ModelState& model);

}  // namespace tlx
