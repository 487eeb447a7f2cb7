// One bank's decisions of one quarter moved between the decision image and the model's decision
// array d: the run loads every bank's quarter from the image, the decision form loads and stores
// the banks it shows.
#pragma once

#include "decisions/decision_file_access.h"
#include "decisions/decision_state.h"
#include "state/model_state.h"

namespace tlx {

// The model's decision array d(bank, k).
using DecisionValues = decltype(RunModelState::d);

// d(m, 1..120) = the image's decisions of bank m in year.quarter (all zeros when that quarter has no
// slot); for a year below 2 decision 96 is then cleared for all banks 1..8.
void LoadBankDecisions(const DecisionTable& table, DecisionValues& d, int m, int year, int quarter);
// The image's decisions of bank m in year.quarter = d(m, 1..120); a quarter without a slot stores
// nothing.
void StoreBankDecisions(DecisionTable& table, const DecisionValues& d, int m, int year, int quarter);

}  // namespace tlx
