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
    auto model = std::make_unique<ModelState>();
    for (int c = 1; c <= 3; ++c) model->d(m, ClassItem(MaxNewLoansPrime, c)) = 999;
    model->d(m, NewBusinessEffort) = 0.5f;
    model->P(313) = 0.5f;
    return model;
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
        auto model = MakeLoanBank();
        model->d(m, MaxNewLoansHigh) = k.limit;
        model->o(ClassItem(NewLoans, kHigh)) = k.newLoans;
        model->o(ClassItem(LoanRefusalRate, kHigh)) = 0.2f;
        SimulateCommercialLoans(*model, m);
        EXPECT_EQ(model->o(ClassItem(NewLoans, kHigh)), k.expectedNew);
        EXPECT_FLOAT_EQ(model->o(ClassItem(LoansRefused, kHigh)), float(k.expectedRefused));
        EXPECT_FLOAT_EQ(model->o(ClassItem(LoanRefusalRate, kHigh)), float(k.expectedRate));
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
    auto model = MakeLoanBank();
    model->P(62) = 1;
    model->d(m, PrimeLoanRate) = 0.10f;
    model->E(MarketPrimeLoanRate, 1) = 0.08f;
    model->o(NewLoanSpread) = 0.5f;
    model->o(CommercialCohort1Spread) = -0.1f;
    model->o(CommercialCohort1Amount) = 40;
    model->o(CommercialCohort2Amount) = 20;
    model->o(kLastQuarter + NewLoans) = 100;
    model->glastchargeoff(m, kPrime) = 2;
    model->glastchargeoff(1, kPrime) = 50;  // another bank's charge-offs play no part
    model->o(LoanBeginBalance) = 200;
    model->o(ChargeOffs) = 3;
    model->o(NewLoans) = 50;
    model->d(m, EffortResultLoans) = 0.7f;  // overwritten by the spread factors
    SimulateCommercialLoans(*model, m);

    EXPECT_FLOAT_EQ(model->o(CommercialCohort2Spread), -0.1f);
    EXPECT_FLOAT_EQ(model->o(CommercialCohort1Spread), 0.5f);
    EXPECT_FLOAT_EQ(model->o(NewLoanSpread), 0.10f - 0.08f);
    // Decisions 2 and 3 end the loop with the medium grade's factors (0: P(82) is 0).
    EXPECT_EQ(model->d(m, EffortResultLoans), 0);
    EXPECT_EQ(model->d(m, EffortResultBusinessDevelopment), 0);
    EXPECT_FLOAT_EQ(model->o(ActualPaymentsCohort3), 20);
    EXPECT_FLOAT_EQ(model->o(CommercialCohort2Amount), 14.4f);
    EXPECT_FLOAT_EQ(model->o(ActualPaymentsCohort2), 24.6f);
    EXPECT_FLOAT_EQ(model->o(CommercialCohort1Amount), 25.25f);
    EXPECT_FLOAT_EQ(model->o(ActualPaymentsCohort1), 73.75f);
    EXPECT_FLOAT_EQ(model->o(LoanEndBalance), 128.65f);
    EXPECT_FLOAT_EQ(model->o(LoanPayments), 118.35f);
    EXPECT_FLOAT_EQ(model->o(ProjectedPaymentsCohort1), 16.4125f);
    EXPECT_FLOAT_EQ(model->o(ProjectedPaymentsNew), 32.5f);
    EXPECT_FLOAT_EQ(model->o(NextQuarterPayments), 63.3125f);
    EXPECT_FLOAT_EQ(model->o(QuarterlyLoanRate), 0.025f);
    EXPECT_NEAR(model->o(PrimeLoanInterest), 4.83925, 1e-5);
    EXPECT_EQ(model->o(NonAccruingLoans), 0);
    // The other grades had nothing: no NaN from their empty last-quarter balances.
    EXPECT_FLOAT_EQ(model->o(CommercialLoans), 128.65f);
    EXPECT_EQ(model->o(HighLoanInterest), 0);
    EXPECT_EQ(model->o(MediumLoanInterest), 0);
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
        auto model = MakeLoanBank();
        model->P(104) = 2;
        model->P(114) = 0.5f;
        model->E(LoanLossRatePrime, 2) = 0.02f;
        model->gofficereffect(m, 8) = 0.2f;
        model->d(m, GeneralCreditPolicy) = k.policy;
        model->o(kLastQuarter + LoanEndBalance) = 100;
        model->o(LoanBeginBalance) = k.begin;
        model->o(NonAccruingLoans) = 4;
        model->o(LocNonAccrualIncrease) = 3;
        SimulateCommercialLoans(*model, m);
        EXPECT_NEAR(model->o(NonAccruingLoans), k.expected, 2e-5) << k.begin << " " << k.policy;
    }
}

TEST(Step2CommercialLoans, GradeWithoutLastQuarterBalanceStaysFinite) {
    // Last quarter's balance 0 and 50 on the books now: the balance times the growth term tends to
    // 50 x P(104) = 100, growth is at its cap 1.2:
    //   x = 2 x 0.5 x 1 x 0.9 x 0.02 x 100 x 1.2 x 1 + 0.5 x 4 = 2.16 + 2 = 4.16
    auto model = MakeLoanBank();
    model->P(104) = 2;
    model->P(114) = 0.5f;
    model->E(LoanLossRatePrime, 2) = 0.02f;
    model->gofficereffect(m, 8) = 0.2f;
    model->o(LoanBeginBalance) = 50;
    model->o(NonAccruingLoans) = 4;
    SimulateCommercialLoans(*model, m);
    EXPECT_NEAR(model->o(NonAccruingLoans), 4.16, 1e-5);
    EXPECT_TRUE(std::isfinite(model->o(PrimeLoanInterest)));
}

TEST(Step2CommercialLoans, EffortResultsAreRestoredAtTheEnd) {
    auto model = MakeLoanBank();
    model->gofficereffect(m, 13) = 0.031f;
    model->gbizdeveffect(m, 13) = 0.017f;
    model->d(m, EffortResultLoans) = 0.25f;
    model->d(m, EffortResultBusinessDevelopment) = -0.25f;
    RestoreEffortResults(*model, m);
    EXPECT_EQ(model->d(m, EffortResultLoans), 0.031f);
    EXPECT_EQ(model->d(m, EffortResultBusinessDevelopment), 0.017f);
}

}  // namespace
}  // namespace tlx
