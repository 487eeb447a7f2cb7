// Model step 4: the syndicated-loan ladder and the deposit totals.
#include <gtest/gtest.h>

#include <memory>

#include "decisions/decision_numbers.h"
#include "simulation/step4_blocks.h"
#include "state/indicators.h"
#include "state/items.h"

namespace tlx {
namespace {

// Bank number for the decision table d and the per-bank table dd; every call and check in this
// file uses bank 4.
constexpr int m = 4;

// One purchase is followed through the ladder, whose amounts sit in dd(20) to dd(28) and rates in
// dd(30) to dd(38), from entry to repayment.
TEST(Step4SyndicatedTest, APurchaseRunsDownTheLadderAtItsRateAndIsRepaid) {
    auto model = std::make_unique<ModelState>();
    // The market rate is a fraction, and the ladder records it as a percentage: 0.085 becomes 8.5
    // in dd(38).
    model->E(SyndicatedLoanRate, 1) = 0.085;
    model->dd(m, SyndicatedAvailable) = 20;
    model->o(CommitmentsEnd) = 100;
    model->d(m, SyndicatedBought) = 5;
    SimulateSyndicatedLoans(*model, m);
    EXPECT_EQ(model->dd(m, 28).f(), 5.0f);
    EXPECT_EQ(model->dd(m, 38).f(), 8.5f);
    EXPECT_EQ(model->dd(m, SyndicatedNewLoans).f(), 5.0f);
    EXPECT_FLOAT_EQ(model->dd(m, SyndicatedInterest).f(), 0.10625f);  // 5 x 8.5 x 0.25 / 100
    EXPECT_FLOAT_EQ(model->dd(m, SyndicatedAvailable).f(), 9.57f);    // 100 x 0.0957, for next quarter
    EXPECT_EQ(model->dd(m, SyndicatedLoans).f(), 5.0f);               // 0 - 0 - 0 + 5

    // Eight more quarters with other rates and nothing bought: the purchase keeps its rate down
    // the ladder, earns until it reaches slot 0 and is then repaid.
    model->E(SyndicatedLoanRate, 1) = 0.05;
    // Each call shifts the purchase down one slot, so quarter q finds it at dd(28 - q) with its
    // rate at dd(38 - q). At quarter 8 it stands in slot 0, dd(20), earns nothing and is paid out
    // as 5.
    for (int q = 1; q <= 8; ++q) {
        model->d(m, SyndicatedBought) = 0;
        // The balance formula starts from SyndicatedBeginBalance, so the test carries the previous
        // ending balance into it before each call.
        model->dd(m, SyndicatedBeginBalance) = model->dd(m, SyndicatedLoans);
        SimulateSyndicatedLoans(*model, m);
        EXPECT_EQ(model->dd(m, 28 - q).f(), 5.0f) << "quarter " << q;
        EXPECT_EQ(model->dd(m, 38 - q).f(), 8.5f) << "quarter " << q;
        EXPECT_FLOAT_EQ(model->dd(m, SyndicatedInterest).f(), q < 8 ? 0.10625f : 0.0f) << "quarter " << q;
        EXPECT_EQ(model->dd(m, SyndicatedPayments).f(), q < 8 ? 0.0f : 5.0f) << "quarter " << q;
    }
    // The 5 bought, less the 5 repaid.
    EXPECT_EQ(model->dd(m, SyndicatedLoans).f(), 0.0f);
}

TEST(Step4SyndicatedTest, PurchasesAreCutToLastQuartersOffer) {
    const struct {
        float available, decided, bought;
    } cases[] = {{3, 5, 3}, {0, 5, 0}, {10, 5, 5}, {5, 5, 5}};
    for (const auto& c : cases) {
        auto model = std::make_unique<ModelState>();
        model->dd(m, SyndicatedAvailable) = c.available;
        model->d(m, SyndicatedBought) = c.decided;
        SimulateSyndicatedLoans(*model, m);
        EXPECT_EQ(model->d(m, SyndicatedBought).f(), c.bought);  // the decision itself is changed
        EXPECT_EQ(model->dd(m, SyndicatedNewLoans).f(), c.bought);
        EXPECT_EQ(model->dd(m, 28).f(), c.bought);
    }
}

TEST(Step4SyndicatedTest, BalanceAfterPaymentsChargeOffsAndPurchases) {
    auto model = std::make_unique<ModelState>();
    for (int k = 0; k <= 8; ++k) {
        // Rolling moves old slot k+1 into slot k. Old slot 1 (11) becomes the payment, and old
        // slot 0 (10) appears in neither payments nor interest.
        model->dd(m, 20 + k) = 10 + k;  // before the roll: slot k holds 10 + k
        model->dd(m, 30 + k) = 4;
    }
    model->dd(m, SyndicatedBeginBalance) = 120;
    model->dd(m, SyndicatedChargeOffs) = 2;
    model->dd(m, SyndicatedAvailable) = 6;
    model->d(m, SyndicatedBought) = 6;
    model->E(SyndicatedLoanRate, 1) = 0.08;
    SimulateSyndicatedLoans(*model, m);
    EXPECT_EQ(model->dd(m, SyndicatedPayments).f(), 11.0f);  // old slot 1
    EXPECT_EQ(model->dd(m, SyndicatedLoans).f(), 113.0f);    // 120 - 11 - 2 + 6
    // Slots 1..7 hold 12..18 at 4 %, slot 8 the purchase of 6 at 8 %:
    // (4 x 105 + 8 x 6) x 0.25 / 100 = 1.17.
    EXPECT_FLOAT_EQ(model->dd(m, SyndicatedInterest).f(), 1.17f);
}

TEST(Step4DepositTotalsTest, TotalsFromTheClasses) {
    auto model = std::make_unique<ModelState>();
    model->o(RegularCheckingDeposits) = 1;
    model->o(CommercialDemandDeposits) = 2;
    model->o(PublicDemandDeposits) = 4;
    model->o(DueToBanks) = 8;
    model->o(PublicTimeDeposits) = 16;
    model->o(PrivateCDs) = 32;
    model->o(MoneyMarketSavings) = 64;
    // A stale 999 shows that the time total is overwritten by public time, private CDs and money
    // market savings (16 + 32 + 64 = 112), not added to.
    model->o(TimeDeposits) = 999;
    ComputeDepositTotals(*model);
    // Demand deposits sum regular, commercial, public demand and due-to-banks: 1 + 2 + 4 + 8 = 15.
    EXPECT_EQ(model->o(DemandDeposits).f(), 15.0f);
    EXPECT_EQ(model->o(TimeDeposits).f(), 112.0f);
    EXPECT_EQ(model->o(TotalDeposits).f(), 127.0f);
}

}  // namespace
}  // namespace tlx
