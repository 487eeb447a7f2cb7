// Model step 5, block 4: the futures contract's values, the contracts the hedge rule generates,
// speculative capital, futures gains and the hedging cost, on banks set up by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "decisions/decision_numbers.h"
#include "platform/developer_sheet.h"
#include "platform/program_info.h"
#include "simulation/step5_blocks.h"
#include "state/indicators.h"
#include "state/items.h"
#include "state/model_parameters.h"
#include "support/test_paths.h"

namespace tlx {
namespace {

constexpr int m = 3;

TEST(FuturesContractTest, DurationAndPriceOfTheEightPercentNote) {
    // At a quarterly yield of 2 % the 2 % quarterly coupon prices the note at par.
    EXPECT_NEAR(float(FuturesDurationFactor(0.02)), 4.087858, 1e-6);
    EXPECT_NEAR(FuturesPrice(0.02), 1.0, 1e-12);
    EXPECT_NEAR(float(FuturesDurationFactor(0.02)), float(SlotDuration(20, 0.02, 0.02)), 1e-6);
    // A flat zero curve gives the undiscounted values instead of dividing by zero.
    EXPECT_DOUBLE_EQ(FuturesPrice(0.0), 1.4);
    EXPECT_TRUE(std::isfinite(FuturesDurationFactor(0.0)));
}

TEST(FuturesContractTest, ContractsRoundHalfToEven) {
    struct Case {
        float nf, g;
    } cases[] = {{2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {2.4999f, 2}, {2.5001f, 3}, {0.5f, 0}, {1.5f, 2}};
    for (const auto& c : cases) EXPECT_EQ(RoundContracts(c.nf).f(), c.g) << c.nf;
    EXPECT_TRUE(std::isnan(RoundContracts(std::numeric_limits<float>::quiet_NaN()).f()));
}

// A bank past quarter 2.1 whose only securities were government bucket 1 last quarter, worth 1 with
// weighted duration wd, and still held; DF, price and yield ratio of last quarter are all 1, so the
// hedge number is wd (AMV 1, AWD wd).
std::unique_ptr<ModelState> Hedger(double wd, float label = 2.3f) {
    auto gs = std::make_unique<ModelState>();
    LoadModelParameters(*gs);
    gs->gcurcycle = label;
    for (int t = 0; t <= 40; ++t) {
        gs->gyield(t, 2) = 0.02;
        gs->gyieldlast(t, 2) = 0.02;
    }
    gs->gfuturesdf(m) = 1;  // becomes last quarter's
    gs->gfuturesprice(m) = 1;
    gs->gyieldratiolast(m) = 1;
    gs->gmvgov(m, 1) = 1;
    gs->gmvgovlast(m, 1) = 1;
    gs->gmvgovlast(m, 6) = 1;
    gs->gmvgovtotallast(m) = 1;
    gs->gwdgovlast(m, 1) = wd;
    return gs;
}

TEST(FuturesHedgeTest, GeneratedContractsFollowTheHedgeNumber) {
    struct Case {
        double wd;
        float g;
    } cases[] = {{2.5, 2}, {3.5, 4}, {7.25, 7}};
    for (const auto& c : cases) {
        auto gs = Hedger(c.wd);
        SettleFuturesHedge(*gs, m);
        EXPECT_EQ(gs->gfuturesgen(m).f(), c.g) << c.wd;
        EXPECT_EQ(gs->gfuturesdflast(m).f(), 1.0f);
        EXPECT_NEAR(gs->gfuturesdf(m), 4.087858, 1e-6);
        EXPECT_EQ(gs->gfuturesprice(m).f(), 1.0f);
        EXPECT_EQ(double(gs->ggap), 0.0);
    }
}

TEST(FuturesHedgeTest, MaturingSalesAndPurchasesAdjustTheDuration) {
    // Last quarter's maturing-slot durations come off; sales of bucket 1 (duration 4) remove their
    // share of last quarter's portfolio of 10, purchases add theirs of the carried value.
    auto gs = Hedger(4);
    gs->gmvgovlast(m, 1) = 10;
    gs->gmvgovlast(m, 6) = 10;
    gs->gmvgovtotallast(m) = 10;
    gs->gmatwdg5last(m) = 0.5;
    gs->gsellgov(m, 1) = 2;
    gs->gsellgov(m, 11) = 2;
    gs->gbuygov(m, 1) = 3;
    gs->gbuygov(m, 11) = 3;
    gs->gmaturing(m) = 1;  // becomes last quarter's maturing amount
    SettleFuturesHedge(*gs, m);
    // AMV = 10 - 2 + 3 - 1 = 10; WDS = 2/10 x 4 = 0.8; WDP = 3/10 x 4 = 1.2; WDG = 4.
    // AWD = 4 - 0.5 - 0.8 + 1.2 = 3.9; NF = 3.9 x 10 = 39.
    EXPECT_EQ(gs->gfuturesgen(m).f(), 39.0f);
}

TEST(FuturesHedgeTest, SellingMoreThanBuyingSizesOnThisQuartersValue) {
    auto gs = Hedger(4);
    gs->gmvgov(m, 6) = 5;  // this quarter's portfolio
    gs->gsellgov(m, 11) = 1;
    SettleFuturesHedge(*gs, m);
    // AWD = 4 (the sale is in no bucket); NF = 5 x 4 instead of AMV (0) x 4.
    EXPECT_EQ(gs->gfuturesgen(m).f(), 20.0f);
}

TEST(FuturesHedgeTest, BucketsEmptyThisQuarterOrWithoutBaseAddNothing) {
    auto gs = Hedger(4);
    gs->gmvgov(m, 1) = 0;  // sold out this quarter
    SettleFuturesHedge(*gs, m);
    EXPECT_EQ(gs->gfuturesgen(m).f(), 0.0f);

    // A bank with no portfolio last quarter that bought this quarter: the divisors are 0.
    auto fresh = Hedger(0);
    fresh->gmvgovlast(m, 1) = 0;
    fresh->gmvgovlast(m, 6) = 0;
    fresh->gmvgovtotallast(m) = 0;
    fresh->gbuygov(m, 1) = 0;
    fresh->gsellgov(m, 1) = 3;
    fresh->gsellgov(m, 11) = 3;
    SettleFuturesHedge(*fresh, m);
    EXPECT_TRUE(std::isfinite(fresh->gfuturesgen(m).f()));
    EXPECT_TRUE(std::isfinite(fresh->dd(m, SpeculativeCapital).f()));
}

TEST(FuturesHedgeTest, SpeculativeCapitalOutsideTheHedgingBand) {
    struct Case {
        double wd, bought, sold;
        float label;
        double capital;
    } cases[] = {
        {100, 0, 100, 2.3f, 0},     // G = 100: in the band
        {100, 10, 100, 2.3f, 1.5},  // only the bought side
        {80, 0, 100, 2.3f, 3},      // 92 < 100: 0.15 x 20
        {80, 0, 68, 2.3f, 0},       // 0.85 x 80 = 68 is in the band
        {0, 0, 0, 2.3f, 0},         // both bounds 0
        {-10, 0, 0, 2.3f, 1.5},     // G < 0: the band is empty
        {80, 0, -1, 2.3f, 0},       // automatic hedge: no band charge
        {80, 0, 100, 1.4f, 0},      // no band before 2.1
        {80, -5, 100, 2.1f, 3},     // bought <= 0 adds nothing
    };
    for (const auto& c : cases) {
        auto gs = Hedger(c.wd, c.label);
        gs->d(m, FuturesBought) = c.bought;
        gs->d(m, FuturesSold) = c.sold;
        SettleFuturesHedge(*gs, m);
        EXPECT_NEAR(gs->dd(m, SpeculativeCapital), c.capital, 1e-5)
            << c.wd << " " << c.sold << " " << c.label;
    }
}

TEST(FuturesHedgeTest, GainsFromThePriceMove) {
    // Rates fell from 2 % to 1.5 % a quarter: the note's price rose from 1 to p.
    auto gs = Hedger(10);  // G = 10
    for (int t = 0; t <= 40; ++t) gs->gyield(t, 2) = 0.015;
    gs->d(m, FuturesBought) = 4;
    gs->d(m, FuturesSold) = 6;
    gs->o(SecuritiesGains) = 1;
    gs->ggainloss(m, 5) = 0.5;
    gs->dd(m, HedgingCost) = 0.02;  // model step 4's cost of the contracts sold
    gs->o(OtherExpenses) = 3;
    SettleFuturesHedge(*gs, m);
    const double p = gs->gfuturesprice(m);
    EXPECT_NEAR(p, FuturesPrice(0.015), 1e-7);
    const double gain = (p - 1) * 4 - (p - 1) * 6;  // bought side gains, sold side loses
    EXPECT_NEAR(gs->gfuturesgain(m), gain, 1e-6);
    EXPECT_NEAR(gs->dd(m, FuturesGain), gain, 1e-6);
    EXPECT_NEAR(gs->o(SecuritiesGains), 1 + gain * 0.48, 1e-6);
    EXPECT_NEAR(gs->ggainloss(m, 5), 0.5 + gain, 1e-6);
    EXPECT_NEAR(gs->o(OtherExpenses), 3.02, 1e-6);
}

TEST(FuturesHedgeTest, AutomaticHedgeSellsTheGeneratedContracts) {
    for (float label : {2.1f, 2.2f}) {
        auto gs = Hedger(10, label);
        for (int t = 0; t <= 40; ++t) gs->gyield(t, 2) = 0.015;
        gs->d(m, FuturesSold) = -1;
        gs->E(FedFundsLendingRate, 2) = 0.05;
        gs->E(TBillYield, 2) = 0.042;
        gs->o(OtherExpenses) = 3;
        SettleFuturesHedge(*gs, m);
        const double p = gs->gfuturesprice(m);
        EXPECT_NEAR(gs->gfuturesgain(m), -(p - 1) * 10, 1e-5);
        // ((0.05 - 0.042) x 100 / 800 + 0.000015) x 10 = 0.01015
        EXPECT_NEAR(gs->dd(m, HedgingCost), 0.01015, 1e-6);
        // Other expenses carry the cost from quarter 2.2 on.
        EXPECT_NEAR(gs->o(OtherExpenses), label == 2.2f ? 3.01015 : 3.0, 1e-6);
    }
}

TEST(FuturesHedgeTest, FirstQuarterHasNoGainWhateverTheDecisions) {
    auto gs = Hedger(10, 1.1f);
    for (int t = 0; t <= 40; ++t) gs->gyieldlast(t, 2) = 0.03;  // an earlier curve is ignored
    gs->d(m, FuturesBought) = 7;
    gs->d(m, FuturesSold) = 3;
    gs->gmaturing(m) = 9;
    SettleFuturesHedge(*gs, m);
    EXPECT_EQ(double(gs->gfuturesgain(m)), 0.0);
    EXPECT_EQ(gs->gfuturespricelast(m).f(), gs->gfuturesprice(m).f());
    EXPECT_EQ(gs->gfuturesdflast(m).f(), gs->gfuturesdf(m).f());
    EXPECT_EQ(gs->gmaturinglast(m).f(), gs->gmaturing(m).f());
}

TEST(FuturesHedgeTest, Kor3DumpWritesTheBucketInputsOfEveryBucket) {
    const auto dir = test::ScratchDir("step5_kor3");
    SetProgramFolderForTesting(dir.string());
    auto gs = Hedger(4);
    gs->gcurrentcycle = 7;
    gs->gsellmuni(m, 10) = 1.25;
    gs->gmvgovlast(m, 5) = 3.5;
    for (int flag : {0, -1}) {
        gs->gdevflag3 = flag;
        SettleFuturesHedge(*gs, m);
        DeveloperSheet sheet(DeveloperSheet::DefaultPath());
        // Quarter 7 starts at row 301; bank 3's band starts after column 40.
        EXPECT_EQ(sheet.CellText(310, 43), flag ? "1.25" : "");
        EXPECT_EQ(sheet.CellText(305, 59), flag ? "3.5" : "");
        EXPECT_EQ(sheet.CellText(301, 56), flag ? "1" : "");  // gmvgovtotallast
    }
    SetProgramFolderForTesting("");
}

}  // namespace
}  // namespace tlx
