// Syndicated loans run down an eight-quarter ladder with the rate of each purchase beside it; this
// quarter's purchase enters within the amount made available last quarter. Also the deposit totals.
#include "decisions/decision_numbers.h"
#include "simulation/step4_blocks.h"
#include "state/indicators.h"
#include "state/items.h"

namespace tlx {

void SimulateSyndicatedLoans(ModelState& model, int m) {
    auto dd = [&model, m](int k) -> Single& { return model.dd(m, k); };
    for (int k = 0; k <= 7; ++k) dd(SyndicatedRateLadder + k) = dd(SyndicatedRateLadder + k + 1);
    dd(SyndicatedRateLadderLast) = model.E(SyndicatedLoanRate, 1) * 100;
    for (int k = 0; k <= 7; ++k) dd(SyndicatedAmountLadder + k) = dd(SyndicatedAmountLadder + k + 1);
    dd(SyndicatedPayments) = dd(SyndicatedAmountLadder);

    // The purchase is cut to what was offered last quarter, and the decision with it.
    if (model.d(m, SyndicatedBought) > dd(SyndicatedAvailable))
        model.d(m, SyndicatedBought) = dd(SyndicatedAvailable);
    dd(SyndicatedAvailable) = model.o(CommitmentsEnd) * 0.0957;
    dd(SyndicatedNewLoans) = model.d(m, SyndicatedBought);
    dd(SyndicatedAmountLadderLast) = model.d(m, SyndicatedBought);
    dd(SyndicatedLoans) = dd(SyndicatedBeginBalance) - dd(SyndicatedPayments) - dd(SyndicatedChargeOffs) +
                          dd(SyndicatedNewLoans);

    // The maturing slot earns nothing this quarter.
    dd(SyndicatedInterest) = 0;
    for (int k = 1; k <= 8; ++k) {
        dd(SyndicatedInterest) += dd(SyndicatedRateLadder + k) * dd(SyndicatedAmountLadder + k) * 0.25 / 100;
    }
}

void ComputeDepositTotals(ModelState& model) {
    auto& o = model.o;
    o(DemandDeposits) =
        o(RegularCheckingDeposits) + o(CommercialDemandDeposits) + o(PublicDemandDeposits) + o(DueToBanks);
    o(TimeDeposits) = o(PublicTimeDeposits) + o(PrivateCDs) + o(MoneyMarketSavings);
    o(TotalDeposits) = o(TimeDeposits) + o(DemandDeposits);
}

}  // namespace tlx
