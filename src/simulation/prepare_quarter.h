// The input stage of every simulated quarter: run switches, coefficients, every bank's decisions
// with the completeness check, the carry-over of every bank's state, the economy and yield tables
// and the fixed decision rules of the history quarters.
#pragma once

#include <string>

#include "decisions/decision_state.h"
#include "state/model_state.h"
#include "state/run_switches.h"

namespace tlx {

// Prepares quarter gcurrentcycle for the model steps, every bank's decisions from the image of
// decisions. Leaves grunfailed = 0 and returns 0 when the quarter is ready; leaves -1 and returns
// the first bank, in bank order, whose decisions are no team's (BankDecisionsUnknown: a cut of the
// decision file took them, or they hold a value no entry could give) or whose five loan rates are
// not all given, and then nothing of the carry-over has run. The quarter must have decisions in the image:
// cycles 1..16 (1.1 .. 4.4).
int PrepareQuarter(ModelState& model, const DecisionTable& decisions);

// Which of a bank's five loan rates make its decision set incomplete, in the decision form's
// order ("the prime and consumer loan rates are 0", "the five loan rates are 0"), from d(bank, ·)
// as the input stage loaded it; empty when none is 0.
std::string MissingLoanRatesText(const ModelState& model, int bank);
// What MissingLoanRatesText says of a bank that gave none of the five.
inline constexpr const char* kNoLoanRatesText = "the five loan rates are 0";

}  // namespace tlx
