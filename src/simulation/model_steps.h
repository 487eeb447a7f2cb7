// The model steps of one quarter, run in this order after the input stage: 1, 2, 4, 5 and 6.
// Each works over all banks in play.
#pragma once

#include "state/game_state.h"

namespace tlx {

void SimulateLoansAndBranches(GameState& gs);     // model step 1
void SimulateDepositsAndServices(GameState& gs);  // model step 2
void SimulateFeesAndPortfolio(GameState& gs);     // model step 4
void SimulateFundingAndValuation(GameState& gs);  // model step 5
void CloseQuarter(GameState& gs);                 // model step 6

}  // namespace tlx
