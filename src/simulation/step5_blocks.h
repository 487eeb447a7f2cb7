// Blocks of model step 5 (funding and valuation) for one bank m, in the order the step runs them,
// with the item names and the ratio rule they share (the bond formulas: simulation/bond_formulas.h).
#pragma once

#include "simulation/bond_formulas.h"
#include "state/items.h"
#include "state/model_state.h"

namespace tlx {

// Elements of the per-class item vectors that the closing computations name one by one.
constexpr int kPrimeLoans = LoanEndBalance, kHighLoans = LoanEndBalance + 1,
              kMediumLoans = LoanEndBalance + 2, kRealEstateLoans = LoanEndBalance + 3,
              kConsumerLoans = LoanEndBalance + 4;
constexpr int kRealEstatePayments = NextQuarterPayments + 3, kConsumerPayments = NextQuarterPayments + 4;
// Amounts of the CDs that mature next quarter: the 3-month issue and slot 1 of the 6-month and
// 1-year ladders (each entry is a rate followed by its amount).
constexpr int kMaturingCD3M = CD3M + 1, kMaturingCD6M = CD6MSlot1 + 1, kMaturingCD1Y = CD1YSlot1 + 1;

// A ratio whose denominator is 0 counts as 0: used where a bank can lack the balance divided by
// (no shares, no loans, an empty portfolio), so that such a bank gets a neutral figure, not NaN.
inline double RatioOrZero(double num, double den) {
    return den == 0.0 ? 0.0 : num / den;
}

// Block 1: transaction costs of this quarter's securities sales.
void ChargeSaleCosts(ModelState& model, int m);
// Block 2: slot yields, slot and bucket market values, slot weights and the yield ratio.
void ValueSecuritySlots(ModelState& model, int m);
// Block 3: slot coupons and durations, bucket shares and weighted bucket durations.
void ComputeSlotDurations(ModelState& model, int m);
// Block 4: futures contract values, generated contracts, speculative capital, futures gain and
// hedging cost; leaves the funding gap at 0.
void SettleFuturesHedge(ModelState& model, int m);

// Closing computations, in the order the step runs them.
// Principal part of next quarter's level payments of a loan ladder, added into o(target).
void SumLadderPayments(ModelState& model, int target, int firstPrincipal, int firstRate, int slots);
void ComputeCapitalAdequacy(ModelState& model, int m);
void CopyClosingItems(ModelState& model, int m);
Single ComputeStockFactors(ModelState& model, int m);  // returns the price multiplier K
void ComputeStockPrice(ModelState& model, int m, Single k);
void SetNextQuarterLimits(ModelState& model, int m);
void ComputeCompetitorRatios(ModelState& model, int m);
void StoreWorkingVector(ModelState& model, int m);

// The item that holds the dividend per share of cycle c in bank m's history.
Single& DividendHistoryItem(ModelState& model, int m, int c);

}  // namespace tlx
