// Loading one of the eight economies (the selection rule) and the block copy into the economic
// indicators.
#include "state/economy.h"

#include <gtest/gtest.h>

#include <memory>

#include "state/economy_data.h"
#include "state/indicators.h"

namespace tlx {
namespace {

// The value the selection rule should have put at index i of gecontable for economy e.
float TableValue(int e, int i) {
    // kEconomyTable counts economies and values from 0, while the economy numbers and gecontable
    // indices here count from 1.
    return kEconomyTable[e - 1][i - 1];
}

// Index 0 is left out; every other value must match exactly, not merely nearly.
bool HoldsEconomy(const ModelState& model, int e) {
    for (int i = 1; i <= kEconomyValues; ++i) {
        if (model.gecontable(i).f() != TableValue(e, i)) return false;
    }
    return true;
}

TEST(EconomyTest, SettingSelectsTheEconomyAndAnyOtherValueGivesEconomyOne) {
    struct {
        int setting, expected;
    } cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 3},  {4, 4},  {5, 5},   {6, 6},
                 {7, 7}, {8, 8}, {9, 1}, {-1, 1}, {-8, 1}, {100, 1}, {32767, 1}};
    auto model = std::make_unique<ModelState>();
    for (const auto& c : cases) {
        // Loading a different economy first means a loader that kept part of the old table would
        // fail the check.
        LoadEconomy(*model, c.expected == 1 ? 2 : 1);  // something else first: no trace may stay
        // Zero, negatives and anything above 8, up to 32767, all fall back to economy 1.
        LoadEconomy(*model, c.setting);
        EXPECT_TRUE(HoldsEconomy(*model, c.expected)) << "setting " << c.setting;
    }
}

TEST(EconomyTest, LoaderWritesTheFactorSeriesButNeitherIndexZeroNorFactorTwentyOne) {
    auto model = std::make_unique<ModelState>();
    ResetModelState(*model);
    for (int e = 1; e <= 8; ++e) {
        // Factor 21 is cleared before each load, so any write to it would show.
        model->geconfactor(21) = 0;
        LoadEconomy(*model, e);
        EXPECT_EQ(model->gecontable(0).f(), 0.0f) << "economy " << e;
        EXPECT_EQ(model->geconfactor(-1).f(), 1.0825f) << "economy " << e;
        EXPECT_EQ(model->geconfactor(6).f(), 1.0925f) << "economy " << e;
        EXPECT_EQ(model->geconfactor(12).f(), 1.1125f) << "economy " << e;
        EXPECT_EQ(model->geconfactor(20).f(), 1.0925f) << "economy " << e;
        EXPECT_EQ(model->geconfactor(21).f(), 0.0f) << "economy " << e;
    }
    // Nothing else of the state is touched.
    EXPECT_EQ(model->E(GrossDomesticProduct, 1).f(), 0.0f);
}

// Block x fills column 1 from gecontable 64x+1..64x+64 and column 2 from the next block; for x = 2
// that is 129..192 and 193..256. Column 0 and rows 0 and 65..68 keep the -7.5 marker.
TEST(EconomyTest, BlocksCopyIntoBothColumnsAndLeaveTheRestOfEAlone) {
    struct {
        int x, firstStart, firstEnd;
    } cases[] = {{0, 1, 65}, {1, 65, 129}, {2, 129, 193}, {16, 1025, 1089}, {17, 1089, 1153}};
    auto model = std::make_unique<ModelState>();
    LoadEconomy(*model, 3);
    for (const auto& c : cases) {
        for (int k = 0; k <= 68; ++k) {
            for (int j = 0; j <= 2; ++j) model->E(k, j) = -7.5;
        }
        LoadEconomyBlocks(*model, c.x);
        for (int k = 1; k <= 64; ++k) {
            EXPECT_EQ(model->E(k, 1).f(), model->gecontable(c.firstStart + k - 1).f())
                << "x " << c.x << " k " << k;
            EXPECT_EQ(model->E(k, 2).f(), model->gecontable(c.firstEnd + k - 1).f())
                << "x " << c.x << " k " << k;
            EXPECT_EQ(model->E(k, 0).f(), -7.5f) << "x " << c.x << " k " << k;
        }
        for (int k : {0, 65, 66, 67, 68}) {
            for (int j = 0; j <= 2; ++j) EXPECT_EQ(model->E(k, j).f(), -7.5f) << "x " << c.x << " k " << k;
        }
    }
}

TEST(EconomyTest, BlockNumberOutsideTheTableIsRefusedBeforeAnythingIsCopied) {
    auto model = std::make_unique<ModelState>();
    LoadEconomy(*model, 1);
    LoadEconomyBlocks(*model, 4);
    const float before = model->E(PrimeRate, 1).f();
    // Blocks run 0..18 and column 2 needs block x + 1, so x = 18 already falls outside; the
    // unchanged PrimeRate shows that the throw comes before any copy.
    for (int x : {-1, 18, 19, 100}) {
        EXPECT_THROW(LoadEconomyBlocks(*model, x), IndexError) << "x " << x;
        EXPECT_EQ(model->E(PrimeRate, 1).f(), before) << "x " << x;
    }
}

TEST(EconomyTest, ThePrimeRateOfQuarterOnePointOneComesFromBlocksOneAndTwo) {
    // Quarter c reads block c at its start and block c + 1 at its end.
    struct {
        int economy, cycle;
        float start, end;
    } cases[] = {{1, 1, 0.0905f, 0.0895f}, {1, 4, 0.092f, 0.096f},    {2, 6, 0.0985f, 0.106f},
                 {4, 16, 0.092f, 0.1084f}, {7, 17, 0.0855f, 0.1084f}, {6, 10, 0.0918f, 0.0834f}};
    auto model = std::make_unique<ModelState>();
    for (const auto& c : cases) {
        LoadEconomy(*model, c.economy);
        LoadEconomyBlocks(*model, c.cycle);
        // In economy 1 the prime rate is 0.0905 in block 1 and 0.0895 in block 2, so cycle 1
        // starts at the first and ends at the second.
        EXPECT_EQ(model->E(PrimeRate, 1).f(), c.start) << "economy " << c.economy << " cycle " << c.cycle;
        EXPECT_EQ(model->E(PrimeRate, 2).f(), c.end) << "economy " << c.economy << " cycle " << c.cycle;
    }
}

}  // namespace
}  // namespace tlx
