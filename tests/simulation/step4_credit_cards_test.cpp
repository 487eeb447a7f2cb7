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
    auto model = std::make_unique<ModelState>();
    model->d(m, EffortResultLoans) = 1;
    model->d(m, EffortResultBusinessDevelopment) = 0.5;
    model->o(PrevSmoothedEffortResult) = 0.5;
    for (int k = 0; k < 5; ++k) {
        model->o(LoanBeginBalance + k) = 10;
        model->o(LoanEndBalance + k) = 10;
    }
    model->d(m, CreditCardFee) = 0.18;
    model->E(MarketCreditCardFee, 1) = 0.18;
    model->E(CreditCardMarket, 1) = 100;
    model->o(Branches) = 30;
    model->o(BankPremises) = 30;
    model->P(64) = 1;
    model->P(176) = 1;
    model->P(177) = 0.02;
    model->P(208) = 1;
    return model;
}

TEST(Step4CreditCardsTest, CardBusinessAtTheMarketFee) {
    auto model = CardState();
    ComputeCreditCardsAndFees(*model, m);
    // o(146) = (1 x 0.1 + 0.5) x 0.4 + 0.5 x 0.8 = 0.64.
    EXPECT_FLOAT_EQ(model->o(SmoothedEffortResult).f(), 0.64f);
    // Unchanged loans: g = 0, a = 0.04 + 0.1 x 0.64 = 0.104; fee factor 1; 30 branches count as
    // 32: b = 2.5 / 29.5 + 1 = 1.0847458; V = 100 x 1.104 x 1.0847458 = 119.75593.
    // o(811) = V x 0.18 x 1.08 = 23.280554.
    EXPECT_FLOAT_EQ(model->o(CreditCardFeeIncome).f(), 23.280554f);
    // o(812) = (30 x 8 / 30) x 1.45 + 1.64 x V x 0.026 = 11.6 + 5.106392 = 16.706392.
    EXPECT_FLOAT_EQ(model->o(CreditCardProcessingCost).f(), 16.706392f);
}

TEST(Step4CreditCardsTest, LoanGrowthRaisesTheActivityTerm) {
    auto model = CardState();
    for (int k = 0; k < 5; ++k) {  // 100 -> 120
        model->o(LoanBeginBalance + k) = 20;
        model->o(LoanEndBalance + k) = 24;
    }
    ComputeCreditCardsAndFees(*model, m);
    // g = -((100 - 120) / 220) x 0.5 = 0.0454545; a = (0.681818 + 1) x 0.04 + 0.064 = 0.1312727;
    // V = 100 x 1.1312727 x 1.0847458 = 122.71433; o(811) = V x 0.18 x 1.08 = 23.855667.
    EXPECT_FLOAT_EQ(model->o(CreditCardFeeIncome).f(), 23.855667f);
}

TEST(Step4CreditCardsTest, FeeWellAboveTheMarketSellsNoCards) {
    auto model = CardState();
    model->d(m, CreditCardFee) = 0.21;  // (0.18 - 0.21) / 0.02 + 1 = -0.5 -> factor 0
    ComputeCreditCardsAndFees(*model, m);
    EXPECT_EQ(model->o(CreditCardFeeIncome).f(), 0.0f);
    // Processing from premises alone: 30 x 8 / 30 x 1.45 = 11.6.
    EXPECT_FLOAT_EQ(model->o(CreditCardProcessingCost).f(), 11.6f);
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
        auto model = CardState();
        model->o(Branches) = c.branches;
        ComputeCreditCardsAndFees(*model, m);
        EXPECT_NEAR(model->o(CreditCardFeeIncome) / at32, c.factor, 1e-6) << c.branches << " branches";
    }
}

TEST(Step4CreditCardsTest, FeesServiceChargesSavingsAndReserves) {
    auto model = CardState();
    model->d(m, CreditCardFee) = 0.21;  // no card fee income
    model->o(FeesAndOtherIncome) = 1;   // base fee income from step 2
    model->o(RealEstateServicingIncome) = 2;
    model->o(FinancialServicesFees) = 3;
    model->o(TrustFeeIncome) = 4;
    model->o(CommitmentFees) = 5;
    model->o(LoanInitiationFees) = 6;
    model->o(LocFees) = 7;
    model->o(RegularServiceCharges) = 3;
    model->o(CommercialServiceCharges) = 2;
    model->o(DDProcessingCost) = 1;
    model->d(m, MoneyMarketRate) = 0.08;
    model->o(MoneyMarketSavings) = 100;
    // Checking 100 (including this quarter's trust demand deposits), commercial 50, public 20,
    // due to banks 10, less float 5 and due from banks 15; the stale total o(24) plays no part.
    model->o(RegularCheckingDeposits) = 100;
    model->o(CommercialDemandDeposits) = 50;
    model->o(PublicDemandDeposits) = 20;
    model->o(DueToBanks) = 10;
    model->o(Float) = 5;
    model->o(DueFromBanks) = 15;
    model->o(DemandDeposits) = 999;
    model->E(ReserveRequirement, 1) = 0.1;
    ComputeCreditCardsAndFees(*model, m);
    EXPECT_FLOAT_EQ(model->o(FeesAndOtherIncome).f(), 28.0f);     // 1 + 0 + 2 + ... + 7
    EXPECT_FLOAT_EQ(model->o(NetServiceChargeIncome).f(), 4.0f);  // 3 + 2 - 1
    EXPECT_FLOAT_EQ(model->o(SavingsInterest).f(), 2.0f);         // 0.08 x 0.25 x 100
    EXPECT_FLOAT_EQ(model->o(RequiredReserves).f(), 16.0f);       // 160 x 0.1
}

}  // namespace
}  // namespace tlx
