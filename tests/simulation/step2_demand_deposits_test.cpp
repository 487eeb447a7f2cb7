// Demand and public deposits of model step 2 on a bank set up by hand: pricing against the
// market, credit pressure, refused loans, the lending factor and the public deposit limits.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "decisions/decision_numbers.h"
#include "simulation/step2_blocks.h"
#include "state/indicators.h"
#include "state/items.h"
#include "state/numeric.h"

namespace tlx {
namespace {

constexpr int m = 1;

// A bank priced at the market on every charge and credit, with no effects of effort, so that
// every growth term is 0 unless a test sets it; divisors are nonzero.
std::unique_ptr<ModelState> MakeDepositBank() {
    auto model = std::make_unique<ModelState>();
    model->gcurcycle = 2.2f;
    model->ge49 = 0.5f;
    model->P(128) = 1;
    model->P(129) = 0.05f;
    model->E(MarketCommercialChargePerItem, 1) = 0.1f;
    model->E(MarketCommercialCreditPer100, 1) = 1;
    model->d(m, CommercialChargePerItem) = 0.1f;
    model->d(m, CommercialCreditPer100) = 1;
    model->o(561) = MaxS(0, 0.1f * 1.0 - 1.0 * 0.05f);  // last quarter's net charge the same
    model->P(125) = 1;
    model->P(135) = 1;
    model->P(137) = 1;
    model->P(138) = 0.1f;
    model->P(148) = 1;
    model->E(MarketRegularChargePerItem, 1) = 0.1f;
    model->E(MarketRegularCreditPer100, 1) = 1;
    model->d(m, RegularChargePerItem) = 0.1f;
    model->d(m, RegularCreditPer100) = 1;
    model->P(116) = 0.05f;
    model->o(PrevTotalResources) = 1000;
    model->o(CreditCardReceivables) = 50;  // 50 / 1000 / 0.05 = 1: no card term
    model->o(RealEstateRunoffBase) = 100;
    model->o(kLastQuarter + ClassItem(NextQuarterPayments, kConsumer)) = 100;
    model->o(ClassItem(NewLoans, kRealEstate)) = 10;
    model->o(ClassItem(NewLoans, kConsumer)) = 10;
    model->E(GrossDomesticProduct, 1) = 100;
    model->E(GrossDomesticProduct, 2) = 100;
    model->P(162) = 1;
    model->P(143) = 1;
    model->d(m, MaxNewPublicTDs) = 999;
    return model;
}

TEST(Step2DemandDeposits, CommercialDepositsAtMarketPrices) {
    // Net charge 0.1 - 0.05 = 0.05 equals the market's: no price advantage, no change; credit at
    // the market's: no pressure. Refusal loss L = MinS(600, 10 - 0.5 x 0.5 x 4) = 9.
    //   o83 = (0.5 x 0.02 + 1) x 1 x (100 - 0.5 x 9) x (1 - 0.1 x (0.1 + 0.05)) = 95.008175
    //   plus the change in commitment deposits 12 - 10: 97.008175
    auto model = MakeDepositBank();
    model->P(126) = 0.02f;
    model->P(127) = 0.5f;
    model->P(48) = 0.1f;
    model->o(PrevCommercialDemandDeposits) = 100;
    model->o(kLastQuarter + LoansRefused) = 10;
    model->o(LoansRefused) = 4;
    model->o(LoanRefusalRate) = 0.1f;
    model->o(LoanRefusalRate + 1) = 0.05f;
    model->o(CommitmentDeposits) = 12;
    model->o(PrevCommitmentDeposits) = 10;
    SimulateDemandAndPublicDeposits(*model, m);
    EXPECT_NEAR(model->o(CommercialDemandDeposits), 97.008175, 2e-5);
    EXPECT_FLOAT_EQ(model->o(561), 0.05f);
    EXPECT_EQ(model->o(569), 0);
}

TEST(Step2DemandDeposits, CreditPressure) {
    struct Case {
        float credit;  // per 100, against the market's 1
        double expected;
    };
    const Case cases[] = {
        {0, -1.03 / 35},  // p = -1, negative: x 1.03, then / 35 = -0.029429
        {1.7f, 0.02},     // 0.7 / 35 = 0.02: at the cap
        {3, 0.02},        // capped
        {-1, -0.035},     // p = -2 floored at -1.2, x 1.03 / 35 = -0.0353: floored at -0.035
        {1.35f, 0.35 / 35},
    };
    for (const Case& k : cases) {
        auto model = MakeDepositBank();
        model->d(m, CommercialCreditPer100) = k.credit;
        SimulateDemandAndPublicDeposits(*model, m);
        EXPECT_NEAR(model->o(569), k.expected, 1e-7) << k.credit;
    }
}

TEST(Step2DemandDeposits, RegularChecking) {
    struct Case {
        float marketCharge;  // E23: market net charge 0.1 x ... against the bank's 0
        float newRealEstate, runoffBase;
        double expected;
    };
    // Base (200 - 0.5 x 10 - 5) x 1 x (1 + G) x l + 0.05 x 50 with G the price advantage alone.
    const Case cases[] = {
        {0.2f, 10, 100, 190 * 1.05 + 2.5},       // advantage 0.1 counts half
        {0.0f, 10, 100, 190 * 0.9 + 2.5},        // disadvantage 0.1 in full
        {0.1f, 1, 100, 190 * 1.0 * 0.98 + 2.5},  // new loans 1 % of the run-off base: -0.02
        {0.1f, 0, 0, 190 + 2.5},                 // no loans, no base (0 / 0): no shortfall
        {0.1f, 5, 0, 190 + 2.5},                 // loans on an empty base: no shortfall
    };
    for (const Case& k : cases) {
        auto model = MakeDepositBank();
        model->P(142) = 0.5f;
        model->d(m, RegularChargePerItem) = 0.1f;
        model->d(m, RegularCreditPer100) = 1;  // net charge 0.1 - 0.1 = 0
        model->E(MarketRegularChargePerItem, 1) = k.marketCharge;
        model->o(PrevRegularCheckingDeposits) = 200;
        model->o(kLastQuarter + ClassItem(LoansRefused, kConsumer)) = 10;
        model->o(TrustDemandDeposits) = 5;
        model->o(ClassItem(NewLoans, kRealEstate)) = k.newRealEstate;
        model->o(RealEstateRunoffBase) = k.runoffBase;
        SimulateDemandAndPublicDeposits(*model, m);
        EXPECT_NEAR(model->o(RegularCheckingDeposits), k.expected, 2e-5)
            << k.marketCharge << " " << k.newRealEstate;
        EXPECT_EQ(model->o(562), 0);
    }
}

TEST(Step2DemandDeposits, ServicesEffortDecisionChangesAt21) {
    // Effort on financial services 0.5 in decision 112, 0 in decision 113; P(355) = P(356) = 0:
    // s = MinS(0.1, MaxS(-0.1, e)) is 0.1 from 2.1 on and 0 before.
    struct Case {
        float quarter;
        double expected;
    };
    const Case cases[] = {{1.4f, 100}, {2.1f, 110}, {3.3f, 110}};
    for (const Case& k : cases) {
        auto model = MakeDepositBank();
        model->gcurcycle = k.quarter;
        model->d(m, OfficerEffortFinancialServices) = 0.5f;
        model->d(m, OfficerEffortTrust) = 0;
        model->o(PrevRegularCheckingDeposits) = 100;
        model->o(CreditCardReceivables) = 0;
        model->P(141) = 0;
        SimulateDemandAndPublicDeposits(*model, m);
        EXPECT_NEAR(model->o(RegularCheckingDeposits), k.expected, 2e-5) << k.quarter;
    }
}

TEST(Step2DemandDeposits, PublicDeposits) {
    struct Case {
        float lastDemand, maxNewTime;
        double expectedDemand, expectedTime;
    };
    const Case cases[] = {
        {10, 10, 25, 80},     // floor 2.5 % of 1000; 30 % of 100 counts as new, held to 10
        {100, 30, 100, 100},  // 30 is not above the maximum of 30
        {100, 50, 100, 100},
    };
    for (const Case& k : cases) {
        auto model = MakeDepositBank();
        model->o(PrevPublicDemandDeposits) = k.lastDemand;
        model->o(PrevPublicTimeDeposits) = 100;
        model->d(m, MaxNewPublicTDs) = k.maxNewTime;
        SimulateDemandAndPublicDeposits(*model, m);
        EXPECT_FLOAT_EQ(model->o(PublicDemandDeposits), float(k.expectedDemand));
        EXPECT_FLOAT_EQ(model->o(PublicTimeDeposits), float(k.expectedTime));
    }
}

}  // namespace
}  // namespace tlx
