// New loans of the five classes in model step 1.
#include <gtest/gtest.h>

#include <memory>

#include "decisions/decision_numbers.h"
#include "simulation/step1_blocks.h"
#include "state/indicators.h"
#include "state/items.h"

namespace tlx {
namespace {

constexpr int m = 1;

// Rate exponents P(10k + 51) are 1 and sensitivities P(10k + 52) 10, so a rate 0.01 below the
// market gives R = 1 + 0.01 x 10 - 1 = 0.1. The compensating balance equals the free allowance
// P(280 + k) = 0.1 and the market ratio, so c1 = 1 and c2 = 1 - 0.1 + 0.1 = 1. Refusal factor
// 1 - P(47) x 0.2 = 0.9 with P(47) = 0.5; no loan demand (ge48 = 0); commitments 100.
std::unique_ptr<ModelState> MakeLoanMarket() {
    auto model = std::make_unique<ModelState>();
    model->P(47) = 0.5f;
    model->P(94) = 0.5f;
    model->P(357) = 0.1f;
    model->P(358) = 1;
    model->d(m, CompensatingBalance) = 0.1f;
    model->E(CompensatingBalanceRatio, 1) = 0.1f;
    for (int k = 1; k <= 5; ++k) {
        model->P(10 * k + 51) = 1;
        model->P(10 * k + 52) = 10;
        model->o(LoanRefusalRate - 1 + k) = 0.2f;
    }
    for (int k = 1; k <= 3; ++k) {
        model->P(280 + k) = 0.1f;
        model->o(CommitmentsEnd - 1 + k) = 100;
        model->E(MarketPrimeLoanRate - 1 + k, 1) = 0.10f;
    }
    model->E(MarketMortgageRate, 1) = 0.08f;
    model->E(MarketConsumerLoanRate, 1) = 0.12f;
    model->o(PrevBankPremises) = 100;
    model->o(LoanPaymentsLast) = 50;
    return model;
}

TEST(Step1NewLoansTest, CommercialClassesDrawOnTheirCommitments) {
    struct {
        float rate;
        double newLoans;
    } cases[] = {
        // 0.9 x 100 x 0.33 x 1.1 = 32.67: below 36 % of the commitments.
        {0.09f, 32.67},
        // R = 0.3: 0.9 x 33 x 1.3 = 38.61, above 36 %: (38.61 - 36) x P(94) 0.5 + 36.
        {0.07f, 37.305},
        // Far above the market: R = max(0, 1 - 1) - 1 = -1, no new loans.
        {0.20f, 0},
    };
    for (const auto& c : cases) {
        auto model = MakeLoanMarket();
        // Officer effort and business development do not enter the commercial classes here.
        model->gofficereffect(m, 8) = 0.08f;
        model->gbizdeveffect(m, 8) = 0.08f;
        model->gbranchgrowth = 0.5f;
        model->d(m, PrimeLoanRate) = c.rate;
        SimulateNewLoans(*model, m);
        EXPECT_NEAR(model->o(NewLoans), c.newLoans, 1e-4) << c.rate;
    }
}

TEST(Step1NewLoansTest, CompensatingBalanceAboveTheAllowanceGrossesUpTheBanksRate) {
    auto model = MakeLoanMarket();
    model->d(m, CompensatingBalance) = 0.2f;  // c1 = 1 - (0.2 - 0.1) = 0.9
    model->d(m, HighLoanRate) = 0.09f;        // effective 0.1: as the market, R = 0
    model->ge48 = 2;
    model->P(66) = 0.1f;  // demand factor 2 x 0.1 + 1 = 1.2
    SimulateNewLoans(*model, m);
    // 0.9 x 1.2 x 100 x 0.33 x 1 = 35.64.
    EXPECT_NEAR(model->o(NewLoans + 1), 35.64, 1e-4);
}

TEST(Step1NewLoansTest, RealEstateAndConsumerRespondToRateSpreadBands) {
    // Effects: officer 0.02, business development 0.01, branch growth 0.05 x P(304 + k) 1.
    // Real estate: (1.05)^2 x 100 x 0.1 x (x + 1) x 0.9 = 9.9225 x (x + 1).
    // Consumer: 0.9 x 1 x 50 x (x + 1) = 45 x (x + 1).
    struct {
        const char* name;
        float overMarket;
        double realEstate, consumer;
    } cases[] = {
        // At the market: x = 0.02 + 0.01 + 0.05 + 0 = 0.08.
        {"at the market", 0, 9.9225 * 1.08, 45 * 1.08},
        // 0.01 over: t = -0.01 > -0.015. R = -0.1, x = -0.02; real estate x 2.2 -> -0.044;
        // consumer x 0 -> 0.
        {"within the band", 0.01f, 9.9225 * 0.956, 45},
        // 0.03 over: t = 0.01 > 0, x = -1: no loans (real estate stays 0, not 0.01).
        {"far above", 0.03f, 0, 0},
    };
    for (const auto& c : cases) {
        auto model = MakeLoanMarket();
        for (int k = 11; k <= 12; ++k) {
            model->gofficereffect(m, k) = 0.02f;
            model->gbizdeveffect(m, k) = 0.01f;
        }
        model->gbranchgrowth = 0.05f;
        model->P(308) = 1;
        model->P(309) = 1;
        model->d(m, RealEstateLoanRate) = 0.08f + c.overMarket;
        model->d(m, ConsumerLoanRate) = 0.12f + c.overMarket;
        SimulateNewLoans(*model, m);
        EXPECT_NEAR(model->o(NewLoans + 3), c.realEstate, 1e-4) << c.name;
        EXPECT_NEAR(model->o(NewLoansLast), c.consumer, 1e-4) << c.name;
    }
}

TEST(Step1NewLoansTest, NegativeRealEstateLendingBecomesASmallPositiveAmount) {
    auto model = MakeLoanMarket();
    // 0.01 over the market with sensitivity 100: R = |1 - 1| - 1 = -1; x = (-0.09 - 0.09 - 1) x
    // 2.2 = -2.596, so the formula gives a negative amount.
    model->P(92) = 100;
    model->gofficereffect(m, 11) = -0.09f;
    model->gbizdeveffect(m, 11) = -0.09f;
    model->d(m, RealEstateLoanRate) = 0.09f;
    SimulateNewLoans(*model, m);
    EXPECT_EQ(model->o(NewLoans + 3).f(), 0.01f);
}

}  // namespace
}  // namespace tlx
