// Salary pressure, business development and officer effort of model step 1, on a bank set up by
// hand with coefficients chosen so that the expected values can be worked out on paper.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "decisions/decision_numbers.h"
#include "simulation/step1_blocks.h"
#include "state/indicators.h"
#include "state/items.h"

namespace tlx {
namespace {

constexpr int m = 2;

// A bank whose strengths come out as exactly 1: business development B = |o593 / o620 / P115|^0.5
// x cpi x E(1,2)/E(1,1) = |4 / 4 / 1|^0.5 = 1 once the budget 4 is fully taken into the stock
// (P(1) = 1, effort 0.5 gives 1.025 - 0.1 x 0.25 = 1); officer strength F = (o594 x P(6))^0.5 x
// (o600 + 1) = (0.5 x 2)^0.5 x 1 = 1 with P(2) = 1 and no salary pressure (policy 0, return 0).
// Segment weights are 1 each (the growth indicators are 0), so W_o = W_b = 13.
std::unique_ptr<ModelState> MakeEffortBank() {
    auto model = std::make_unique<ModelState>();
    model->gcpiratio = 1;
    model->E(GrossDomesticProduct, 1) = 1;
    model->E(GrossDomesticProduct, 2) = 1;
    model->P(1) = 1;
    model->P(2) = 1;
    model->P(3) = 0.4f;
    model->P(6) = 2;
    model->P(115) = 1;
    model->P(359) = 36;
    model->P(146) = 1;
    for (int k = 1; k <= 13; ++k) {
        model->P(3 * k + 5) = 1;   // officer weight
        model->P(288 + k) = 1;     // business-development weight
        model->P(250 + k) = 1;     // officer sensitivity
        model->P(264 + k) = 0.1f;  // business-development sensitivity
    }
    model->o(PrevBankNumber) = m;
    model->o(PrevTotalEquity) = 100;
    model->o(PrevTotalResources) = 4;
    model->o(PrevDueToBanks) = 100;
    model->d(m, BusinessDevelopmentBudget) = 4;
    model->d(m, NewBusinessEffort) = 0.5f;
    model->d(m, PrevNetIncomeCopy) = 7;  // last quarter's salaries
    model->gintparm(step1::kSwitchYear) = 2;
    model->gintparm(step1::kSwitchQuarter) = 3;
    // Officer effort: segments 1 and 6 at 0.1, the other eleven at 0.06, financial services
    // 0.12 and trust 0.08: S_o = 1.06, so S_o - 0.06 = 1 and a share rescales to 13 x itself.
    for (int k = 1; k <= 13; ++k) model->d(m, OfficerEffortCommercialDeposits - 1 + k) = 0.06f;
    model->d(m, OfficerEffortCommercialDeposits) = 0.1f;
    model->d(m, OfficerEffortCDs) = 0.1f;
    model->d(m, OfficerEffortFinancialServices) = 0.12f;
    model->d(m, OfficerEffortTrust) = 0.08f;
    return model;
}

TEST(Step1EffortTest, SalaryPolicyPressureFollowsPolicyAndReturn) {
    // p = (1/cpi) x 0.0125 x P(359) x 0.025 = 0.01125 is the base of policies 1 and 2.
    struct {
        float policy, netIncome;  // return = net income / 100
        double p;
    } cases[] = {
        {0, 8, -0.03},      // 0.05 - 0.08
        {0, 5, 0},          // a return of exactly 0.05 is not above 0.05
        {0, 3, 0},          // policy 0 at a modest return: no pressure
        {1, 4, -0.05375},   // (0.02 - 0.04) + 3 x (-0.01125)
        {1, 2, -0.01125},   // exactly 0.02: the low-return band (step 5) adds (0.02 - 0.02f) x 0.5
        {1, 1, -0.00625},   // (0.02 - 0.01) x 0.5 - 0.01125
        {1, -1, -0.01125},  // below 0: neither adjustment
        {2, 8, 0.01125},   {3, 8, 0.0225}, {7, 8, 0},  // any other policy: none
        {1.5f, 8, 0},
    };
    for (const auto& c : cases) {
        auto model = MakeEffortBank();
        model->d(m, SalaryPolicy) = c.policy;
        model->o(PrevNetIncome) = c.netIncome;
        model->o(CapitalPolicyStock) = 0.1f;
        SimulateEffort(*model, m);
        EXPECT_NEAR(model->gwork(9), c.p, 1e-8) << c.policy << " " << c.netIncome;
        // The stock moves 40 % of the way: 0.6 x 0.1 + 0.4 x p.
        EXPECT_NEAR(model->o(CapitalPolicyStock), 0.06 + 0.4 * c.p, 1e-8);
    }
}

TEST(Step1EffortTest, ExactlyTwoPercentTakesTheLowReturnBandNotTheHighOne) {
    auto model = MakeEffortBank();
    model->d(m, SalaryPolicy) = 1;
    model->o(PrevNetIncome) = 2;  // 2 / 100 rounds to 0.02f
    SimulateEffort(*model, m);
    EXPECT_EQ(model->glowreturnflag, 10);
    // Step 3 would have given (0.02 - 0.02f) + 3 x (-0.01125) = -0.03375.
    EXPECT_NEAR(model->gwork(9), -0.01125, 1e-8);
}

TEST(Step1EffortTest, NewBusinessEffortAboveSixtyPercentIsDampedForTheStocksOnly) {
    struct {
        float entered;
        double used;
    } cases[] = {{0.5f, 0.5}, {0.6f, 0.6}, {0.8f, 0.675}};  // 0.8 -> (0.8 - 0.6) x 0.375 + 0.6
    for (const auto& c : cases) {
        auto model = MakeEffortBank();
        model->d(m, NewBusinessEffort) = c.entered;
        model->d(m, BusinessDevelopmentBudget) = 10;
        SimulateEffort(*model, m);
        // With P(1) = P(2) = 1 the stocks take the quarter's values whole:
        // o594 = effort used, o593 = (1.025 - 0.1 x used^2) x budget 10.
        EXPECT_NEAR(model->o(NewBusinessEffortStock), c.used, 1e-7) << c.entered;
        EXPECT_NEAR(model->o(BusinessDevelopmentStock), (1.025 - 0.1 * c.used * c.used) * 10, 1e-5);
        EXPECT_EQ(model->d(m, NewBusinessEffort).f(), c.entered);
    }
}

TEST(Step1EffortTest, OfficerEffectsAreRescaledAndClampedBySegment) {
    auto model = MakeEffortBank();
    SimulateEffort(*model, m);
    EXPECT_NEAR(model->ggap, 1, 1e-6);       // B
    EXPECT_NEAR(model->gwork(51), 1, 1e-6);  // F

    // Rescaled shares: 13 x the decision. 0.1 -> 1.3, 0.06 -> 0.78.
    EXPECT_NEAR(model->d(m, OfficerEffortCDs), 1.3, 1e-5);
    EXPECT_NEAR(model->d(m, OfficerEffortRegularDeposits), 0.78, 1e-5);
    // Segment 1 alone takes the root of a share above 1: 1.3^0.5 = 1.1401754.
    EXPECT_NEAR(model->d(m, OfficerEffortCommercialDeposits), 1.1401754, 1e-5);

    // Effects (root - 1) x 1, clamped: segment 1 (-0.12..0.11): 1.1401754^0.5 - 1 = 0.0677899;
    // segment 6 (-0.09..0.08): 1.3^0.5 - 1 = 0.14 -> 0.08; a share of 0.78 gives 0.78^0.5 - 1 =
    // -0.1168240: -0.09 for most segments, kept by segment 8 (-0.12..0.11), -0.11 for segment 9.
    EXPECT_NEAR(model->gofficereffect(m, 1), 0.0677899, 1e-6);
    EXPECT_NEAR(model->gofficereffect(m, 6), 0.08, 1e-7);
    EXPECT_NEAR(model->gofficereffect(m, 2), -0.09, 1e-7);
    EXPECT_NEAR(model->gofficereffect(m, 8), -0.1168240, 1e-6);
    EXPECT_NEAR(model->gofficereffect(m, 9), -0.11, 1e-7);
    EXPECT_NEAR(model->gofficereffect(m, 13), -0.09, 1e-7);

    // Business development: S_b = 1.0501 (the thirteen shares; decisions 32, 33 are 0), so a
    // share s rescales to s x 13 / 0.9901 and its effect is (root - 1) x 0.1, within -0.09..0.08.
    // Commercial deposits 0.07 -> 0.9190991 (not above 1: no extra root) -> -0.0041304;
    // credit cards 0.1 -> 1.3129987 -> 0.0145862; CDs 0.0001 -> 0.0013130 -> -0.0963765 -> -0.09.
    EXPECT_NEAR(model->d(m, EffortNormCommercialDeposits), 0.9190991, 1e-5);
    EXPECT_NEAR(model->gbizdeveffect(m, 1), -0.0041304, 1e-6);
    EXPECT_NEAR(model->gbizdeveffect(m, 13), 0.0145862, 1e-6);
    EXPECT_NEAR(model->gbizdeveffect(m, 6), -0.09, 1e-7);

    // Effort results: the credit-card segment's effects.
    EXPECT_EQ(model->d(m, EffortResultLoans).f(), model->gofficereffect(m, 13).f());
    EXPECT_EQ(model->d(m, EffortResultBusinessDevelopment).f(), model->gbizdeveffect(m, 13).f());

    // Officer total 1.06 scales financial services and trust: 0.12 / 1.06 = 0.1132075 and
    // 0.08 / 1.06 = 0.0754717; their business-development ratios divide again by S_b = 1.0501.
    EXPECT_NEAR(model->d(m, OfficerEffortFinancialServices), 0.1132075, 1e-6);
    EXPECT_NEAR(model->d(m, FinancialServicesEffortRatio), 0.1132075 / 1.0501, 1e-6);
    EXPECT_NEAR(model->d(m, OfficerEffortTrust), 0.0754717, 1e-6);
    EXPECT_NEAR(model->d(m, TrustEffortRatio), 0.0754717 / 1.0501, 1e-6);

    // Identity items of the quarter replace the sums they held.
    EXPECT_EQ(model->o(BankNumber), m);
    EXPECT_EQ(model->o(QuarterLabel).f(), 2.3f);
    EXPECT_EQ(model->o(Salaries), 7);
    EXPECT_EQ(model->o(BusinessDevelopmentExpense), 4);
    EXPECT_EQ(model->gintparm(step1::kSwitchReportBank), m);

    // Due to banks: (gbiz4 + 1 + goff4) x P(146) x o696; segment 4's share 0.02 rescales to
    // 0.2625997 and gives (0.5124449 - 1) x 0.1 = -0.0487555; its officer effect is -0.09.
    EXPECT_NEAR(model->o(DueToBanks), (1 - 0.0487555 - 0.09) * 100, 1e-4);
}

TEST(Step1EffortTest, OfficerTotalBelowOneLeavesFinancialServicesAndTrustAlone) {
    auto model = MakeEffortBank();
    for (int k = 1; k <= 13; ++k) model->d(m, OfficerEffortCommercialDeposits - 1 + k) = 0.05f;
    model->d(m, OfficerEffortFinancialServices) = 0.1f;
    model->d(m, OfficerEffortTrust) = 0.1f;  // S_o = 0.85, raised to 1
    SimulateEffort(*model, m);
    EXPECT_EQ(model->d(m, OfficerEffortFinancialServices).f(), 0.1f);
    EXPECT_EQ(model->d(m, OfficerEffortTrust).f(), 0.1f);
    EXPECT_NEAR(model->d(m, FinancialServicesEffortRatio), 0.1 / 1.0501, 1e-7);
}

TEST(Step1EffortTest, NegativeNewBusinessEffortGivesNoOfficerStrengthInsteadOfNaN) {
    auto model = MakeEffortBank();
    model->d(m, NewBusinessEffort) = -0.5f;  // the stock becomes -0.5 with P(2) = 1
    SimulateEffort(*model, m);
    EXPECT_EQ(model->o(NewBusinessEffortStock), -0.5);
    EXPECT_EQ(model->gwork(51), 0);
    // Every officer share rescales to 0, whose effect is (0 - 1) x 1 at the lower clamp.
    for (int k = 1; k <= 13; ++k) EXPECT_TRUE(std::isfinite(model->gofficereffect(m, k))) << k;
    EXPECT_NEAR(model->gofficereffect(m, 2), -0.09, 1e-7);
    EXPECT_NEAR(model->gofficereffect(m, 1), -0.12, 1e-7);
}

}  // namespace
}  // namespace tlx
