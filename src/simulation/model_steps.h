// The model steps of one quarter, run in this order after the input stage: 1, 2, 4, 5 and 6.
// Each works over all banks in play.
#pragma once

#include "state/model_state.h"

namespace tlx {

void SimulateLoansAndBranches(ModelState& model);     // model step 1
void SimulateDepositsAndServices(ModelState& model);  // model step 2
void SimulateFeesAndPortfolio(ModelState& model);     // model step 4
void SimulateFundingAndValuation(ModelState& model);  // model step 5
void CloseQuarter(ModelState& model);                 // model step 6

}  // namespace tlx
