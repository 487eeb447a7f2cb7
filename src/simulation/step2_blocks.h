// Blocks of model step 2 (deposits and services): the competitive passes over all banks, and the
// per-bank blocks that run on the working vector o of bank m in the order the frame gives.
#pragma once

#include "simulation/prepare_quarter.h"
#include "state/items.h"
#include "state/model_state.h"

namespace tlx {

// Items 601..750 hold last quarter's items 1..150: last quarter's item k is o(kLastQuarter + k).
constexpr int kLastQuarter = 600;

// Loan classes; the items kept per class run from a base item for class 1 upward.
constexpr int kPrime = 1, kHigh = 2, kMedium = 3, kRealEstate = 4, kConsumer = 5;
constexpr int ClassItem(int base, int c) {
    return base - 1 + c;
}
constexpr int kCardChargeOffs = ChargeOffs + 5;  // the credit cards follow the five classes

// Competitive mode, over all banks in play (oo and d): share each group's pool of new loans by
// the banks' effective rates, measure the new commercial loans above each bank's limits, and
// hand the refused loans to the banks of the group below their limits.
void ShareNewLoans(ModelState& model);
void RefuseLoansAboveLimits(ModelState& model);
void SpillRefusedLoans(ModelState& model);

// Effective rate of loan class c (1..5) for bank b: commercial rates grossed up for the
// compensating balance the bank requires beyond the free allowance.
double EffectiveLoanRate(const ModelState& model, int b, int c);

// Per-bank blocks, in the order of the step; each works on model.o and row m of d.
void SellCurrentRealEstateLoans(ModelState& model, int m);         // 1: fees, sale, servicing
void SimulateCommercialLoans(ModelState& model, int m);            // 2, 3: cohorts and total
void BookRealEstateAndConsumerLoans(ModelState& model, int m);     // 4
void SimulateCreditCards(ModelState& model, int m);                // 5
void SimulateCommitments(ModelState& model, int m);                // 6
void SimulateDemandAndPublicDeposits(ModelState& model, int m);    // 7
void SimulateCertificatesOfDeposit(ModelState& model, int m);      // 8: CDs and deposit totals
void SimulateStockAndCapitalNotes(ModelState& model, int m);       // 9
void SetOtherBalances(ModelState& model, int m);                   // 10: float, due from banks, other
void SimulateFinancialServicesAndTrust(ModelState& model, int m);  // 11
void SetBaseFees(ModelState& model, int m);                        // 12
void RestoreEffortResults(ModelState& model, int m);               // 13

}  // namespace tlx
