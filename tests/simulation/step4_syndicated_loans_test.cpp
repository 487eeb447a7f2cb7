// Model step 4: the syndicated-loan ladder and the deposit totals.
#include <gtest/gtest.h>

#include <memory>

#include "decisions/decision_numbers.h"
#include "simulation/step4_blocks.h"
#include "state/indicators.h"
#include "state/items.h"

namespace tlx {
namespace {

constexpr int m = 4;

TEST(Step4SyndicatedTest, APurchaseRunsDownTheLadderAtItsRateAndIsRepaid) {
    auto gs = std::make_unique<ModelState>();
    gs->E(SyndicatedLoanRate, 1) = 0.085;
    gs->dd(m, SyndicatedAvailable) = 20;
    gs->o(CommitmentsEnd) = 100;
    gs->d(m, SyndicatedBought) = 5;
    SimulateSyndicatedLoans(*gs, m);
    EXPECT_EQ(gs->dd(m, 28).f(), 5.0f);
    EXPECT_EQ(gs->dd(m, 38).f(), 8.5f);
    EXPECT_EQ(gs->dd(m, SyndicatedNewLoans).f(), 5.0f);
    EXPECT_FLOAT_EQ(gs->dd(m, SyndicatedInterest).f(), 0.10625f);  // 5 x 8.5 x 0.25 / 100
    EXPECT_FLOAT_EQ(gs->dd(m, SyndicatedAvailable).f(), 9.57f);    // 100 x 0.0957, for next quarter
    EXPECT_EQ(gs->dd(m, SyndicatedLoans).f(), 5.0f);               // 0 - 0 - 0 + 5

    // Eight more quarters with other rates and nothing bought: the purchase keeps its rate down
    // the ladder, earns until it reaches slot 0 and is then repaid.
    gs->E(SyndicatedLoanRate, 1) = 0.05;
    for (int q = 1; q <= 8; ++q) {
        gs->d(m, SyndicatedBought) = 0;
        gs->dd(m, SyndicatedBeginBalance) = gs->dd(m, SyndicatedLoans);
        SimulateSyndicatedLoans(*gs, m);
        EXPECT_EQ(gs->dd(m, 28 - q).f(), 5.0f) << "quarter " << q;
        EXPECT_EQ(gs->dd(m, 38 - q).f(), 8.5f) << "quarter " << q;
        EXPECT_FLOAT_EQ(gs->dd(m, SyndicatedInterest).f(), q < 8 ? 0.10625f : 0.0f) << "quarter " << q;
        EXPECT_EQ(gs->dd(m, SyndicatedPayments).f(), q < 8 ? 0.0f : 5.0f) << "quarter " << q;
    }
    EXPECT_EQ(gs->dd(m, SyndicatedLoans).f(), 0.0f);
}

TEST(Step4SyndicatedTest, PurchasesAreCutToLastQuartersOffer) {
    const struct {
        float available, decided, bought;
    } cases[] = {{3, 5, 3}, {0, 5, 0}, {10, 5, 5}, {5, 5, 5}};
    for (const auto& c : cases) {
        auto gs = std::make_unique<ModelState>();
        gs->dd(m, SyndicatedAvailable) = c.available;
        gs->d(m, SyndicatedBought) = c.decided;
        SimulateSyndicatedLoans(*gs, m);
        EXPECT_EQ(gs->d(m, SyndicatedBought).f(), c.bought);  // the decision itself is changed
        EXPECT_EQ(gs->dd(m, SyndicatedNewLoans).f(), c.bought);
        EXPECT_EQ(gs->dd(m, 28).f(), c.bought);
    }
}

TEST(Step4SyndicatedTest, BalanceAfterPaymentsChargeOffsAndPurchases) {
    auto gs = std::make_unique<ModelState>();
    for (int k = 0; k <= 8; ++k) {
        gs->dd(m, 20 + k) = 10 + k;  // before the roll: slot k holds 10 + k
        gs->dd(m, 30 + k) = 4;
    }
    gs->dd(m, SyndicatedBeginBalance) = 120;
    gs->dd(m, SyndicatedChargeOffs) = 2;
    gs->dd(m, SyndicatedAvailable) = 6;
    gs->d(m, SyndicatedBought) = 6;
    gs->E(SyndicatedLoanRate, 1) = 0.08;
    SimulateSyndicatedLoans(*gs, m);
    EXPECT_EQ(gs->dd(m, SyndicatedPayments).f(), 11.0f);  // old slot 1
    EXPECT_EQ(gs->dd(m, SyndicatedLoans).f(), 113.0f);    // 120 - 11 - 2 + 6
    // Slots 1..7 hold 12..18 at 4 %, slot 8 the purchase of 6 at 8 %:
    // (4 x 105 + 8 x 6) x 0.25 / 100 = 1.17.
    EXPECT_FLOAT_EQ(gs->dd(m, SyndicatedInterest).f(), 1.17f);
}

TEST(Step4DepositTotalsTest, TotalsFromTheClasses) {
    auto gs = std::make_unique<ModelState>();
    gs->o(RegularCheckingDeposits) = 1;
    gs->o(CommercialDemandDeposits) = 2;
    gs->o(PublicDemandDeposits) = 4;
    gs->o(DueToBanks) = 8;
    gs->o(PublicTimeDeposits) = 16;
    gs->o(PrivateCDs) = 32;
    gs->o(MoneyMarketSavings) = 64;
    gs->o(TimeDeposits) = 999;
    ComputeDepositTotals(*gs);
    EXPECT_EQ(gs->o(DemandDeposits).f(), 15.0f);
    EXPECT_EQ(gs->o(TimeDeposits).f(), 112.0f);
    EXPECT_EQ(gs->o(TotalDeposits).f(), 127.0f);
}

}  // namespace
}  // namespace tlx
