// Commercial loan cohorts of model step 2 on a bank set up by hand: limits and refusals, the
// cohorts with their spread factors and charge-offs, non-accruing loans and interest.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "decisions/decision_numbers.h"
#include "simulation/step2_blocks.h"
#include "state/indicators.h"
#include "state/items.h"

namespace tlx {
namespace {

constexpr int m = 3;

// Limits of 999, no non-accruing loans (P(114) and the loss rates 0), effort factor 1.
std::unique_ptr<ModelState> MakeLoanBank() {
    auto gs = std::make_unique<ModelState>();
    for (int c = 1; c <= 3; ++c) gs->d(m, ClassItem(MaxNewLoansPrime, c)) = 999;
    gs->d(m, NewBusinessEffort) = 0.5f;
    gs->P(313) = 0.5f;
    return gs;
}

TEST(Step2CommercialLoans, NewLoansAreCutAtTheLimit) {
    struct Case {
        float newLoans, limit, expectedNew;
        double expectedRefused, expectedRate;  // refusal rate moves halfway from 0.2
    };
    const Case cases[] = {
        {0, 100, 0, 0.000001, 0.2},                               // no new loans: rate kept
        {100, 100, 100, 0.000001, 0.5 * 0.000001 / 100 + 0.1},    // at the limit: not cut
        {120, 100, 100, 20.000001, 0.5 * 20.000001 / 120 + 0.1},  // 20 above the limit
        {500, 999, 500, 0.000001, 0.5 * 0.000001 / 500 + 0.1},    // 999: no limit
    };
    for (const Case& k : cases) {
        auto gs = MakeLoanBank();
        gs->d(m, MaxNewLoansHigh) = k.limit;
        gs->o(ClassItem(NewLoans, kHigh)) = k.newLoans;
        gs->o(ClassItem(LoanRefusalRate, kHigh)) = 0.2f;
        SimulateCommercialLoans(*gs, m);
        EXPECT_EQ(gs->o(ClassItem(NewLoans, kHigh)), k.expectedNew);
        EXPECT_FLOAT_EQ(gs->o(ClassItem(LoansRefused, kHigh)), float(k.expectedRefused));
        EXPECT_FLOAT_EQ(gs->o(ClassItem(LoanRefusalRate, kHigh)), float(k.expectedRate));
    }
}

TEST(Step2CommercialLoans, CohortsPaymentsBalanceAndInterest) {
    // Prime. Spreads before the roll: new-loan spread 0.5 (becomes cohort 1's), cohort 1's -0.1
    // (becomes cohort 2's); with P(62) = 1 the factors are MinS(0.25, 0.5) = 0.25 and -0.1.
    // Charge-offs of last quarter g = 2, so 1 comes off each younger cohort.
    //   repaid in full:  payments 3 = old cohort 2 = 20
    //   cohort 2 = (1 + 0.1) x 0.35 x 40 - 1 = 14.4;  payments 2 = 40 - 14.4 - 1 = 24.6
    //   cohort 1 = (1 - 0.25) x 0.35 x 100 - 1 = 25.25;  payments 1 = 100 - 25.25 - 1 = 73.75
    //   end = 200 - (73.75 + 24.6 + 20) - 3 + 50 = 128.65; payments = 118.35
    //   next quarter: 0.65 x 25.25 = 16.4125 and 0.65 x 50 = 32.5; total 16.4125 + 14.4 + 32.5
    //   interest = 0.25 x 25.25 x (0.08 + 0.5) + 50 x 0.10 / 4 + 0.25 x 14.4 x (0.08 - 0.1)
    //            = 3.66125 + 1.25 - 0.072 = 4.83925
    auto gs = MakeLoanBank();
    gs->P(62) = 1;
    gs->d(m, PrimeLoanRate) = 0.10f;
    gs->E(MarketPrimeLoanRate, 1) = 0.08f;
    gs->o(NewLoanSpread) = 0.5f;
    gs->o(CommercialCohort1Spread) = -0.1f;
    gs->o(CommercialCohort1Amount) = 40;
    gs->o(CommercialCohort2Amount) = 20;
    gs->o(kLastQuarter + NewLoans) = 100;
    gs->glastchargeoff(m, kPrime) = 2;
    gs->glastchargeoff(1, kPrime) = 50;  // another bank's charge-offs play no part
    gs->o(LoanBeginBalance) = 200;
    gs->o(ChargeOffs) = 3;
    gs->o(NewLoans) = 50;
    gs->d(m, EffortResultLoans) = 0.7f;  // overwritten by the spread factors
    SimulateCommercialLoans(*gs, m);

    EXPECT_FLOAT_EQ(gs->o(CommercialCohort2Spread), -0.1f);
    EXPECT_FLOAT_EQ(gs->o(CommercialCohort1Spread), 0.5f);
    EXPECT_FLOAT_EQ(gs->o(NewLoanSpread), 0.10f - 0.08f);
    // Decisions 2 and 3 end the loop with the medium grade's factors (0: P(82) is 0).
    EXPECT_EQ(gs->d(m, EffortResultLoans), 0);
    EXPECT_EQ(gs->d(m, EffortResultBusinessDevelopment), 0);
    EXPECT_FLOAT_EQ(gs->o(ActualPaymentsCohort3), 20);
    EXPECT_FLOAT_EQ(gs->o(CommercialCohort2Amount), 14.4f);
    EXPECT_FLOAT_EQ(gs->o(ActualPaymentsCohort2), 24.6f);
    EXPECT_FLOAT_EQ(gs->o(CommercialCohort1Amount), 25.25f);
    EXPECT_FLOAT_EQ(gs->o(ActualPaymentsCohort1), 73.75f);
    EXPECT_FLOAT_EQ(gs->o(LoanEndBalance), 128.65f);
    EXPECT_FLOAT_EQ(gs->o(LoanPayments), 118.35f);
    EXPECT_FLOAT_EQ(gs->o(ProjectedPaymentsCohort1), 16.4125f);
    EXPECT_FLOAT_EQ(gs->o(ProjectedPaymentsNew), 32.5f);
    EXPECT_FLOAT_EQ(gs->o(NextQuarterPayments), 63.3125f);
    EXPECT_FLOAT_EQ(gs->o(QuarterlyLoanRate), 0.025f);
    EXPECT_NEAR(gs->o(PrimeLoanInterest), 4.83925, 1e-5);
    EXPECT_EQ(gs->o(NonAccruingLoans), 0);
    // The other grades had nothing: no NaN from their empty last-quarter balances.
    EXPECT_FLOAT_EQ(gs->o(CommercialLoans), 128.65f);
    EXPECT_EQ(gs->o(HighLoanInterest), 0);
    EXPECT_EQ(gs->o(MediumLoanInterest), 0);
}

// Non-accruing loans of the prime grade with last quarter's balance 100: effort factor 1,
// officer effect 0.2 (1 - 0.1), loss rate 0.02, P(104) = 2, P(114) = 0.5 (last quarter's 4 adds
// 2), letter-of-credit increase 3 (adds 0.9999).
//   x = 2 x 0.5 x 1 x 100 x 0.9 x 0.02 x ((r - 1) x 2 + 1) x h x (1 + k) + 2, r = end / 100.
TEST(Step2CommercialLoans, NonAccruingLoans) {
    struct Case {
        float begin;   // this quarter's balance (no cohorts, no new loans): end balance
        float policy;  // decision 120
        double expected;
    };
    const Case cases[] = {
        {110, 3, 1.8 * 1.2 * 1.0 * 1.055 + 2 + 0.9999},  // r 1.1: h = 1
        {110, 1, 1.8 * 1.2 * 1.0 * 0.9 + 2 + 0.9999},    // tight policy
        {110, 2, 1.8 * 1.2 * 1.0 * 0.955 + 2 + 0.9999},
        {110, 4, 1.8 * 1.2 * 1.0 * 1.225 + 2 + 0.9999},
        {110, 0, 1.8 * 1.2 * 1.0 + 2 + 0.9999},  // outside 1..4: no policy term
        {110, 5, 1.8 * 1.2 * 1.0 + 2 + 0.9999},
        {218.5f, 0, 1.8 * 3.37 * 1.1 + 2 + 0.9999},  // r 2.185: h = 1.1
        {400, 0, 1.8 * 7.0 * 1.2 + 2 + 0.9999},      // r 4: h capped at 1.2
    };
    for (const Case& k : cases) {
        auto gs = MakeLoanBank();
        gs->P(104) = 2;
        gs->P(114) = 0.5f;
        gs->E(LoanLossRatePrime, 2) = 0.02f;
        gs->gofficereffect(m, 8) = 0.2f;
        gs->d(m, GeneralCreditPolicy) = k.policy;
        gs->o(kLastQuarter + LoanEndBalance) = 100;
        gs->o(LoanBeginBalance) = k.begin;
        gs->o(NonAccruingLoans) = 4;
        gs->o(LocNonAccrualIncrease) = 3;
        SimulateCommercialLoans(*gs, m);
        EXPECT_NEAR(gs->o(NonAccruingLoans), k.expected, 2e-5) << k.begin << " " << k.policy;
    }
}

TEST(Step2CommercialLoans, GradeWithoutLastQuarterBalanceStaysFinite) {
    // Last quarter's balance 0 and 50 on the books now: the balance times the growth term tends to
    // 50 x P(104) = 100, growth is at its cap 1.2:
    //   x = 2 x 0.5 x 1 x 0.9 x 0.02 x 100 x 1.2 x 1 + 0.5 x 4 = 2.16 + 2 = 4.16
    auto gs = MakeLoanBank();
    gs->P(104) = 2;
    gs->P(114) = 0.5f;
    gs->E(LoanLossRatePrime, 2) = 0.02f;
    gs->gofficereffect(m, 8) = 0.2f;
    gs->o(LoanBeginBalance) = 50;
    gs->o(NonAccruingLoans) = 4;
    SimulateCommercialLoans(*gs, m);
    EXPECT_NEAR(gs->o(NonAccruingLoans), 4.16, 1e-5);
    EXPECT_TRUE(std::isfinite(gs->o(PrimeLoanInterest)));
}

TEST(Step2CommercialLoans, EffortResultsAreRestoredAtTheEnd) {
    auto gs = MakeLoanBank();
    gs->gofficereffect(m, 13) = 0.031f;
    gs->gbizdeveffect(m, 13) = 0.017f;
    gs->d(m, EffortResultLoans) = 0.25f;
    gs->d(m, EffortResultBusinessDevelopment) = -0.25f;
    RestoreEffortResults(*gs, m);
    EXPECT_EQ(gs->d(m, EffortResultLoans), 0.031f);
    EXPECT_EQ(gs->d(m, EffortResultBusinessDevelopment), 0.017f);
}

}  // namespace
}  // namespace tlx
