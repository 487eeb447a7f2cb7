// Model step 5, blocks 1 to 3: sale costs, slot market values and weights, slot durations and the
// weighted durations of the year buckets, on banks set up by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "simulation/step5_blocks.h"
#include "state/items.h"

namespace tlx {
namespace {

constexpr int m = 2;

std::unique_ptr<ModelState> Quarter(float label) {
    auto model = std::make_unique<ModelState>();
    model->gcurcycle = label;
    return model;
}

TEST(SaleCostsTest, EachBucketIsChargedItsCostAndTotalsAreNot) {
    auto model = Quarter(2.3f);
    model->o(SecuritiesGains) = 1;
    model->ggainloss(m, 4) = -0.5;
    ChargeSaleCosts(*model, m);
    EXPECT_EQ(double(model->o(SecuritiesGains)), 1.0f);  // no sales: unchanged
    EXPECT_EQ(double(model->ggainloss(m, 4)), -0.5f);

    // 10 + 10 of municipals at 0.5 % and 20 of notes at 0.15 %: 0.1 + 0.03 = 0.13.
    model->gsellmuni(m, 3) = 10;
    model->gsellmuni(m, 4) = 10;
    model->gsellmuni(m, 11) = 20;
    model->gsellgov(m, 2) = 20;
    model->gsellgov(m, 11) = 20;
    ChargeSaleCosts(*model, m);
    EXPECT_NEAR(model->o(SecuritiesGains), 1 - 0.13, 1e-6);
    EXPECT_NEAR(model->ggainloss(m, 4), -0.5 - 0.13, 1e-6);
}

TEST(SlotValuesTest, SeriesAAndBShareTheirBucketAndRoundToThousandths) {
    auto model = Quarter(2.3f);
    model->o(MuniAMarketValue) = 2.0625;  // slot 1 of series A: half a thousandth rounds up
    model->o(MuniBMarketValue) = 1.5;
    model->o(FiveYearNoteMarketValue + 19) = 4;
    ValueSecuritySlots(*model, m);
    EXPECT_EQ(model->gslotmva(m, 1).f(), 2.063f);
    EXPECT_EQ(model->gslotmvb(m, 1).f(), 1.5f);
    EXPECT_EQ(model->gmvmuni(m, 1).f(), 3.563f);
    EXPECT_EQ(model->gmvmuni(m, 11).f(), 3.563f);
    EXPECT_EQ(model->gmvmunitotal(m).f(), 3.563f);
    EXPECT_EQ(model->gslotweightb(m, 1).f(), 1.0f);
    EXPECT_EQ(model->gmvgov(m, 5).f(), 4.0f);  // slot 20 lies in year bucket 5
    EXPECT_EQ(model->gmvgov(m, 6).f(), 4.0f);
    EXPECT_EQ(model->gslotweightg5(m, 20).f(), 1.0f);
}

TEST(SlotValuesTest, FlatCurveGivesHalfTheTwentyQuarterYield) {
    auto model = Quarter(2.3f);
    const double y = 0.015;
    for (int t = 0; t <= 40; ++t) model->gyield(t, 2) = y;
    model->o(MuniBMarketValue + 30) = 7;  // slot 31: series B only
    model->o(MuniAMarketValue + 5) = 3;   // slot 6
    model->o(OneYearNoteMarketValue + 1) = 2;
    model->o(FiveYearNoteMarketValue + 9) = 6;
    ValueSecuritySlots(*model, m);
    // Both weight sets sum to 1, so the weighted yield is 2y and the ratio 0.5.
    EXPECT_NEAR(model->gwyieldb(m), 2 * y, 1e-8);
    EXPECT_NEAR(model->gyieldratio(m), 0.5, 1e-6);
    EXPECT_NEAR(model->gslotyieldmuni(m, 7), y * 2.99 / 4, 1e-9);
    EXPECT_EQ(model->gslotweightb(m, 31).f(), 0.7f);
    EXPECT_EQ(model->gslotwyieldb(m, 31).f(), float(0.7f * y));  // beyond slot 20: municipal weight only
}

TEST(SlotValuesTest, AnEmptyPortfolioHasNoWeightsAndNoYieldRatio) {
    struct Case {
        double muni, gov;
    } cases[] = {{0, 5}, {5, 0}, {0, 0}};
    for (const auto& c : cases) {
        auto model = Quarter(2.3f);
        for (int t = 0; t <= 40; ++t) model->gyield(t, 2) = 0.02;
        model->o(MuniBMarketValue + 3) = c.muni;
        model->o(FiveYearNoteMarketValue + 3) = c.gov;
        model->gyieldratio(m) = 0.7f;  // last quarter's ratio
        ValueSecuritySlots(*model, m);
        for (int s = 1; s <= 40; ++s)
            EXPECT_EQ(double(model->gslotweightb(m, s)), c.muni == 0 ? 0.0 : s == 4 ? 1.0 : 0.0);
        for (int s = 1; s <= 20; ++s)
            EXPECT_EQ(double(model->gslotweightg5(m, s)), c.gov == 0 ? 0.0 : s == 4 ? 1.0 : 0.0);
        EXPECT_EQ(double(model->gyieldratio(m)), 0.0) << c.muni << " " << c.gov;
        EXPECT_EQ(model->gyieldratiolast(m).f(), 0.7f);
    }
}

TEST(SlotValuesTest, FirstQuarterCopiesAreThisQuartersValues) {
    for (float label : {1.1f, 1.2f}) {
        auto model = Quarter(label);
        for (int t = 0; t <= 40; ++t) model->gyield(t, 2) = 0.02;
        model->gmvmunitotal(m) = 9;  // what an earlier quarter (or run) left
        model->gmvgovtotal(m) = 8;
        model->gyieldratio(m) = 0.25;
        model->o(MuniBMarketValue) = 3;
        model->o(FiveYearNoteMarketValue) = 4;
        ValueSecuritySlots(*model, m);
        const bool first = label == 1.1f;
        EXPECT_EQ(model->gmvmunitotallast(m).f(), first ? 3.0f : 9.0f);
        EXPECT_EQ(model->gmvgovtotallast(m).f(), first ? 4.0f : 8.0f);
        EXPECT_EQ(model->gyieldratiolast(m).f(), first ? model->gyieldratio(m).f() : 0.25f);
    }
}

TEST(SlotDurationTest, ClosedFormCases) {
    struct Case {
        double n, y, c, years;
    } cases[] = {
        {4, 0.02, 0.02, 0.951932},        // priced at par
        {20, 0.015, 0.02, 4.147667},      // premium note
        {1, 0.03, 0.05, 1 / (4 * 1.03)},  // one quarter to run: whatever the coupon
        {1, 0.03, 0.0, 1 / (4 * 1.03)},  {12, 0.01, 0.0, 12 / (4 * 1.01)},  // zero coupon: the full term
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(float(SlotDuration(c.n, c.y, c.c)), c.years, 1e-6) << c.n << " " << c.y << " " << c.c;
    }
}

TEST(SlotDurationTest, ZeroYieldTakesTheTimeWeightedAverageOfTheCashFlows) {
    for (int n : {1, 4, 40}) {
        for (double c : {0.0, 0.01, 0.03}) {
            double weighted = n, flows = 1;  // the redemption at n
            for (int t = 1; t <= n; ++t) {
                weighted += t * c;
                flows += c;
            }
            EXPECT_NEAR(SlotDuration(n, 0.0, c), weighted / flows / 4, 1e-12) << n << " " << c;
            // and the closed form approaches it from small yields
            EXPECT_NEAR(SlotDuration(n, 1e-4, c), weighted / flows / 4, 5e-3) << n << " " << c;
        }
    }
}

TEST(SlotDurationsTest, BucketDurationsWeightTheSlotsOfBothLadders) {
    auto model = Quarter(2.3f);
    for (int t = 0; t <= 40; ++t) model->gyield(t, 2) = 0.02;
    // Municipal bucket 1: series A slot 1 (market 1) and series B slot 3 (market 3).
    model->o(MuniAMarketValue) = 1;
    model->o(MuniACoupon) = 0.06;
    model->o(MuniBMarketValue + 2) = 3;
    model->o(MuniBCoupon + 2) = 0.04;
    // Government bucket 2 holds a five-year slot; the one-year ladder is empty.
    model->o(FiveYearNoteMarketValue + 5) = 2;
    model->o(FiveYearNoteCoupon + 5) = 0.08;
    model->gmatwdb(m) = 0.3f;  // last quarter's maturing series B value
    ValueSecuritySlots(*model, m);
    ComputeSlotDurations(*model, m);

    EXPECT_EQ(model->gslotcpna(m, 1).f(), 6.0f);
    EXPECT_EQ(model->gslotqcpna(m, 1).f(), 0.015f);
    EXPECT_EQ(model->gslotsharea(m, 1).f(), 0.25f);
    EXPECT_EQ(model->gslotshareb(m, 3).f(), 0.75f);
    const double ya = model->gslotyieldmuni(m, 1);
    const double yb = model->gslotyieldmuni(m, 3);
    const float da = SlotDuration(1, ya, model->gslotqcpna(m, 1));
    const float db = SlotDuration(3, yb, model->gslotqcpnb(m, 3));
    EXPECT_EQ(model->gslotdura(m, 1).f(), da);
    EXPECT_EQ(model->gslotdurb(m, 3).f(), db);
    EXPECT_NEAR(model->gwdmuni(m, 1), 0.25 * da + 0.75 * db, 1e-6);
    EXPECT_EQ(model->gmatwda(m).f(), float(double(da) * 0.25f));
    EXPECT_EQ(model->gmatwdb(m).f(), 0.0f);  // slot 1 of series B is empty
    EXPECT_EQ(model->gmatwdblast(m).f(), 0.3f);

    // The whole government bucket 2 is the one slot; empty buckets have duration 0.
    EXPECT_EQ(model->gslotshareg5(m, 6).f(), 1.0f);
    EXPECT_EQ(model->gwdgov(m, 2).f(), model->gslotdurg5(m, 6).f());
    EXPECT_EQ(model->gwdgov(m, 1).f(), 0.0f);
    EXPECT_EQ(model->gslotshareg5(m, 1).f(), 0.0f);
    EXPECT_GT(model->gslotdurg5(m, 1).f(), 0.0f);  // a duration, but no weight
    EXPECT_EQ(model->gwdmuni(m, 11).f(), 0.0f);
    EXPECT_EQ(model->gwdgov(m, 6).f(), 0.0f);
}

TEST(SlotDurationsTest, FirstQuarterCopiesTheBucketTables) {
    auto model = Quarter(1.1f);
    for (int t = 0; t <= 40; ++t) model->gyield(t, 2) = 0.02;
    model->o(MuniBMarketValue + 8) = 5;
    model->o(OneYearNoteMarketValue) = 2;
    ValueSecuritySlots(*model, m);
    ComputeSlotDurations(*model, m);
    EXPECT_EQ(model->gmvmunilast(m, 3).f(), 5.0f);
    EXPECT_EQ(model->gwdmunilast(m, 3).f(), model->gwdmuni(m, 3).f());
    EXPECT_EQ(model->gmvgovlast(m, 1).f(), 2.0f);
    EXPECT_EQ(model->gwdgovlast(m, 1).f(), model->gwdgov(m, 1).f());
    EXPECT_EQ(model->gmatwdg1last(m).f(), model->gmatwdg1(m).f());
    EXPECT_GT(model->gmatwdg1(m).f(), 0.0f);
}

}  // namespace
}  // namespace tlx
