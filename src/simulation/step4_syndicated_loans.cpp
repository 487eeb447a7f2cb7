// Syndicated loans run down an eight-quarter ladder with the rate of each purchase beside it; this
// quarter's purchase enters within the amount made available last quarter. Also the deposit totals.
#include "decisions/decision_numbers.h"
#include "simulation/step4_blocks.h"
#include "state/indicators.h"
#include "state/items.h"

namespace tlx {

void SimulateSyndicatedLoans(ModelState& gs, int m) {
    auto dd = [&gs, m](int k) -> Single& { return gs.dd(m, k); };
    for (int k = 0; k <= 7; ++k) dd(SyndicatedRateLadder + k) = dd(SyndicatedRateLadder + k + 1);
    dd(SyndicatedRateLadderLast) = gs.E(SyndicatedLoanRate, 1) * 100;
    for (int k = 0; k <= 7; ++k) dd(SyndicatedAmountLadder + k) = dd(SyndicatedAmountLadder + k + 1);
    dd(SyndicatedPayments) = dd(SyndicatedAmountLadder);

    // The purchase is cut to what was offered last quarter, and the decision with it.
    if (gs.d(m, SyndicatedBought) > dd(SyndicatedAvailable))
        gs.d(m, SyndicatedBought) = dd(SyndicatedAvailable);
    dd(SyndicatedAvailable) = gs.o(CommitmentsEnd) * 0.0957;
    dd(SyndicatedNewLoans) = gs.d(m, SyndicatedBought);
    dd(SyndicatedAmountLadderLast) = gs.d(m, SyndicatedBought);
    dd(SyndicatedLoans) = dd(SyndicatedBeginBalance) - dd(SyndicatedPayments) - dd(SyndicatedChargeOffs) +
                          dd(SyndicatedNewLoans);

    // The maturing slot earns nothing this quarter.
    dd(SyndicatedInterest) = 0;
    for (int k = 1; k <= 8; ++k) {
        dd(SyndicatedInterest) += dd(SyndicatedRateLadder + k) * dd(SyndicatedAmountLadder + k) * 0.25 / 100;
    }
}

void ComputeDepositTotals(ModelState& gs) {
    auto& o = gs.o;
    o(DemandDeposits) =
        o(RegularCheckingDeposits) + o(CommercialDemandDeposits) + o(PublicDemandDeposits) + o(DueToBanks);
    o(TimeDeposits) = o(PublicTimeDeposits) + o(PrivateCDs) + o(MoneyMarketSavings);
    o(TotalDeposits) = o(TimeDeposits) + o(DemandDeposits);
}

}  // namespace tlx
