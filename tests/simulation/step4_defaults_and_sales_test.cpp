// Model step 4: municipal default events and the bank's securities sale orders.
#include <gtest/gtest.h>

#include <memory>

#include "decisions/decision_numbers.h"
#include "simulation/step4_blocks.h"
#include "state/indicators.h"
#include "state/items.h"

namespace tlx {
namespace {

constexpr int m = 3;

// Quarter 2.3 with no default events.
std::unique_ptr<ModelState> SaleState() {
    auto model = std::make_unique<ModelState>();
    model->gintparm(2) = 2;
    model->gintparm(3) = 3;
    return model;
}

void Event(ModelState& model, int k, float slot, float share) {
    model.E(MuniDefaultEvent + 2 * (k - 1), 2) = slot;
    model.E(MuniDefaultEvent + 2 * (k - 1) + 1, 2) = share;
}

TEST(Step4DefaultsTest, ADefaultWritesDownParAndMarketValue) {
    auto model = SaleState();
    model->o(264 + 5) = 10;
    model->o(346 + 5) = 9.8;
    model->o(SecuritiesGains) = 1;
    model->dd(m, MuniDefaultLosses) = 0.5;
    Event(*model, 1, 5, 0.3);
    ApplyMuniDefaults(*model, m);
    // 0.3 x 10 = 3 lost at par; 0.3 x 9.8 = 2.94 of market value; 7 and 6.86 remain.
    EXPECT_FLOAT_EQ(model->o(SecuritiesGains).f(), 1 - 3.0f);
    EXPECT_FLOAT_EQ(model->ggainloss(m, 3).f(), -3.0f);
    EXPECT_FLOAT_EQ(model->dd(m, MuniDefaultLosses).f(), 0.5f + 2.94f);
    EXPECT_FLOAT_EQ(model->o(264 + 5).f(), 7.0f);
    EXPECT_FLOAT_EQ(model->o(346 + 5).f(), 6.86f);
    EXPECT_EQ(model->o(MuniDefaultLoss).f(), 0.0f);  // only a default on slot 1 is kept apart
}

TEST(Step4DefaultsTest, EventSlotsOutsideTheLadderDoNothingAndHalvesRoundToEven) {
    const struct {
        float slot;
        int hit;  // slot written down, 0 for none
    } cases[] = {{0, 0},    {41, 0},     {-3, 0},     {0.4f, 0}, {2.5f, 2},
                 {3.5f, 4}, {40.4f, 40}, {40.5f, 40}, {40.6f, 0}};
    for (const auto& c : cases) {
        auto model = SaleState();
        for (int s = 1; s <= 40; ++s) model->o(264 + s) = 10;
        Event(*model, 2, c.slot, 0.5);
        ApplyMuniDefaults(*model, m);
        for (int s = 1; s <= 40; ++s) {
            EXPECT_EQ(model->o(264 + s).f(), s == c.hit ? 5.0f : 10.0f)
                << "event slot " << c.slot << ", slot " << s;
        }
        EXPECT_EQ(model->ggainloss(m, 3).f(), c.hit ? -5.0f : 0.0f);
    }
}

TEST(Step4DefaultsTest, TwoEventsOnOneSlotActInTurnAndSlotOneIsKeptApart) {
    auto model = SaleState();
    model->o(265) = 10;
    model->o(347) = 8;
    Event(*model, 1, 1, 0.5);
    Event(*model, 3, 1, 0.5);
    ApplyMuniDefaults(*model, m);
    EXPECT_EQ(model->o(265).f(), 2.5f);  // 10 -> 5 -> 2.5
    EXPECT_EQ(model->o(347).f(), 2.0f);
    EXPECT_EQ(model->o(SecuritiesGains).f(), -7.5f);
    EXPECT_EQ(model->dd(m, MuniDefaultLosses).f(), 6.0f);
    EXPECT_EQ(model->o(MuniDefaultLoss).f(), 2.5f);  // the last event's loss on slot 1
}

TEST(Step4SalesTest, QuartersAheadOfALabel) {
    auto model = SaleState();  // quarter 2.3
    const struct {
        float label;
        int n;
    } cases[] = {{2.4f, 1}, {3.1f, 2},  {3.3f, 4},   {3.4f, 5},   {4.4f, 9},
                 {2.3f, 0}, {2.2f, -1}, {12.1f, 38}, {12.2f, 39}, {12.3f, 40}};
    for (const auto& c : cases) EXPECT_EQ(SaleQuartersAhead(*model, c.label), c.n) << "label " << c.label;
    // Far labels do not wrap round: they stay far ahead. (At 9000 a single holds .1 as .0996, whose
    // quarter digit reads 0.)
    EXPECT_EQ(SaleQuartersAhead(*model, 9000.1f), (9000 - 2) * 4 + 0 - 3);
    EXPECT_EQ(SaleQuartersAhead(*model, 9000.5f), (9000 - 2) * 4 + 5 - 3);
    EXPECT_EQ(SaleQuartersAhead(*model, 3e38f), 2147483647);
}

void Order(ModelState& model, int j, float label, float amount, float type) {
    model.d(m, SecuritiesSale + 3 * (j - 1)) = label;
    model.d(m, SecuritiesSale + 3 * (j - 1) + 1) = amount;
    model.d(m, SecuritiesSale + 3 * (j - 1) + 2) = type;
}

TEST(Step4SalesTest, ASaleOfFiveYearNotesInQuarterTwoThree) {
    auto model = SaleState();
    model->o(202 + 3) = 10;  // 5-year slot 3
    model->o(244 + 3) = 9.5;
    model->o(SecuritiesSaleCount) = 1;
    Order(*model, 4, 3.1f, 4, 5);  // n = 2, year bucket 1, slot 3
    ApplySaleOrders(*model, m);
    // q = 4 / 10.000001 = 0.39999996; recorded q x 10; par and value keep 1 - q.
    const float q = float(4 / 10.000001);
    EXPECT_EQ(model->o(SecuritiesSaleCount).f(), 2.0f);
    EXPECT_EQ(model->gsellgov(m, 1).f(), float(q * 10.0));
    EXPECT_EQ(model->gsellgov(m, 11).f(), float(q * 10.0));
    EXPECT_EQ(model->o(202 + 3).f(), float(10 * (1 - double(q))));
    EXPECT_EQ(model->o(244 + 3).f(), float(9.5 * (1 - double(q))));
    EXPECT_EQ(model->gsellmuni(m, 11).f(), 0.0f);
}

TEST(Step4SalesTest, TypesChooseTheLadderByRange) {
    // Quarter 2.3, label 3.1: n = 2, slot 3 of whichever ladder the type names.
    const struct {
        float type;
        int par;  // par item of slot 3 of the ladder sold from
        bool government;
    } cases[] = {{1, 191, true},  {2, 191, true},  {4.9f, 191, true},  {5, 205, true},  {5.5f, 815, false},
                 {6, 815, false}, {8, 815, false}, {8.5f, 267, false}, {9, 267, false}, {10, 267, false}};
    const int pars[] = {191, 205, 815, 267};
    for (const auto& c : cases) {
        auto model = SaleState();
        for (int p : pars) model->o(p) = 10;
        Order(*model, 1, 3.1f, 100, c.type);
        ApplySaleOrders(*model, m);
        for (int p : pars)
            EXPECT_EQ(model->o(p).f() < 1e-3f, p == c.par) << "type " << c.type << ", item " << p;
        EXPECT_GT((c.government ? model->gsellgov : model->gsellmuni)(m, 1).f(), 9.99f) << "type " << c.type;
        EXPECT_EQ((c.government ? model->gsellmuni : model->gsellgov)(m, 11).f(), 0.0f) << "type " << c.type;
    }
}

TEST(Step4SalesTest, OrdersBeyondAHoldingOrOutsideALadder) {
    const struct {
        const char* what;
        float label, amount, type, par;
        int slotItem;    // par item of the slot the order names
        float parAfter;  // par left in it
        float recorded;  // entered in the sales total of the trade table
        float counted;   // orders counted
    } cases[] = {
        // More than the holding: sells the slot; 1-year notes keep a residual of the order of e.
        {"1-year, all", 2.4f, 50, 1, 10, 190, float(10 * (1 - double(float(10 / 10.00001)))),
         float(float(10 / 10.00001) * 10.0), 1},
        // A larger holding: q rounds to 1 in single precision and nothing is left.
        {"5-year, all", 2.4f, 500, 5, 100, 204, 0, 100, 1},
        {"empty slot", 2.4f, 5, 9, 0, 266, 0, 0, 1},
        {"negative amount", 2.4f, -5, 9, 10, 266, 10, 0, 1},
        {"label 0", 0, 5, 9, 10, 266, 10, 0, 0},
        {"negative label", -3.1f, 5, 9, 10, 266, 10, 0, 0},
        {"this quarter", 2.3f, 5, 9, 10, 265, 10, 0, 0},
        {"1-year, n = 4", 3.3f, 5, 1, 10, 193, 10, 0, 1},
        {"1-year, n = 3", 3.2f, 5, 1, 10, 192, 5, 5, 1},
        {"Series A, n = 12", 5.3f, 5, 8, 10, 825, 10, 0, 1},
        {"Series A, n = 11", 5.2f, 5, 8, 10, 824, 5, 5, 1},
        {"5-year, n = 20", 7.3f, 5, 5, 10, 223, 10, 0, 1},
        {"Series B, n = 39", 12.2f, 5, 9, 10, 304, 5, 5, 1},
        {"Series B, n = 40", 12.3f, 5, 9, 10, 305, 10, 0, 1},
        {"far label", 3e38f, 5, 9, 10, 304, 10, 0, 1},
    };
    for (const auto& c : cases) {
        auto model = SaleState();
        model->o(c.slotItem) = c.par;
        Order(*model, 8, c.label, c.amount, c.type);
        ApplySaleOrders(*model, m);
        EXPECT_NEAR(model->o(c.slotItem), c.parAfter, 1e-4) << c.what;
        EXPECT_NEAR(model->gsellgov(m, 11) + model->gsellmuni(m, 11), c.recorded, 1e-4) << c.what;
        EXPECT_EQ(model->o(SecuritiesSaleCount).f(), c.counted) << c.what;
    }
}

TEST(Step4SalesTest, YearBucketsOfTheRecordedSales) {
    auto model = SaleState();  // quarter 2.3
    for (int s = 1; s <= 40; ++s) model->o(264 + s) = 10;
    Order(*model, 1, 3.2f, 1, 9);   // n = 3: bucket 1
    Order(*model, 2, 3.3f, 2, 9);   // n = 4: bucket 1
    Order(*model, 3, 3.4f, 3, 9);   // n = 5: bucket 2
    Order(*model, 4, 12.1f, 4, 9);  // n = 38: bucket 10
    Order(*model, 5, 3.4f, 1, 9);   // the same slot again, from what is left
    ApplySaleOrders(*model, m);
    EXPECT_NEAR(model->gsellmuni(m, 1), 3, 1e-5);
    EXPECT_NEAR(model->gsellmuni(m, 2), 4, 1e-5);
    EXPECT_NEAR(model->gsellmuni(m, 10), 4, 1e-5);
    EXPECT_NEAR(model->gsellmuni(m, 11), 11, 1e-5);
    EXPECT_NEAR(model->o(264 + 6), 6, 1e-5);  // slot n + 1 = 6: 10 - 3 - 1
    EXPECT_EQ(model->o(SecuritiesSaleCount).f(), 5.0f);
}

}  // namespace
}  // namespace tlx
