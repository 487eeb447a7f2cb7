// The cycle runner: replays every quarter of the open game from 1.1 up to the current quarter,
// from the prepared economy, the prepared starting position and the game's decision image.
#pragma once

#include <string>

#include "decisions/decision_state.h"
#include "state/model_state.h"

namespace tlx {

// What the window (or a test) does at the runner's yield points. Nothing called here may change
// gcurrentcycle or the model state.
class RunObserver {
  public:
    virtual ~RunObserver() = default;
    // After every completed quarter (gcurrentcycle is that quarter): the Run command saves the
    // highest quarter reached, so that a run killed part-way keeps it, and the window handles
    // pending events.
    virtual void QuarterCompleted(const ModelState& model) { (void)model; }
    // At the normal end of the replay: the window enables its timer and handles pending events.
    virtual void RunCompleted(const ModelState& model) { (void)model; }
};

// Runs the game of model up to gcurrentcycle, every quarter's decisions from the image of
// decisions: the game's decision file with the history presets, as the Run command reads it. The
// runner saves nothing of the game (with a developer switch on, the steps write their developer
// dumps): it tells its observer of every completed quarter, and the caller saves what the run
// reached. On success grunfailed = 0, the state is that of the close of the last
// quarter and gcurrentcycle = the last quarter run (glastruncycle). On failure grunfailed = -1,
// grunmessage names the failing bank and quarter and the rates it lacks ("Run Failed, incomplete
// decisions for Bank 2 Quarter 2.3: the high loan rate is 0"), or says that a cut of the decision
// file took the bank's decisions of that quarter ("Run Failed, the decisions of Bank 2 in 2.3 were
// lost when the decision file was cut short"), and the current quarter is the one
// the run was given, with all that follows from it (SetCurrentCycle), so that the game stays where
// the teacher and the settings file have it; the observer hears nothing of the failing quarter.
void RunCycle(ModelState& model, const DecisionTable& decisions, RunObserver* observer = nullptr);

// The first bank in play (1..gnumberofbanks) whose oo, oolast, dd or d row holds a NaN or an
// infinity anywhere, or 0 when all are finite. The runner asks after every quarter.
int FirstBankNotFinite(const ModelState& model);

}  // namespace tlx
