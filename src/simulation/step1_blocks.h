// Blocks of model step 1 (loans and branches). The frame runs them in this order for each bank m
// in play; each works on the working vector o of bank m and reads what the blocks before it left.
#pragma once

#include "state/model_state.h"

namespace tlx {

namespace step1 {
// Run-switch elements that model step 1 reads or sets.
constexpr int kSwitchReportBank = 1;
constexpr int kSwitchYear = 2;
constexpr int kSwitchQuarter = 3;
constexpr int kSwitchBanks = 9;
constexpr int kSwitchCurrentBank = 18;
}  // namespace step1

// Bookkeeping at the start of the pass: loads o from oo(m, ·), clears the quarter's gains and
// losses, moves the carried ladder value and the syndicated balance, sets the price ratio.
void StartBankPass(ModelState& model, int m);

// Salary-policy pressure, business development, officer effort by market segment, the quarter's
// identity items and the due-to-banks deposits.
void SimulateEffort(ModelState& model, int m);

// Premises, depreciation, branch openings and closings, occupancy expense and the branch index.
void SimulateBranches(ModelState& model, int m);

// Beginning balances, provisions, charge-offs, reserves and non-accruing loans of the loan
// classes, the syndicated loans and the credit cards.
void SimulateProvisions(ModelState& model, int m);

// Sales of old real estate loans and the quarter's roll of the real estate and consumer ladders.
void SimulateLadders(ModelState& model, int m);

// New loans of the five classes from the bank's rates against the market.
void SimulateNewLoans(ModelState& model, int m);

// Standby letters of credit (with their drawdowns added to the new commercial loans) and money
// market savings.
void SimulateLettersOfCredit(ModelState& model, int m);

}  // namespace tlx
