// Loan-loss provisions, charge-offs, reserves and non-accruing loans of model step 1.
#include <gtest/gtest.h>

#include <memory>

#include "decisions/decision_numbers.h"
#include "simulation/step1_blocks.h"
#include "state/indicators.h"
#include "state/items.h"

namespace tlx {
namespace {

constexpr int m = 3;

// Effort factor f = ((max(0.4, effort) + P(228)) x P(229) + 1)^2 = ((0.4 + 0.1) x 1 + 1)^2 = 2.25.
// Every class: last balance 400, loss rate 0.04, non-accruing 2, reserve 10, last charge-offs
// 1.5, P(303) = 0.5, so the provision is 2.25 x (0.04 x 0.25 x 400) x (g + 1) x 0.25 +
// 1.04 x 0.5 x 2 = 2.25 x (g + 1) + 1.04 (3.29 without a credit policy).
std::unique_ptr<ModelState> MakeLoanBook() {
    auto model = std::make_unique<ModelState>();
    model->P(228) = 0.1f;
    model->P(229) = 1;
    model->P(303) = 0.5f;
    model->P(114) = 0.5f;
    model->P(313) = 0.5f;
    model->d(m, NewBusinessEffort) = 0.2f;
    for (int k = 1; k <= 5; ++k) {
        model->o(PrevPrimeLoansOrMuniAParTotal - 1 + k) = 400;
        model->E(LoanLossRatePrime - 1 + k, 2) = 0.04f;
        model->o(NonAccruingLoans - 1 + k) = 2;
        model->o(LoanLossReserve - 1 + k) = 10;
        model->o(ChargeOffs - 1 + k) = 1.5f;
    }
    // Syndicated: reserve 8, slot 3 holds 40, slot 8 holds 50, loss rate 0.0025.
    model->dd(m, SyndicatedReserve) = 8;
    model->dd(m, SyndicatedAmountLadder + 3) = 40;
    model->dd(m, SyndicatedAmountLadderLast) = 50;
    model->E(SyndicatedLossRate, 1) = 0.0025f;
    // Credit cards: receivables 100, loss rate 0.08, non-accruing 1, reserve 6.
    model->o(PrevCreditCardReceivables) = 100;
    model->E(LoanLossRateCreditCard, 2) = 0.08f;
    model->o(NonAccruingLoansLast) = 1;
    model->o(LoanLossReserveLast) = 6;
    return model;
}

TEST(Step1ProvisionsTest, ClassesOpenTheQuarterFromLastQuartersBook) {
    auto model = MakeLoanBook();
    SimulateProvisions(*model, m);
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(model->o(LoanBeginBalance - 1 + k), 400) << k;
        EXPECT_EQ(model->glastchargeoff(m, k).f(), 1.5f) << k;
        EXPECT_NEAR(model->o(LoanLossProvision - 1 + k), 3.29, 1e-5) << k;
        EXPECT_EQ(model->o(LoanLossReserveBegin - 1 + k), 10) << k;
        // Charge-offs (3.29 + 10) / 4 = 3.3225; reserve 10 - 3.3225 + 3.29 = 9.9675.
        EXPECT_NEAR(model->o(ChargeOffs - 1 + k), 3.3225, 1e-5) << k;
        EXPECT_NEAR(model->o(LoanLossReserve - 1 + k), 9.9675, 1e-5) << k;
        // Step 2 reads last quarter's balance net of this quarter's charge-offs.
        EXPECT_NEAR(model->o(PrevPrimeLoansOrMuniAParTotal - 1 + k), 396.6775, 1e-4) << k;
    }
    // Another bank's charge-offs are left alone.
    EXPECT_EQ(model->glastchargeoff(1, 1), 0);
}

TEST(Step1ProvisionsTest, SyndicatedLossesComeOutOfTheThreeQuarterSlotFirst) {
    auto model = MakeLoanBook();
    SimulateProvisions(*model, m);
    // Charge-offs 0.0025 x 40 = 0.1; slot 39.9; provision 50 x 0.0012 - 39.9 x 0.0012 + 0.1 =
    // 0.11212; reserve 8 - 0.1 + 0.11212 = 8.01212.
    EXPECT_EQ(model->dd(m, SyndicatedReserveBegin), 8);
    EXPECT_NEAR(model->dd(m, SyndicatedChargeOffs), 0.1, 1e-7);
    EXPECT_NEAR(model->dd(m, SyndicatedAmountLadder + 3), 39.9, 1e-5);
    EXPECT_NEAR(model->dd(m, SyndicatedProvision), 0.11212, 1e-6);
    EXPECT_NEAR(model->dd(m, SyndicatedReserve), 8.01212, 1e-5);
}

TEST(Step1ProvisionsTest, CreditCardsAndTheTotalProvision) {
    auto model = MakeLoanBook();
    SimulateProvisions(*model, m);
    // Provision 2.25 x (0.08 x 0.25 x 100) x 1 x 0.5 + 1.08 x 0.5 x 1 = 2.25 + 0.54 = 2.79;
    // charge-offs 2.79 / 4 + 6 / 4 = 2.1975; reserve 6 - 2.1975 + 2.79 = 6.5925.
    EXPECT_EQ(model->o(CreditCardBeginBalance), 100);
    EXPECT_NEAR(model->o(CreditCardLossProvision), 2.79, 1e-6);
    EXPECT_EQ(model->o(LoanLossReserveBeginLast), 6);
    EXPECT_NEAR(model->o(ChargeOffsLast), 2.1975, 1e-6);
    EXPECT_NEAR(model->o(LoanLossReserveLast), 6.5925, 1e-6);
    // h = max(0.8, (0.4 / 0.5)^2) = 0.8; non-accruing 2 x 0.5 x 0.8 x 100 x 1 x 0.08 + 1 x 0.5.
    EXPECT_NEAR(model->o(NonAccruingLoansLast), 6.9, 1e-6);
    // Total: five classes 5 x 3.29, syndicated 0.11212, credit cards 2.79.
    EXPECT_NEAR(model->o(ProvisionForLoanLosses), 19.35212, 1e-5);
}

TEST(Step1ProvisionsTest, NonAccruingRealEstateAndConsumerLoansAreSmoothedAndNeverNegative) {
    auto model = MakeLoanBook();
    model->gofficereffect(m, 12) = 0.1f;
    SimulateProvisions(*model, m);
    // Real estate: 2 x 0.5 x 0.8 x 396.6775 x 1 x 0.04 x 1 + 2 x 0.5 = 12.69368 + 1.
    EXPECT_NEAR(model->o(NonAccruingLoans + 3), 13.69368, 1e-4);
    // Consumer: the officer effect 0.1 takes 5 % off the new term: 12.69368 x 0.95 + 1.
    EXPECT_NEAR(model->o(NonAccruingLoans + 4), 13.058996, 1e-4);

    auto neg = MakeLoanBook();
    neg->E(LoanLossRateRealEstate, 2) = -0.5f;
    SimulateProvisions(*neg, m);
    EXPECT_EQ(neg->o(NonAccruingLoans + 3), 0);
}

TEST(Step1ProvisionsTest, CreditPolicyAndEffortFactors) {
    struct {
        float policy, effort;
        double provision;
    } cases[] = {
        {0, 0.2f, 3.29},                                    // no policy factor
        {1, 0.2f, 2.025 + 1.04},                            // 2.25 x 0.9
        {2, 0.2f, 2.14875 + 1.04},                          // 2.25 x 0.955
        {3, 0.2f, 2.37375 + 1.04},                          // 2.25 x 1.055
        {4, 0.2f, 2.75625 + 1.04},                          // 2.25 x 1.225
        {5, 0.2f, 3.29},                                    // outside 1..4: none
        {2.5f, 0.2f, 3.29},        {0, 0.0f, 3.29},         // effort below 0.4 counts as 0.4
        {0, 0.4f, 3.29},           {0, 0.6f, 2.89 + 1.04},  // f = (0.7 + 1)^2 = 2.89
    };
    for (const auto& c : cases) {
        auto model = MakeLoanBook();
        model->d(m, GeneralCreditPolicy) = c.policy;
        model->d(m, NewBusinessEffort) = c.effort;
        SimulateProvisions(*model, m);
        EXPECT_NEAR(model->o(LoanLossProvision), c.provision, 1e-5) << c.policy << " " << c.effort;
    }
}

TEST(Step1ProvisionsTest, AReserveWithoutProvisionRunsOffByAQuarter) {
    auto model = MakeLoanBook();
    model->E(LoanLossRatePrime, 2) = 0;
    model->o(NonAccruingLoans) = 0;
    SimulateProvisions(*model, m);
    EXPECT_EQ(model->o(LoanLossProvision), 0);
    EXPECT_EQ(model->o(ChargeOffs), 2.5);
    EXPECT_EQ(model->o(LoanLossReserve), 7.5);
}

}  // namespace
}  // namespace tlx
