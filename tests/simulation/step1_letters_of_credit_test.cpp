// Letters of credit and money market savings, the last block of model step 1.
#include <gtest/gtest.h>

#include <memory>

#include "decisions/decision_numbers.h"
#include "simulation/step1_blocks.h"
#include "state/indicators.h"
#include "state/items.h"

namespace tlx {
namespace {

constexpr int m = 1;

// No loan demand (ge48 = 0), so the demand factor D is 1. Officer effects of segments 1, 8, 9,
// 10: 0.01 + 0.02 + 0.03 + 0.04 = e = 0.1. Letters of credit outstanding 100. Savings: last
// quarter 110 of which 10 trust deposits; P(153) = 1, P(161) = 0.5; the market savings rate
// 0.06 is above the annualised yield 0.05, so the market factor u is 1.
std::unique_ptr<ModelState> MakeLetterBook() {
    auto model = std::make_unique<ModelState>();
    model->gofficereffect(m, 1) = 0.02f;
    model->gofficereffect(m, 8) = 0.01f;
    model->gofficereffect(m, 9) = 0.03f;
    model->gofficereffect(m, 10) = 0.04f;
    model->o(LocEndBalance) = 100;
    model->P(153) = 1;
    model->P(161) = 0.5f;
    model->P(250) = 100;
    model->P(155) = 2;
    model->E(MarketSavingsRate, 1) = 0.06f;
    model->d(m, MoneyMarketRate) = 0.06f;
    model->gyield(1, 1) = 0.0125;
    model->o(PrevMoneyMarketSavings) = 110;
    model->o(TrustTimeDeposits) = 10;
    return model;
}

TEST(Step1LettersOfCreditTest, PolicyClassGivesThePolicyFactor) {
    struct {
        float decision, item169;
        double x, q;
    } cases[] = {
        {4, 4, 4, 0.25},  {3, 4, 3.5, 0.15}, {3, 3, 3, 0.15}, {2, 2, 2, 0.05}, {3, 0, 1.5, 0},
        {2, 0, 1, -0.15}, {0, 0, 0, 0},      {4, 5, 4.5, 0},  {1, 0, 0.5, 0},
    };
    for (const auto& c : cases) {
        auto model = MakeLetterBook();
        model->d(m, LetterOfCreditPolicy) = c.decision;
        model->o(169) = c.item169;
        SimulateLettersOfCredit(*model, m);
        EXPECT_EQ(model->gtemp1, c.x) << c.decision << " " << c.item169;
        EXPECT_NEAR(model->gtemp2, c.q, 1e-8) << c.decision << " " << c.item169;
    }
}

TEST(Step1LettersOfCreditTest, TheBookRollsForwardAQuarter) {
    auto model = MakeLetterBook();
    model->d(m, LetterOfCreditPolicy) = 3;
    model->o(169) = 4;     // q = 0.15
    model->gwork(77) = 2;  // premises addition of the branch block
    for (int k = 1; k <= 3; ++k) model->o(NewLoans - 1 + k) = 10;
    model->o(NewLoans + 3) = 10;
    SimulateLettersOfCredit(*model, m);
    EXPECT_NEAR(model->gtemp6, 0.1, 1e-8);
    EXPECT_EQ(model->o(LocBeginBalance), 100);
    EXPECT_NEAR(model->o(LocNewGuarantees), 31.25, 1e-5);  // 1 x (0.1 + 1 + 0.15) x 100 / 4
    EXPECT_NEAR(model->o(LocLapsed), 21, 1e-5);
    EXPECT_NEAR(model->o(LocDrawdowns), 4, 1e-6);
    EXPECT_NEAR(model->o(LocEndBalance), 106.25, 1e-5);
    EXPECT_NEAR(model->o(LocNonAccrualIncrease), 0.357075, 1e-6);  // 1.15^2 x 4 x 0.0675
    EXPECT_NEAR(model->o(LocDirectExpenses), 0.0195915, 1e-7);     // 0.85^1.5 x 100 x 0.00025
    EXPECT_NEAR(model->o(LocFees), 0.06640625, 1e-7);              // 106.25 x 0.0025 / 4
    // Each commercial class gets the premises addition and the whole of the drawdowns.
    for (int k = 1; k <= 3; ++k) EXPECT_NEAR(model->o(NewLoans - 1 + k), 16, 1e-5) << k;
    EXPECT_EQ(model->o(NewLoans + 3), 10);
}

TEST(Step1LettersOfCreditTest, LoanDemandRaisesTheBook) {
    auto model = MakeLetterBook();
    model->ge48 = 1;
    model->P(56) = 0.1f;
    model->P(66) = 0.1f;
    model->P(76) = 0.1f;
    SimulateLettersOfCredit(*model, m);
    // D = 0.3 x 0.33 + 1 = 1.099.
    EXPECT_NEAR(model->o(LocLapsed), 1.099 * 21, 1e-5);
    EXPECT_NEAR(model->o(LocDrawdowns), 1.099 * 4, 1e-5);
}

TEST(Step1LettersOfCreditTest, WithoutLettersOutstandingLoansGrowOnlyByThePremisesAddition) {
    auto model = MakeLetterBook();
    model->o(LocEndBalance) = 0;
    model->gwork(77) = 2;
    SimulateLettersOfCredit(*model, m);
    for (int item = LocBeginBalance; item <= LocFees; ++item) EXPECT_EQ(model->o(item), 0) << item;
    EXPECT_EQ(model->o(LocDirectExpenses), 0);
    EXPECT_EQ(model->o(LocNonAccrualIncrease), 0);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(model->o(NewLoans - 1 + k), 2) << k;
}

TEST(Step1LettersOfCreditTest, MoneyMarketSavingsMoveTowardsTheTarget) {
    struct {
        const char* name;
        float marketRate, bankRate, lastSpread;
        double savings;
    } cases[] = {
        // u = 1, y = 0: the target equals the base 100.
        {"market at the yield", 0.06f, 0.06f, 0, 100},
        // z = 0.04 - 0.05 = -0.01: u = 1 + (-0.000001 x 100 - 0.02) = 0.9799; target 97.99.
        {"market below the yield", 0.04f, 0.04f, 0, 50 + 0.5 * 97.99},
        // A spread cut of exactly 0.005 does not count.
        {"cut of 0.005", 0.06f, 0.06f, 0.005f, 100},
        // A cut of 0.02 costs 20 %.
        {"cut of 0.02", 0.06f, 0.06f, 0.02f, 80},
        // Raising the rate 0.01 above the market: y = 0.01 x P(160) 1, target 101, no cut.
        {"raise", 0.06f, 0.07f, 0, 100.5},
    };
    for (const auto& c : cases) {
        auto model = MakeLetterBook();
        model->P(160) = 1;
        model->E(MarketSavingsRate, 1) = c.marketRate;
        model->d(m, MoneyMarketRate) = c.bankRate;
        model->o(SavingsRateSpread) = c.lastSpread;
        SimulateLettersOfCredit(*model, m);
        EXPECT_NEAR(model->o(MoneyMarketSavings), c.savings, 1e-4) << c.name;
        EXPECT_NEAR(model->o(SavingsRateSpread), double(c.bankRate) - double(c.marketRate), 1e-9) << c.name;
    }
}

TEST(Step1LettersOfCreditTest, MarketFactorNeverFallsBelowOneHalf) {
    auto model = MakeLetterBook();
    model->E(MarketSavingsRate, 1) = 0.04f;
    model->d(m, MoneyMarketRate) = 0.04f;
    model->P(155) = 100;  // 1 - 1.0001 < 0.5: u = 0.5, target 50
    SimulateLettersOfCredit(*model, m);
    EXPECT_NEAR(model->o(MoneyMarketSavings), 75, 1e-4);
}

}  // namespace
}  // namespace tlx
