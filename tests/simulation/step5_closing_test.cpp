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
    auto gs = std::make_unique<ModelState>();
    LoadModelParameters(*gs);
    gs->gcurcycle = label;
    gs->gcurrentcycle = cycle;
    return gs;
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
        auto gs = Bank();
        gs->o(ConsumerLoanLadder + c.slot - 1) = c.principal;
        gs->o(ConsumerRateLadder + c.slot - 1) = c.rate;
        SumLadderPayments(*gs, NextQuarterPayments + 4, ConsumerLoanLadder, ConsumerRateLadder, 8);
        // A, B and C are each held in single precision, so the sum is close, not exact.
        EXPECT_NEAR(gs->o(NextQuarterPayments + 4), c.due, 2e-4) << c.slot << " " << c.rate;
    }
}

TEST(CapitalAdequacyTest, WeightedBalancesMismatchAndFirstQuarterCharge) {
    for (float label : {1.1f, 2.3f}) {
        auto gs = Bank(label);
        gs->o(FedFundsSold) = 100;        // 1.5 of risk, and 100 repricing assets
        gs->o(MoneyMarketSavings) = 60;   // 60 repricing liabilities: mismatch 0.02 x 40 = 0.8
        gs->o(LoanEndBalance + 2) = 50;   // medium loans: 3.0
        gs->o(NonAccruingLoans + 1) = 2;  // half: 1.0
        gs->dd(m, SyndicatedLoans) = 25;  // 1.0
        gs->dd(m, SpeculativeCapital) = 0.7;
        gs->o(CommonStock) = 10;
        gs->o(LoanLossReserve) = 4;  // half counts as capital
        const double risk = 1.5 + 3.0 + 1.0 + 1.0 + 0.7 + 0.8 + (label == 1.1f ? 4.184192 : 0);
        ComputeCapitalAdequacy(*gs, m);
        EXPECT_NEAR(gs->o(CapitalAdequacyRatio), 12 / risk, 1e-6) << label;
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
        auto gs = Bank();
        gs->o(SharesIssued) = 1;
        gs->o(DividendHistory + 6) = c.last;  // cycle 6, last quarter
        gs->d(m, DividendPerShare) = c.now;
        gs->o(DividendCutFactor) = c.cutFactorBefore;
        ComputeStockFactors(*gs, m);
        EXPECT_NEAR(gs->gstockfactor(11, m), c.f11, 1e-7) << c.last << " " << c.now;
        EXPECT_EQ(gs->o(DividendCutFactor).f(), gs->gstockfactor(11, m).f());
        EXPECT_NEAR(gs->o(DividendHistory + 7), std::max(0.01, c.now), 1e-7);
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
        auto gs = Bank();
        gs->o(SharesIssued) = 1;
        gs->o(CapitalNotes) = c.notes;
        gs->o(TotalEquity) = c.equity;
        gs->o(CapitalAdequacyRatio) = c.car;
        ComputeStockFactors(*gs, m);
        EXPECT_NEAR(gs->gstockfactor(1, m), c.f1, 1e-6) << c.notes << " " << c.car;
        EXPECT_NEAR(gs->gstockfactor(2, m), c.f2, 1e-6) << c.notes << " " << c.car;
        EXPECT_EQ(double(gs->gstockfactor(12, m)), 0.0);
    }
}

TEST(StockFactorsTest, KIsOnePlusTheElevenFactorsAndNeverNaNWithoutBalances) {
    auto gs = Bank();  // no shares, no equity, no loans, no resources
    const Single k = ComputeStockFactors(*gs, m);
    double sum = 1;
    for (int i = 1; i <= 12; ++i) {
        EXPECT_TRUE(std::isfinite(gs->gstockfactor(i, m).f())) << i;
        if (i <= 11) sum += gs->gstockfactor(i, m);
    }
    EXPECT_NEAR(k, sum, 1e-6);
    EXPECT_EQ(gs->gstockfactor(13, m).f(), k.f());
    EXPECT_TRUE(std::isfinite(gs->o(SmoothedOperatingEPS).f()));
}

TEST(StockFactorsTest, SecuritiesLossesLowerTheFirstSmoothedEps) {
    for (double gains : {-2.0, 2.0}) {
        auto gs = Bank();
        gs->o(SharesIssued) = 2;
        gs->o(PrevSharesIssued) = 2;
        gs->o(PrevSmoothedOperatingEPS) = 1;
        gs->o(OperatingIncomeAfterTax) = 4;
        gs->o(AfterTaxSecuritiesGains) = gains;
        ComputeStockFactors(*gs, m);
        // (0.65 x 1 x 2 + (loss + 4) x 0.35) / 2
        const double loss = gains < 0 ? gains : 0;
        EXPECT_NEAR(gs->o(SmoothedOperatingEPS), (0.65 * 2 + (loss + 4) * 0.35) / 2, 1e-6) << gains;
        EXPECT_EQ(gs->gsecloss(m).f(), float(loss));
        // Gains per share smoothed: a gain counts at a quarter.
        const double g = gains / 2 > 0 ? gains / 2 / 4 : gains / 2;
        EXPECT_NEAR(gs->o(SmoothedSecuritiesGainPerShare), std::max(0.0, g * 0.7), 1e-7);
    }
}

TEST(StockFactorsTest, LastQuarterKeepsItsDividendApartFromTheSmoothedGains) {
    // Quarter 4.4 is cycle 16, whose history item would be the smoothed gains per share.
    auto gs = Bank(4.4f, 16);
    gs->o(SharesIssued) = 1;
    gs->o(AfterTaxSecuritiesGains) = -0.2;  // a loss: the gains per share fall to 0.3 x 0.5 - 0.14
    gs->o(SmoothedSecuritiesGainPerShare) = 0.5;
    gs->o(DividendHistory + 15) = 0.40;  // 4.3
    gs->d(m, DividendPerShare) = 0.30;
    ComputeStockFactors(*gs, m);
    EXPECT_NEAR(gs->o(SmoothedSecuritiesGainPerShare), 0.5 * 0.3 - 0.2 * 0.7, 1e-7);
    EXPECT_NEAR(gs->gstockfactor(11, m), -0.15, 1e-7);  // the cut from 0.40 to 0.30 is seen
    EXPECT_EQ(DividendHistoryItem(*gs, m, 16).f(), 0.3f);
}

TEST(StockPriceTest, EarningsLagsPriceAndFloor) {
    auto gs = Bank();
    gs->o(SharesIssued) = 10;
    gs->o(PrevSharesIssued) = 10;
    gs->o(IncomeBeforeTaxes) = -30;  // a loss: stock EPS is still 1
    gs->o(TotalEquity) = 200;
    gs->E(MarketPriceEarnings, 2) = 8;
    ComputeStockPrice(*gs, m, 1.0);
    EXPECT_EQ(gs->dd(m, StockEPS).f(), 1.0f);
    EXPECT_EQ(gs->dd(m, WeightedStockEPS).f(), 1.0f);  // both lags seeded with it
    EXPECT_EQ(gs->dd(m, StockEPSLag).f(), 1.0f);
    EXPECT_EQ(gs->dd(m, StockEPSLagLast).f(), 1.0f);
    // (1 x 4 x 0.2 + 1 x 4 x 0.8) x 8 x 0.5 + 20 x 0.5 = 16 + 10
    EXPECT_NEAR(gs->o(StockPrice), 26, 1e-5);
    // Floor 0.041 x 20 x 8 x 0.75 = 4.92, stored whether or not it binds.
    EXPECT_NEAR(gs->gstockfactor(18, m), 4.92, 1e-6);

    // With K = 0 the price is half the book value, 10, below the floor 0.041 x 20 x 20 x 0.75.
    gs->E(MarketPriceEarnings, 2) = 20;
    ComputeStockPrice(*gs, m, 0.0);
    EXPECT_NEAR(gs->o(StockPrice), 12.3, 1e-5);
    EXPECT_NEAR(gs->gstockfactor(18, m), 12.3, 1e-5);
}

TEST(StockPriceTest, NonOperatingGainsCountAtATenthAndLossesInFull) {
    for (double n : {10.0, -10.0}) {
        auto gs = Bank();
        gs->o(SharesIssued) = 1;
        gs->o(IncomeBeforeTaxes) = 100;
        gs->ggainloss(m, 3) = n;
        ComputeStockPrice(*gs, m, 1.0);
        const double counted = n > 0 ? 1 : -10;
        EXPECT_NEAR(gs->dd(m, StockEPS), (100 + counted) * 0.52, 1e-4) << n;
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
        auto gs = Bank();
        gs->ge49 = 2;
        gs->o(CapitalAdequacyRatio) = c.car;
        gs->o(TotalResources) = 1000;
        gs->o(PrivateCDs) = 500;
        gs->o(NetIncome) = c.income;
        ComputeStockFactors(*gs, m);  // not needed for the limits; proves the order does not matter
        SetNextQuarterLimits(*gs, m);
        EXPECT_NEAR(gs->o(FedFundsAvailable), c.fedFunds, 1e-3) << c.car << " " << c.income;
        EXPECT_NEAR(gs->o(CDsAvailable), c.cds, 1e-3) << c.car << " " << c.income;
    }
}

TEST(NextLimitsTest, CDRatesMoveWithCapitalAndReturn) {
    auto rate = [](double car, double netIncome) {
        auto gs = Bank();
        gs->o(CapitalAdequacyRatio) = car;
        gs->o(TotalResources) = 1000;
        gs->o(PrevTotalEquity) = 100;
        gs->o(NetIncome) = netIncome;
        gs->P(330) = 0.01;
        SetNextQuarterLimits(*gs, m);
        return double(gs->o(CDRate + 1));  // 6 months
    };
    const double base = rate(1.0, 5);  // ROE 20 %, inside the capital band
    EXPECT_NEAR(rate(0.9, 5) - base, 0.004375, 1e-7);
    EXPECT_NEAR(rate(1.3, 5) - base, -0.0025, 1e-7);
    EXPECT_NEAR(rate(1.0, -0.5) - base, 0.00375, 1e-7);  // -2 % a year
}

TEST(NextLimitsTest, BankWithoutBranchesOrEquityGetsFiniteFigures) {
    auto gs = Bank();
    SetNextQuarterLimits(*gs, m);
    for (int k : {BranchEffect, BranchEffect + 4, NewPremisesPerBranch, CapitalNotesOfferRate, CDRate}) {
        EXPECT_TRUE(std::isfinite(gs->o(k).f())) << k;
    }
}

TEST(CompetitorRatiosTest, LoanSharesAndPerShareFigures) {
    auto gs = Bank();
    gs->o(NetLoans) = 200;
    gs->o(LoanEndBalance) = 50;
    gs->o(LoanEndBalance + 4) = 30;
    gs->o(CreditCardReceivables) = 20;
    gs->dd(m, SyndicatedLoans) = 10;
    gs->o(SharesIssued) = 4;
    gs->o(DividendDeclared) = 2;
    gs->ggainloss(m, 1) = 1;
    gs->ggainloss(m, 5) = -3;
    ComputeCompetitorRatios(*gs, m);
    EXPECT_EQ(gs->gcompratio(19, m).f(), 0.25f);
    EXPECT_EQ(gs->gcompratio(23, m).f(), 0.15f);
    EXPECT_EQ(gs->gcompratio(24, m).f(), 0.1f);
    EXPECT_EQ(gs->gcompratio(25, m).f(), 0.05f);
    EXPECT_EQ(gs->gcompratio(6, m).f(), -0.5f);
    EXPECT_EQ(gs->gcompratio(7, m).f(), 0.5f);
    for (int k = 8; k <= 18; ++k) EXPECT_EQ(double(gs->gcompratio(k, m)), 0.0);  // not written

    auto empty = Bank();  // no loans, no shares: 0, not NaN
    ComputeCompetitorRatios(*empty, m);
    for (int k : {6, 7, 19, 24, 25}) EXPECT_EQ(double(empty->gcompratio(k, m)), 0.0) << k;
}

TEST(ClosingItemsTest, RealEstateBookReplacesBranchGrowthAtTheClose) {
    // Steps 1 and 2 read item 133 as branch growth; the quarter closes with the real-estate loans
    // in it, which page 4 prints as the portfolio's book value.
    auto gs = std::make_unique<ModelState>();
    gs->o(BranchGrowthOrRealEstateBook) = 0.00022;
    gs->o(LoanEndBalance + 3) = 558.737;
    CopyClosingItems(*gs, 1);
    EXPECT_EQ(gs->o(BranchGrowthOrRealEstateBook).f(), 558.737f);
}

TEST(ClosingItemsTest, ActualReservesAndWhatMaturesNextQuarterAtMarket) {
    auto gs = std::make_unique<ModelState>();
    gs->o(CashAndReserves) = 151.279f;
    // Slot 1 of the 5-year notes, the 1-year notes, Series B and Series A; the second slots of
    // each ladder are what matures later and stay out.
    gs->o(FiveYearNoteMarketValue) = 4.25f, gs->o(FiveYearNoteMarketValue + 1) = 100;
    gs->o(OneYearNoteMarketValue) = 7.5f, gs->o(OneYearNoteMarketValue + 1) = 100;
    gs->o(MuniBMarketValue) = 0.125f, gs->o(MuniBMarketValue + 1) = 100;
    gs->o(MuniAMarketValue) = 2.0625f, gs->o(MuniAMarketValue + 1) = 100;
    gs->dd(m, MaturingAtMarket) = -1;  // last quarter's figure, replaced
    gs->dd(m + 1, MaturingAtMarket) = -1;
    CopyClosingItems(*gs, m);
    EXPECT_EQ(gs->o(ActualReserves).f(), 151.279f);
    EXPECT_EQ(gs->dd(m, MaturingAtMarket).f(), 13.9375f);
    EXPECT_EQ(gs->dd(m + 1, MaturingAtMarket).f(), -1.0f);  // another bank's is not touched

    // The four values added as doubles and rounded once: 1e8 + 3 + 3 + 3 stores 100000008 where
    // rounding after each addition would leave 1e8 (each 3 is below half a single's step there).
    gs->o(FiveYearNoteMarketValue) = 1e8f;
    gs->o(OneYearNoteMarketValue) = 3, gs->o(MuniBMarketValue) = 3, gs->o(MuniAMarketValue) = 3;
    CopyClosingItems(*gs, m);
    EXPECT_EQ(gs->dd(m, MaturingAtMarket).f(), 100000008.0f);
}

}  // namespace
}  // namespace tlx
