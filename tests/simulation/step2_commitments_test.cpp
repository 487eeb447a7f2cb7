// Loan commitments of model step 2 on a bank set up by hand: growth, its damping, policy and
// effort factors, the rate effect, lapsed and new commitments, fees and commitment deposits.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "decisions/decision_numbers.h"
#include "simulation/step2_blocks.h"
#include "state/indicators.h"
#include "state/items.h"

namespace tlx {
namespace {

constexpr int m = 4;

// Prime commitments of 100 at the start; bank and market rates equal, no compensating balance
// (rate effect 0), effects 0, effort 0.5 (no damping): the end commitments are 100 x (1 + f)
// x (1 + k) with f = officer effect of segment 8 when P(93) = 1.
std::unique_ptr<ModelState> MakeCommitmentBank(float growth) {
    auto model = std::make_unique<ModelState>();
    model->P(93) = 1;
    model->P(49) = 0.175f;
    model->P(62) = 1;
    model->P(61) = 1;
    for (int c = 1; c <= 3; ++c) {
        model->d(m, ClassItem(PrimeLoanRate, c)) = 0.1f;
        model->E(ClassItem(MarketPrimeLoanRate, c), 1) = 0.1f;
    }
    model->d(m, NewBusinessEffort) = 0.5f;
    model->gofficereffect(m, 8) = growth;
    model->o(CommitmentsEnd) = 100;
    return model;
}

TEST(Step2Commitments, GrowthAboveFourAndAHalfPercentIsDamped) {
    // Growth of 10 %: 104.5 + 0.175 x 5.5 = 105.4625, less refused 0.4625 = 105.
    //   lapsed 0.25 x 100 + 0.4625 = 25.4625; new 105 - 100 + 25.4625 + 30 = 60.4625
    //   totals: unused 105, lapsed 25.4625, utilized 30, new 105 - 90 + 25.4625 + 30 = 70.4625
    //   fees 0.125 x 0.04 x 105 = 0.525; deposits 0.1 x 105 = 10.5, last quarter's 7 kept
    auto model = MakeCommitmentBank(0.1f);
    model->P(337) = 0.04f;
    model->P(328) = 0.1f;
    model->o(LoansRefused) = 0.4625f;
    model->o(NewLoans) = 30;
    model->o(PrevUnusedCommitments) = 90;
    model->o(CommitmentDeposits) = 7;
    SimulateCommitments(*model, m);
    EXPECT_FLOAT_EQ(model->o(CommitmentsBegin), 100);
    EXPECT_FLOAT_EQ(model->o(CommitmentsEnd), 105);
    EXPECT_FLOAT_EQ(model->o(CommitmentsLapsed), 25.4625f);
    EXPECT_FLOAT_EQ(model->o(CommitmentsNew), 60.4625f);
    EXPECT_FLOAT_EQ(model->o(UnusedCommitments), 105);
    EXPECT_FLOAT_EQ(model->o(LapsedCommitments), 25.4625f);
    EXPECT_FLOAT_EQ(model->o(CommitmentsUtilized), 30);
    EXPECT_FLOAT_EQ(model->o(NewCommitments), 70.4625f);
    EXPECT_FLOAT_EQ(model->o(CommitmentFees), 0.525f);
    EXPECT_FLOAT_EQ(model->o(PrevCommitmentDeposits), 7);
    EXPECT_FLOAT_EQ(model->o(CommitmentDeposits), 10.5f);
    // The high and medium grades started with nothing and end with nothing, without a NaN.
    EXPECT_EQ(model->o(CommitmentsEnd + 1), 0);
    EXPECT_EQ(model->o(CommitmentsEnd + 2), 0);
}

TEST(Step2Commitments, PolicyEffortAndDampingFactors) {
    struct Case {
        float growth, policy, effort;
        double expectedEnd;
    };
    const Case cases[] = {
        {0.045f, 0, 0.5f, 104.5},  // exactly 4.5 %: not damped
        {0, 1, 0.5f, 98},          // credit policy 1 .. 4: -2 %, -0.5 %, +0.9 %, +1.5 %
        {0, 2, 0.5f, 99.5},       {0, 3, 0.5f, 100.9},
        {0, 4, 0.5f, 101.5},      {0, 7, 0.5f, 100},  // any other policy: no factor
        {0, 0, 0.45f, 100},                           // effort at 45 %: no damping
        {0, 0, 0.25f, 95},                            // at 25 %: x (1 + 0.25 x (0.25 - 0.45)) = 0.95
        {-2, 0, 0.5f, 0},                             // shrinking below zero: floored at 0
    };
    for (const Case& k : cases) {
        auto model = MakeCommitmentBank(k.growth);
        model->d(m, GeneralCreditPolicy) = k.policy;
        model->d(m, NewBusinessEffort) = k.effort;
        SimulateCommitments(*model, m);
        EXPECT_NEAR(model->o(CommitmentsEnd), k.expectedEnd, 2e-5)
            << k.growth << " " << k.policy << " " << k.effort;
    }
}

TEST(Step2Commitments, RateBelowTheMarketDrawsCommitments) {
    // Bank 0.08 with compensating balance 0.15 (allowance 0.05): 0.08 / 0.9 = 0.088889; market
    // 0.10 / (1 - 0.1 + 0.05) = 0.105263; w = 1 - (0.088889 - 0.105263) x 2 = 1.032749 and with
    // P(61) = 3, e = w^3 - 1 = 0.101498. P(49) = 1 leaves the growth undamped: end 110.1498.
    auto model = MakeCommitmentBank(0);
    model->P(49) = 1;
    model->P(62) = 2;
    model->P(61) = 3;
    model->P(281) = 0.05f;
    model->d(m, CompensatingBalance) = 0.15f;
    model->E(CompensatingBalanceRatio, 1) = 0.1f;
    model->d(m, PrimeLoanRate) = 0.08f;
    model->E(MarketPrimeLoanRate, 1) = 0.10f;
    SimulateCommitments(*model, m);
    EXPECT_NEAR(model->o(CommitmentsEnd), 110.1498, 1e-4);
}

}  // namespace
}  // namespace tlx
