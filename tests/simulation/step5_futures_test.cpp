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
    auto model = std::make_unique<ModelState>();
    LoadModelParameters(*model);
    model->gcurcycle = label;
    for (int t = 0; t <= 40; ++t) {
        model->gyield(t, 2) = 0.02;
        model->gyieldlast(t, 2) = 0.02;
    }
    model->gfuturesdf(m) = 1;  // becomes last quarter's
    model->gfuturesprice(m) = 1;
    model->gyieldratiolast(m) = 1;
    model->gmvgov(m, 1) = 1;
    model->gmvgovlast(m, 1) = 1;
    model->gmvgovlast(m, 6) = 1;
    model->gmvgovtotallast(m) = 1;
    model->gwdgovlast(m, 1) = wd;
    return model;
}

TEST(FuturesHedgeTest, GeneratedContractsFollowTheHedgeNumber) {
    struct Case {
        double wd;
        float g;
    } cases[] = {{2.5, 2}, {3.5, 4}, {7.25, 7}};
    for (const auto& c : cases) {
        auto model = Hedger(c.wd);
        SettleFuturesHedge(*model, m);
        EXPECT_EQ(model->gfuturesgen(m).f(), c.g) << c.wd;
        EXPECT_EQ(model->gfuturesdflast(m).f(), 1.0f);
        EXPECT_NEAR(model->gfuturesdf(m), 4.087858, 1e-6);
        EXPECT_EQ(model->gfuturesprice(m).f(), 1.0f);
        EXPECT_EQ(double(model->ggap), 0.0);
    }
}

TEST(FuturesHedgeTest, MaturingSalesAndPurchasesAdjustTheDuration) {
    // Last quarter's maturing-slot durations come off; sales of bucket 1 (duration 4) remove their
    // share of last quarter's portfolio of 10, purchases add theirs of the carried value.
    auto model = Hedger(4);
    model->gmvgovlast(m, 1) = 10;
    model->gmvgovlast(m, 6) = 10;
    model->gmvgovtotallast(m) = 10;
    model->gmatwdg5last(m) = 0.5;
    model->gsellgov(m, 1) = 2;
    model->gsellgov(m, 11) = 2;
    model->gbuygov(m, 1) = 3;
    model->gbuygov(m, 11) = 3;
    model->gmaturing(m) = 1;  // becomes last quarter's maturing amount
    SettleFuturesHedge(*model, m);
    // AMV = 10 - 2 + 3 - 1 = 10; WDS = 2/10 x 4 = 0.8; WDP = 3/10 x 4 = 1.2; WDG = 4.
    // AWD = 4 - 0.5 - 0.8 + 1.2 = 3.9; NF = 3.9 x 10 = 39.
    EXPECT_EQ(model->gfuturesgen(m).f(), 39.0f);
}

TEST(FuturesHedgeTest, SellingMoreThanBuyingSizesOnThisQuartersValue) {
    auto model = Hedger(4);
    model->gmvgov(m, 6) = 5;  // this quarter's portfolio
    model->gsellgov(m, 11) = 1;
    SettleFuturesHedge(*model, m);
    // AWD = 4 (the sale is in no bucket); NF = 5 x 4 instead of AMV (0) x 4.
    EXPECT_EQ(model->gfuturesgen(m).f(), 20.0f);
}

TEST(FuturesHedgeTest, BucketsEmptyThisQuarterOrWithoutBaseAddNothing) {
    auto model = Hedger(4);
    model->gmvgov(m, 1) = 0;  // sold out this quarter
    SettleFuturesHedge(*model, m);
    EXPECT_EQ(model->gfuturesgen(m).f(), 0.0f);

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
        auto model = Hedger(c.wd, c.label);
        model->d(m, FuturesBought) = c.bought;
        model->d(m, FuturesSold) = c.sold;
        SettleFuturesHedge(*model, m);
        EXPECT_NEAR(model->dd(m, SpeculativeCapital), c.capital, 1e-5)
            << c.wd << " " << c.sold << " " << c.label;
    }
}

TEST(FuturesHedgeTest, GainsFromThePriceMove) {
    // Rates fell from 2 % to 1.5 % a quarter: the note's price rose from 1 to p.
    auto model = Hedger(10);  // G = 10
    for (int t = 0; t <= 40; ++t) model->gyield(t, 2) = 0.015;
    model->d(m, FuturesBought) = 4;
    model->d(m, FuturesSold) = 6;
    model->o(SecuritiesGains) = 1;
    model->ggainloss(m, 5) = 0.5;
    model->dd(m, HedgingCost) = 0.02;  // model step 4's cost of the contracts sold
    model->o(OtherExpenses) = 3;
    SettleFuturesHedge(*model, m);
    const double p = model->gfuturesprice(m);
    EXPECT_NEAR(p, FuturesPrice(0.015), 1e-7);
    const double gain = (p - 1) * 4 - (p - 1) * 6;  // bought side gains, sold side loses
    EXPECT_NEAR(model->gfuturesgain(m), gain, 1e-6);
    EXPECT_NEAR(model->dd(m, FuturesGain), gain, 1e-6);
    EXPECT_NEAR(model->o(SecuritiesGains), 1 + gain * 0.48, 1e-6);
    EXPECT_NEAR(model->ggainloss(m, 5), 0.5 + gain, 1e-6);
    EXPECT_NEAR(model->o(OtherExpenses), 3.02, 1e-6);
}

TEST(FuturesHedgeTest, AutomaticHedgeSellsTheGeneratedContracts) {
    for (float label : {2.1f, 2.2f}) {
        auto model = Hedger(10, label);
        for (int t = 0; t <= 40; ++t) model->gyield(t, 2) = 0.015;
        model->d(m, FuturesSold) = -1;
        model->E(FedFundsLendingRate, 2) = 0.05;
        model->E(TBillYield, 2) = 0.042;
        model->o(OtherExpenses) = 3;
        SettleFuturesHedge(*model, m);
        const double p = model->gfuturesprice(m);
        EXPECT_NEAR(model->gfuturesgain(m), -(p - 1) * 10, 1e-5);
        // ((0.05 - 0.042) x 100 / 800 + 0.000015) x 10 = 0.01015
        EXPECT_NEAR(model->dd(m, HedgingCost), 0.01015, 1e-6);
        // Other expenses carry the cost from quarter 2.2 on.
        EXPECT_NEAR(model->o(OtherExpenses), label == 2.2f ? 3.01015 : 3.0, 1e-6);
    }
}

TEST(FuturesHedgeTest, FirstQuarterHasNoGainWhateverTheDecisions) {
    auto model = Hedger(10, 1.1f);
    for (int t = 0; t <= 40; ++t) model->gyieldlast(t, 2) = 0.03;  // an earlier curve is ignored
    model->d(m, FuturesBought) = 7;
    model->d(m, FuturesSold) = 3;
    model->gmaturing(m) = 9;
    SettleFuturesHedge(*model, m);
    EXPECT_EQ(double(model->gfuturesgain(m)), 0.0);
    EXPECT_EQ(model->gfuturespricelast(m).f(), model->gfuturesprice(m).f());
    EXPECT_EQ(model->gfuturesdflast(m).f(), model->gfuturesdf(m).f());
    EXPECT_EQ(model->gmaturinglast(m).f(), model->gmaturing(m).f());
}

TEST(FuturesHedgeTest, Kor3DumpWritesTheBucketInputsOfEveryBucket) {
    const auto dir = test::ScratchDir("step5_kor3");
    SetProgramFolderForTesting(dir.string());
    auto model = Hedger(4);
    model->gcurrentcycle = 7;
    model->gsellmuni(m, 10) = 1.25;
    model->gmvgovlast(m, 5) = 3.5;
    for (int flag : {0, -1}) {
        model->gdevflag3 = flag;
        SettleFuturesHedge(*model, m);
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
