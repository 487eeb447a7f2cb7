// Model step 4: its frame, trust assets into deposits, service charges and processing cost.
#include <gtest/gtest.h>

#include <memory>

#include "decisions/decision_numbers.h"
#include "simulation/model_steps.h"
#include "simulation/step4_blocks.h"
#include "state/indicators.h"
#include "state/items.h"

namespace tlx {
namespace {

constexpr int m = 1;

// Market prices in cents: commercial 5 per item and 30 per $100, regular 5 per item and no credit.
// Coefficients that switch every term off; each test turns on the ones it looks at.
std::unique_ptr<ModelState> ChargesState() {
    auto model = std::make_unique<ModelState>();
    model->E(MarketCommercialChargePerItem, 1) = 5;
    model->E(MarketCommercialCreditPer100, 1) = 30;
    model->E(MarketRegularChargePerItem, 1) = 5;
    model->E(MarketRegularCreditPer100, 1) = 0;
    model->d(m, CommercialChargePerItem) = 5;
    model->d(m, CommercialCreditPer100) = 30;
    model->d(m, RegularChargePerItem) = 5;
    model->d(m, RegularCreditPer100) = 0;
    model->P(354) = 1;
    return model;
}

TEST(Step4ServiceChargesTest, TrustAssetsJoinTheDeposits) {
    auto model = std::make_unique<ModelState>();
    model->o(MoneyMarketSavings) = 100;
    model->o(RegularCheckingDeposits) = 50;
    model->o(TimeDeposits) = 300;
    model->o(TrustTimeDeposits) = 7;
    model->o(TrustDemandDeposits) = 3;
    AddTrustAssetsToDeposits(*model);
    EXPECT_EQ(model->o(MoneyMarketSavings).f(), 107.0f);
    EXPECT_EQ(model->o(RegularCheckingDeposits).f(), 53.0f);
    EXPECT_EQ(model->o(TimeDeposits).f(), 307.0f);
}

TEST(Step4ServiceChargesTest, PricesAtTheMarketGiveVolumeAndProcessingFactorsOfOne) {
    auto model = ChargesState();
    // Earnings credit switched off by balances that cancel: (o(683) + o(83)) x c = 0.
    model->o(CommercialDemandDeposits) = 95;
    model->o(PrevCommercialDemandDeposits) = -95;
    model->P(332) = 1;
    model->P(334) = 1;
    ComputeServiceCharges(*model, m);
    // x = 0, v = 1: o(136) = (1 x 1 x 95 / 0.95) x 5 / 100 = 5.
    EXPECT_FLOAT_EQ(model->o(CommercialServiceCharges).f(), 5.0f);
    // f = 1: o(859) = 1 x 1 x 95 / 0.95 = 100 (the regular side has no balances).
    EXPECT_FLOAT_EQ(model->o(DDProcessingCost).f(), 100.0f);
}

TEST(Step4ServiceChargesTest, CommercialCreditIsPulledTowardsThirtyCents) {
    // Entry -> credit used: (o(683) + o(83)) = 70 makes the credit paid c / 100, and with no
    // volume it turns into processing cost (o(136) negative), so o(859) = c / 100.
    const struct { float entry, used; } cases[] = {{0, 26}, {10, 26}, {20, 28}, {30, 30}, {35, 35}};
    for (const auto& c : cases) {
        auto model = ChargesState();
        model->d(m, CommercialCreditPer100) = c.entry;
        model->o(CommercialDemandDeposits) = 70;
        ComputeServiceCharges(*model, m);
        EXPECT_FLOAT_EQ(model->o(DDProcessingCost).f(), c.used / 100) << "entry " << c.entry;
        EXPECT_FLOAT_EQ(model->o(CommercialServiceCharges).f(), 0.001f) << "entry " << c.entry;
    }
}

TEST(Step4ServiceChargesTest, NegativeCommercialResultBecomesProcessingCostClampedAtFour) {
    // Credit 35 cents: the credit paid is (o(683) + o(83)) x 0.0035 / 0.7 = 0.005 x balances.
    // Premises 36 add 36 x 4 / 144 = 1 of cost; the scale P(354) = 2 applies after the transfer.
    const struct {
        float balances, cost;
    } cases[] = {{500, 2 * (1 + 2.5f)},    // result -2.5
                 {1200, 2 * (1 + 4.0f)}};  // result -6, clamped to -4 first
    for (const auto& c : cases) {
        auto model = ChargesState();
        model->d(m, CommercialCreditPer100) = 35;
        model->o(CommercialDemandDeposits) = c.balances;
        model->o(BankPremises) = 36;
        model->P(354) = 2;
        ComputeServiceCharges(*model, m);
        EXPECT_FLOAT_EQ(model->o(DDProcessingCost).f(), c.cost) << "balances " << c.balances;
        EXPECT_FLOAT_EQ(model->o(CommercialServiceCharges).f(), 0.001f);
    }
}

TEST(Step4ServiceChargesTest, RegularChargesBelowOneBecomeATenthOfACent) {
    // At the market r = 1; charge 5 cents, no credit: o(137) = (0.25 x o(89) / 1.35) x 5 / 100.
    const struct {
        float deposits, charges;
    } cases[] = {{108, 1.0f},   // exactly 1 stays 1
                 {54, 0.001f},  // 0.5 becomes 0.001
                 {216, 2.0f}};
    for (const auto& c : cases) {
        auto model = ChargesState();
        model->P(333) = 0.25;
        model->o(RegularCheckingDeposits) = c.deposits;
        ComputeServiceCharges(*model, m);
        EXPECT_FLOAT_EQ(model->o(RegularServiceCharges).f(), c.charges) << "deposits " << c.deposits;
    }
}

TEST(Step4ServiceChargesTest, ChargesAboveTheKneesCountForLess) {
    // Commercial: charge 16 (market 16, credit at market) counts as (16 - 6) / 10 + 6 = 7 cents.
    auto model = ChargesState();
    model->E(MarketCommercialChargePerItem, 1) = 16;
    model->d(m, CommercialChargePerItem) = 16;
    model->o(CommercialDemandDeposits) = 95;
    model->o(PrevCommercialDemandDeposits) = -95;
    model->P(332) = 1;
    // Regular: charge 11.5 at the market counts as (11.5 - 7.5) / 4 + 7.5 = 8.5 cents.
    model->E(MarketRegularChargePerItem, 1) = 11.5;
    model->d(m, RegularChargePerItem) = 11.5;
    model->P(333) = 1;
    model->o(RegularCheckingDeposits) = 135;
    ComputeServiceCharges(*model, m);
    EXPECT_FLOAT_EQ(model->o(CommercialServiceCharges).f(), 7.0f);  // 100 x 7 / 100
    EXPECT_FLOAT_EQ(model->o(RegularServiceCharges).f(), 8.5f);     // 100 x 8.5 / 100
}

TEST(Step4ServiceChargesTest, CheapCommercialPricesRaiseVolumeAndProcessingWithinTheirCaps) {
    // Charge 0 against a market of 5 with the credit at market: gap = MinS(5, 3.72) = 3.72,
    // x = 0.744, v = (1 / 1.744^0.5)^2 = 0.573394..., f = 1 / MaxS(0.256, 0.1) = 3.90625, which is
    // above 1.92: (3.90625 - 1.92) / 8 + 1.92 = 2.16828 and then capped at 2.02.
    auto model = ChargesState();
    model->d(m, CommercialChargePerItem) = 0;
    model->o(CommercialDemandDeposits) = 95;
    model->o(PrevCommercialDemandDeposits) = -95;  // no earnings credit
    model->P(334) = 1;
    ComputeServiceCharges(*model, m);
    EXPECT_FLOAT_EQ(model->o(DDProcessingCost).f(), 2.02f * 100);
    // A steep regular discount: gap (0 - 20) x 0.02 + 5 - 0 over 5 = 0.92 -> r = 1.92^0.15, and
    // 1 / r = 0.9068... stays above the floor 0.9; z = MaxS(0.0001, 0.08) -> 0.08^0.5, e = 1.22.
    auto gs2 = ChargesState();
    gs2->d(m, RegularChargePerItem) = 0;
    gs2->E(MarketRegularCreditPer100, 1) = 20;
    gs2->o(RegularCheckingDeposits) = 135;
    gs2->P(335) = 1;
    ComputeServiceCharges(*gs2, m);
    EXPECT_FLOAT_EQ(gs2->o(DDProcessingCost).f(), 1.22f * 100);
}

TEST(Step4FrameTest, RunsEveryBankInPlayAndLeavesTheOthersAlone) {
    auto model = std::make_unique<ModelState>();
    model->gnumberofbanks = 2;
    for (int b = 1; b <= 8; ++b) {
        model->E(MarketCommercialChargePerItem, 1) = 5;
        model->E(MarketRegularChargePerItem, 1) = 5;
        model->P(177) = 0.02;
        model->oo(b, Branches) = 40;
        model->oo(b, CapitalPolicyStock) = 1;
        model->oo(b, BranchesAtStart) = 40;
        model->E(ConsumerPriceIndex, 1) = 1;
        model->E(ConsumerPriceIndex, 2) = 1;
        model->oo(b, LoanEndBalance) = 10;
        model->oo(b, PrevTotalEquity) = 10;
        model->d(b, BuyTreasuryBills) = 10 * b;
        model->oo(b, 999) = 123;  // above the items the step computes: copied through unchanged
    }
    SimulateFeesAndPortfolio(*model);
    EXPECT_EQ(model->gintparm(9), 2);
    EXPECT_EQ(model->oo(1, TreasuryBills).f(), 10.0f);
    EXPECT_EQ(model->oo(2, TreasuryBills).f(), 20.0f);
    EXPECT_EQ(model->oo(2, 999).f(), 123.0f);
    // Banks 3..8 are not in play: nothing of them moves.
    for (int b = 3; b <= 8; ++b) {
        EXPECT_EQ(model->oo(b, TreasuryBills).f(), 0.0f);
        EXPECT_EQ(model->gbuygov(b, 11).f(), 0.0f);
    }
    // The working vector holds the last bank's values, stored back exactly.
    for (int k = 1; k <= 1000; ++k) ASSERT_EQ(model->o(k).f(), model->oo(2, k).f()) << "item " << k;
}

}  // namespace
}  // namespace tlx
