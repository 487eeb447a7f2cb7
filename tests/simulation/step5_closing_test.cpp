// Model step 5, closing computations: ladder payments, capital adequacy, stock-price factors, the
// stock price and next quarter's limits and rates, on banks set up by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "decisions/decision_numbers.h"
#include "simulation/step5_blocks.h"
#include "state/indicators.h"
#include "state/items.h"
#include "state/model_parameters.h"

namespace tlx {
namespace {

constexpr int m = 4;

std::unique_ptr<ModelState> Bank(float label = 2.3f, int cycle = 7) {
    auto model = std::make_unique<ModelState>();
    LoadModelParameters(*model);
    model->gcurcycle = label;
    model->gcurrentcycle = cycle;
    return model;
}

TEST(LadderPaymentsTest, PrincipalPartOfTheLevelPayment) {
    struct Case {
        int slot;
        double principal, rate, due;
    } cases[] = {
        {1, 100, 0.02, 100},        // the last quarter repays everything
        {2, 100, 0.01, 49.751244},  // payment 50.751244 less interest 1
        {4, 80, 0.0, 20},           // no interest: repaid evenly
        {4, 0, 0.0, 0},             // an empty slot
        {3, 60, 1e-9, 20},          // a rate too small for single precision
    };
    for (const auto& c : cases) {
        auto model = Bank();
        model->o(ConsumerLoanLadder + c.slot - 1) = c.principal;
        model->o(ConsumerRateLadder + c.slot - 1) = c.rate;
        SumLadderPayments(*model, NextQuarterPayments + 4, ConsumerLoanLadder, ConsumerRateLadder, 8);
        // A, B and C are each held in single precision, so the sum is close, not exact.
        EXPECT_NEAR(model->o(NextQuarterPayments + 4), c.due, 2e-4) << c.slot << " " << c.rate;
    }
}

TEST(CapitalAdequacyTest, WeightedBalancesMismatchAndFirstQuarterCharge) {
    for (float label : {1.1f, 2.3f}) {
        auto model = Bank(label);
        model->o(FedFundsSold) = 100;        // 1.5 of risk, and 100 repricing assets
        model->o(MoneyMarketSavings) = 60;   // 60 repricing liabilities: mismatch 0.02 x 40 = 0.8
        model->o(LoanEndBalance + 2) = 50;   // medium loans: 3.0
        model->o(NonAccruingLoans + 1) = 2;  // half: 1.0
        model->dd(m, SyndicatedLoans) = 25;  // 1.0
        model->dd(m, SpeculativeCapital) = 0.7;
        model->o(CommonStock) = 10;
        model->o(LoanLossReserve) = 4;  // half counts as capital
        const double risk = 1.5 + 3.0 + 1.0 + 1.0 + 0.7 + 0.8 + (label == 1.1f ? 4.184192 : 0);
        ComputeCapitalAdequacy(*model, m);
        EXPECT_NEAR(model->o(CapitalAdequacyRatio), 12 / risk, 1e-6) << label;
    }
}

TEST(StockFactorsTest, DividendCutsAndTheirFading) {
    struct Case {
        double last, now, cutFactorBefore, f11;
    } cases[] = {
        {0.50, 0.0, 0, -0.2},       // recorded 0.01: s = 0.98, capped at -0.2
        {0.40, 0.30, 0, -0.15},     // s = 0.25
        {0.50, 0.499995, 0, 0},     // within 0.00001: no cut
        {0.0, 0.0, -0.15, -0.075},  // no cut: the penalty halves
        {0.01, 0.0, -0.075, -0.0375},
    };
    for (const auto& c : cases) {
        auto model = Bank();
        model->o(SharesIssued) = 1;
        model->o(DividendHistory + 6) = c.last;  // cycle 6, last quarter
        model->d(m, DividendPerShare) = c.now;
        model->o(DividendCutFactor) = c.cutFactorBefore;
        ComputeStockFactors(*model, m);
        EXPECT_NEAR(model->gstockfactor(11, m), c.f11, 1e-7) << c.last << " " << c.now;
        EXPECT_EQ(model->o(DividendCutFactor).f(), model->gstockfactor(11, m).f());
        EXPECT_NEAR(model->o(DividendHistory + 7), std::max(0.01, c.now), 1e-7);
    }
}

TEST(StockFactorsTest, LeverageAndCapitalFactors) {
    struct Case {
        double notes, equity, car, f1, f2;
    } cases[] = {
        {22.5, 100, 1.2, 0.1, -0.025},         // v = 0.225 takes the second branch
        {30, 100, 1.5, 0.15, -0.875 * 0.125},  // capped at 0.3 over; v - 0.175 capped at 0.125
        {10, 100, 0.5, -0.25, 0.0375},         // no lower bound on factor 1
        {0, 100, 1.0, 0, 0.05},                // MaxS(-0.1, -0.175)
    };
    for (const auto& c : cases) {
        auto model = Bank();
        model->o(SharesIssued) = 1;
        model->o(CapitalNotes) = c.notes;
        model->o(TotalEquity) = c.equity;
        model->o(CapitalAdequacyRatio) = c.car;
        ComputeStockFactors(*model, m);
        EXPECT_NEAR(model->gstockfactor(1, m), c.f1, 1e-6) << c.notes << " " << c.car;
        EXPECT_NEAR(model->gstockfactor(2, m), c.f2, 1e-6) << c.notes << " " << c.car;
        EXPECT_EQ(double(model->gstockfactor(12, m)), 0.0);
    }
}

TEST(StockFactorsTest, KIsOnePlusTheElevenFactorsAndNeverNaNWithoutBalances) {
    auto model = Bank();  // no shares, no equity, no loans, no resources
    const Single k = ComputeStockFactors(*model, m);
    double sum = 1;
    for (int i = 1; i <= 12; ++i) {
        EXPECT_TRUE(std::isfinite(model->gstockfactor(i, m).f())) << i;
        if (i <= 11) sum += model->gstockfactor(i, m);
    }
    EXPECT_NEAR(k, sum, 1e-6);
    EXPECT_EQ(model->gstockfactor(13, m).f(), k.f());
    EXPECT_TRUE(std::isfinite(model->o(SmoothedOperatingEPS).f()));
}

TEST(StockFactorsTest, SecuritiesLossesLowerTheFirstSmoothedEps) {
    for (double gains : {-2.0, 2.0}) {
        auto model = Bank();
        model->o(SharesIssued) = 2;
        model->o(PrevSharesIssued) = 2;
        model->o(PrevSmoothedOperatingEPS) = 1;
        model->o(OperatingIncomeAfterTax) = 4;
        model->o(AfterTaxSecuritiesGains) = gains;
        ComputeStockFactors(*model, m);
        // (0.65 x 1 x 2 + (loss + 4) x 0.35) / 2
        const double loss = gains < 0 ? gains : 0;
        EXPECT_NEAR(model->o(SmoothedOperatingEPS), (0.65 * 2 + (loss + 4) * 0.35) / 2, 1e-6) << gains;
        EXPECT_EQ(model->gsecloss(m).f(), float(loss));
        // Gains per share smoothed: a gain counts at a quarter.
        const double g = gains / 2 > 0 ? gains / 2 / 4 : gains / 2;
        EXPECT_NEAR(model->o(SmoothedSecuritiesGainPerShare), std::max(0.0, g * 0.7), 1e-7);
    }
}

TEST(StockFactorsTest, LastQuarterKeepsItsDividendApartFromTheSmoothedGains) {
    // Quarter 4.4 is cycle 16, whose history item would be the smoothed gains per share.
    auto model = Bank(4.4f, 16);
    model->o(SharesIssued) = 1;
    model->o(AfterTaxSecuritiesGains) = -0.2;  // a loss: the gains per share fall to 0.3 x 0.5 - 0.14
    model->o(SmoothedSecuritiesGainPerShare) = 0.5;
    model->o(DividendHistory + 15) = 0.40;  // 4.3
    model->d(m, DividendPerShare) = 0.30;
    ComputeStockFactors(*model, m);
    EXPECT_NEAR(model->o(SmoothedSecuritiesGainPerShare), 0.5 * 0.3 - 0.2 * 0.7, 1e-7);
    EXPECT_NEAR(model->gstockfactor(11, m), -0.15, 1e-7);  // the cut from 0.40 to 0.30 is seen
    EXPECT_EQ(DividendHistoryItem(*model, m, 16).f(), 0.3f);
}

TEST(StockPriceTest, EarningsLagsPriceAndFloor) {
    auto model = Bank();
    model->o(SharesIssued) = 10;
    model->o(PrevSharesIssued) = 10;
    model->o(IncomeBeforeTaxes) = -30;  // a loss: stock EPS is still 1
    model->o(TotalEquity) = 200;
    model->E(MarketPriceEarnings, 2) = 8;
    ComputeStockPrice(*model, m, 1.0);
    EXPECT_EQ(model->dd(m, StockEPS).f(), 1.0f);
    EXPECT_EQ(model->dd(m, WeightedStockEPS).f(), 1.0f);  // both lags seeded with it
    EXPECT_EQ(model->dd(m, StockEPSLag).f(), 1.0f);
    EXPECT_EQ(model->dd(m, StockEPSLagLast).f(), 1.0f);
    // (1 x 4 x 0.2 + 1 x 4 x 0.8) x 8 x 0.5 + 20 x 0.5 = 16 + 10
    EXPECT_NEAR(model->o(StockPrice), 26, 1e-5);
    // Floor 0.041 x 20 x 8 x 0.75 = 4.92, stored whether or not it binds.
    EXPECT_NEAR(model->gstockfactor(18, m), 4.92, 1e-6);

    // With K = 0 the price is half the book value, 10, below the floor 0.041 x 20 x 20 x 0.75.
    model->E(MarketPriceEarnings, 2) = 20;
    ComputeStockPrice(*model, m, 0.0);
    EXPECT_NEAR(model->o(StockPrice), 12.3, 1e-5);
    EXPECT_NEAR(model->gstockfactor(18, m), 12.3, 1e-5);
}

TEST(StockPriceTest, NonOperatingGainsCountAtATenthAndLossesInFull) {
    for (double n : {10.0, -10.0}) {
        auto model = Bank();
        model->o(SharesIssued) = 1;
        model->o(IncomeBeforeTaxes) = 100;
        model->ggainloss(m, 3) = n;
        ComputeStockPrice(*model, m, 1.0);
        const double counted = n > 0 ? 1 : -10;
        EXPECT_NEAR(model->dd(m, StockEPS), (100 + counted) * 0.52, 1e-4) << n;
    }
}

TEST(NextLimitsTest, FedFundsAndCDsAvailable) {
    struct Case {
        double car, income, fedFunds, cds;
    } cases[] = {
        {1.2, 1, (0.02 + 0.2) * 1000, 600 - 500},
        {0.9, 1, (0.02 + 0.1) * 1000, 100},
        {0.7, 1, 0.02 * 1000, 0},
        {0.82, 1, 0.02 * 1000 + 0.06 * 1000, 50},  // CDs halved
        {0.79, 1, 0.02 * 1000 + 0.045 * 1000, 0},  // no CDs
        {1.2, -1, 0, 100},                         // no income: no fed funds
    };
    for (const auto& c : cases) {
        auto model = Bank();
        model->ge49 = 2;
        model->o(CapitalAdequacyRatio) = c.car;
        model->o(TotalResources) = 1000;
        model->o(PrivateCDs) = 500;
        model->o(NetIncome) = c.income;
        ComputeStockFactors(*model, m);  // not needed for the limits; proves the order does not matter
        SetNextQuarterLimits(*model, m);
        EXPECT_NEAR(model->o(FedFundsAvailable), c.fedFunds, 1e-3) << c.car << " " << c.income;
        EXPECT_NEAR(model->o(CDsAvailable), c.cds, 1e-3) << c.car << " " << c.income;
    }
}

TEST(NextLimitsTest, CDRatesMoveWithCapitalAndReturn) {
    auto rate = [](double car, double netIncome) {
        auto model = Bank();
        model->o(CapitalAdequacyRatio) = car;
        model->o(TotalResources) = 1000;
        model->o(PrevTotalEquity) = 100;
        model->o(NetIncome) = netIncome;
        model->P(330) = 0.01;
        SetNextQuarterLimits(*model, m);
        return double(model->o(CDRate + 1));  // 6 months
    };
    const double base = rate(1.0, 5);  // ROE 20 %, inside the capital band
    EXPECT_NEAR(rate(0.9, 5) - base, 0.004375, 1e-7);
    EXPECT_NEAR(rate(1.3, 5) - base, -0.0025, 1e-7);
    EXPECT_NEAR(rate(1.0, -0.5) - base, 0.00375, 1e-7);  // -2 % a year
}

TEST(NextLimitsTest, BankWithoutBranchesOrEquityGetsFiniteFigures) {
    auto model = Bank();
    SetNextQuarterLimits(*model, m);
    for (int k : {BranchEffect, BranchEffect + 4, NewPremisesPerBranch, CapitalNotesOfferRate, CDRate}) {
        EXPECT_TRUE(std::isfinite(model->o(k).f())) << k;
    }
}

TEST(CompetitorRatiosTest, LoanSharesAndPerShareFigures) {
    auto model = Bank();
    model->o(NetLoans) = 200;
    model->o(LoanEndBalance) = 50;
    model->o(LoanEndBalance + 4) = 30;
    model->o(CreditCardReceivables) = 20;
    model->dd(m, SyndicatedLoans) = 10;
    model->o(SharesIssued) = 4;
    model->o(DividendDeclared) = 2;
    model->ggainloss(m, 1) = 1;
    model->ggainloss(m, 5) = -3;
    ComputeCompetitorRatios(*model, m);
    EXPECT_EQ(model->gcompratio(19, m).f(), 0.25f);
    EXPECT_EQ(model->gcompratio(23, m).f(), 0.15f);
    EXPECT_EQ(model->gcompratio(24, m).f(), 0.1f);
    EXPECT_EQ(model->gcompratio(25, m).f(), 0.05f);
    EXPECT_EQ(model->gcompratio(6, m).f(), -0.5f);
    EXPECT_EQ(model->gcompratio(7, m).f(), 0.5f);
    for (int k = 8; k <= 18; ++k) EXPECT_EQ(double(model->gcompratio(k, m)), 0.0);  // not written

    auto empty = Bank();  // no loans, no shares: 0, not NaN
    ComputeCompetitorRatios(*empty, m);
    for (int k : {6, 7, 19, 24, 25}) EXPECT_EQ(double(empty->gcompratio(k, m)), 0.0) << k;
}

TEST(ClosingItemsTest, RealEstateBookReplacesBranchGrowthAtTheClose) {
    // Steps 1 and 2 read item 133 as branch growth; the quarter closes with the real-estate loans
    // in it, which page 4 prints as the portfolio's book value.
    auto model = std::make_unique<ModelState>();
    model->o(BranchGrowthOrRealEstateBook) = 0.00022;
    model->o(LoanEndBalance + 3) = 558.737;
    CopyClosingItems(*model, 1);
    EXPECT_EQ(model->o(BranchGrowthOrRealEstateBook).f(), 558.737f);
}

TEST(ClosingItemsTest, ActualReservesAndWhatMaturesNextQuarterAtMarket) {
    auto model = std::make_unique<ModelState>();
    model->o(CashAndReserves) = 151.279f;
    // Slot 1 of the 5-year notes, the 1-year notes, Series B and Series A; the second slots of
    // each ladder are what matures later and stay out.
    model->o(FiveYearNoteMarketValue) = 4.25f, model->o(FiveYearNoteMarketValue + 1) = 100;
    model->o(OneYearNoteMarketValue) = 7.5f, model->o(OneYearNoteMarketValue + 1) = 100;
    model->o(MuniBMarketValue) = 0.125f, model->o(MuniBMarketValue + 1) = 100;
    model->o(MuniAMarketValue) = 2.0625f, model->o(MuniAMarketValue + 1) = 100;
    model->dd(m, MaturingAtMarket) = -1;  // last quarter's figure, replaced
    model->dd(m + 1, MaturingAtMarket) = -1;
    CopyClosingItems(*model, m);
    EXPECT_EQ(model->o(ActualReserves).f(), 151.279f);
    EXPECT_EQ(model->dd(m, MaturingAtMarket).f(), 13.9375f);
    EXPECT_EQ(model->dd(m + 1, MaturingAtMarket).f(), -1.0f);  // another bank's is not touched

    // The four values added as doubles and rounded once: 1e8 + 3 + 3 + 3 stores 100000008 where
    // rounding after each addition would leave 1e8 (each 3 is below half a single's step there).
    model->o(FiveYearNoteMarketValue) = 1e8f;
    model->o(OneYearNoteMarketValue) = 3, model->o(MuniBMarketValue) = 3, model->o(MuniAMarketValue) = 3;
    CopyClosingItems(*model, m);
    EXPECT_EQ(model->dd(m, MaturingAtMarket).f(), 100000008.0f);
}

}  // namespace
}  // namespace tlx
