// The input stage of every simulated quarter: run switches, coefficients, every bank's decisions
// with the completeness check, the carry-over of every bank's state, the economy and yield tables
// and the fixed decision rules of the history quarters.
#pragma once

#include "decisions/decision_state.h"
#include "state/model_state.h"
#include "state/run_switches.h"

namespace tlx {

// Prepares quarter gcurrentcycle for the model steps, every bank's decisions from the image of
// decisions. Leaves grunfailed = 0 and returns 0 when the quarter is ready; leaves -1 and returns
// the first bank whose five loan rates are not all given when a decision set is incomplete, and
// then nothing of the carry-over has run. The quarter must have decisions in the image: cycles
// 1..16 (1.1 .. 4.4).
int PrepareQuarter(ModelState& model, const DecisionTable& decisions);

}  // namespace tlx
