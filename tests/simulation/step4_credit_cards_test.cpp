// Model step 4: credit cards, fees and other income, savings interest and required reserves.
#include <gtest/gtest.h>

#include <memory>

#include "decisions/decision_numbers.h"
#include "simulation/step4_blocks.h"
#include "state/indicators.h"
#include "state/items.h"

namespace tlx {
namespace {

constexpr int m = 1;

// Card fee at the market (0.18), 30 branches on premises of 30, unchanged loans of 10 per class,
// effort results d(2) = 1 and d(3) = 0.5 with last quarter's index 0.5.
std::unique_ptr<ModelState> CardState() {
    auto gs = std::make_unique<ModelState>();
    gs->d(m, EffortResultLoans) = 1;
    gs->d(m, EffortResultBusinessDevelopment) = 0.5;
    gs->o(PrevSmoothedEffortResult) = 0.5;
    for (int k = 0; k < 5; ++k) {
        gs->o(LoanBeginBalance + k) = 10;
        gs->o(LoanEndBalance + k) = 10;
    }
    gs->d(m, CreditCardFee) = 0.18;
    gs->E(MarketCreditCardFee, 1) = 0.18;
    gs->E(CreditCardMarket, 1) = 100;
    gs->o(Branches) = 30;
    gs->o(BankPremises) = 30;
    gs->P(64) = 1;
    gs->P(176) = 1;
    gs->P(177) = 0.02;
    gs->P(208) = 1;
    return gs;
}

TEST(Step4CreditCardsTest, CardBusinessAtTheMarketFee) {
    auto gs = CardState();
    ComputeCreditCardsAndFees(*gs, m);
    // o(146) = (1 x 0.1 + 0.5) x 0.4 + 0.5 x 0.8 = 0.64.
    EXPECT_FLOAT_EQ(gs->o(SmoothedEffortResult).f(), 0.64f);
    // Unchanged loans: g = 0, a = 0.04 + 0.1 x 0.64 = 0.104; fee factor 1; 30 branches count as
    // 32: b = 2.5 / 29.5 + 1 = 1.0847458; V = 100 x 1.104 x 1.0847458 = 119.75593.
    // o(811) = V x 0.18 x 1.08 = 23.280554.
    EXPECT_FLOAT_EQ(gs->o(CreditCardFeeIncome).f(), 23.280554f);
    // o(812) = (30 x 8 / 30) x 1.45 + 1.64 x V x 0.026 = 11.6 + 5.106392 = 16.706392.
    EXPECT_FLOAT_EQ(gs->o(CreditCardProcessingCost).f(), 16.706392f);
}

TEST(Step4CreditCardsTest, LoanGrowthRaisesTheActivityTerm) {
    auto gs = CardState();
    for (int k = 0; k < 5; ++k) {  // 100 -> 120
        gs->o(LoanBeginBalance + k) = 20;
        gs->o(LoanEndBalance + k) = 24;
    }
    ComputeCreditCardsAndFees(*gs, m);
    // g = -((100 - 120) / 220) x 0.5 = 0.0454545; a = (0.681818 + 1) x 0.04 + 0.064 = 0.1312727;
    // V = 100 x 1.1312727 x 1.0847458 = 122.71433; o(811) = V x 0.18 x 1.08 = 23.855667.
    EXPECT_FLOAT_EQ(gs->o(CreditCardFeeIncome).f(), 23.855667f);
}

TEST(Step4CreditCardsTest, FeeWellAboveTheMarketSellsNoCards) {
    auto gs = CardState();
    gs->d(m, CreditCardFee) = 0.21;  // (0.18 - 0.21) / 0.02 + 1 = -0.5 -> factor 0
    ComputeCreditCardsAndFees(*gs, m);
    EXPECT_EQ(gs->o(CreditCardFeeIncome).f(), 0.0f);
    // Processing from premises alone: 30 x 8 / 30 x 1.45 = 11.6.
    EXPECT_FLOAT_EQ(gs->o(CreditCardProcessingCost).f(), 11.6f);
}

TEST(Step4CreditCardsTest, BranchFactorByBranches) {
    // Fee income is proportional to the branch factor: compare with 32 branches (the floor).
    auto base = CardState();
    base->o(Branches) = 32;
    ComputeCreditCardsAndFees(*base, m);
    const double at32 = base->o(CreditCardFeeIncome);
    const struct {
        float branches;
        double factor;  // relative to 32 branches, factor 1.0847458
    } cases[] = {
        {30, 1.0}, {10, 1.0}, {59, 2 / 1.0847458}, {80, 2 / 1.0847458}, {44, (14.5 / 29.5 + 1) / 1.0847458}};
    for (const auto& c : cases) {
        auto gs = CardState();
        gs->o(Branches) = c.branches;
        ComputeCreditCardsAndFees(*gs, m);
        EXPECT_NEAR(gs->o(CreditCardFeeIncome) / at32, c.factor, 1e-6) << c.branches << " branches";
    }
}

TEST(Step4CreditCardsTest, FeesServiceChargesSavingsAndReserves) {
    auto gs = CardState();
    gs->d(m, CreditCardFee) = 0.21;  // no card fee income
    gs->o(FeesAndOtherIncome) = 1;   // base fee income from step 2
    gs->o(RealEstateServicingIncome) = 2;
    gs->o(FinancialServicesFees) = 3;
    gs->o(TrustFeeIncome) = 4;
    gs->o(CommitmentFees) = 5;
    gs->o(LoanInitiationFees) = 6;
    gs->o(LocFees) = 7;
    gs->o(RegularServiceCharges) = 3;
    gs->o(CommercialServiceCharges) = 2;
    gs->o(DDProcessingCost) = 1;
    gs->d(m, MoneyMarketRate) = 0.08;
    gs->o(MoneyMarketSavings) = 100;
    // Checking 100 (including this quarter's trust demand deposits), commercial 50, public 20,
    // due to banks 10, less float 5 and due from banks 15; the stale total o(24) plays no part.
    gs->o(RegularCheckingDeposits) = 100;
    gs->o(CommercialDemandDeposits) = 50;
    gs->o(PublicDemandDeposits) = 20;
    gs->o(DueToBanks) = 10;
    gs->o(Float) = 5;
    gs->o(DueFromBanks) = 15;
    gs->o(DemandDeposits) = 999;
    gs->E(ReserveRequirement, 1) = 0.1;
    ComputeCreditCardsAndFees(*gs, m);
    EXPECT_FLOAT_EQ(gs->o(FeesAndOtherIncome).f(), 28.0f);     // 1 + 0 + 2 + ... + 7
    EXPECT_FLOAT_EQ(gs->o(NetServiceChargeIncome).f(), 4.0f);  // 3 + 2 - 1
    EXPECT_FLOAT_EQ(gs->o(SavingsInterest).f(), 2.0f);         // 0.08 x 0.25 x 100
    EXPECT_FLOAT_EQ(gs->o(RequiredReserves).f(), 16.0f);       // 160 x 0.1
}

}  // namespace
}  // namespace tlx
