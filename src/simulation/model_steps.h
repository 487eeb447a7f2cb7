// The model steps of one quarter, run in this order after the input stage: 1, 2, 4, 5 and 6.
// Each works over all banks in play.
#pragma once

#include "state/model_state.h"

namespace tlx {

void SimulateLoansAndBranches(ModelState& gs);     // model step 1
void SimulateDepositsAndServices(ModelState& gs);  // model step 2
void SimulateFeesAndPortfolio(ModelState& gs);     // model step 4
void SimulateFundingAndValuation(ModelState& gs);  // model step 5
void CloseQuarter(ModelState& gs);                 // model step 6

}  // namespace tlx
