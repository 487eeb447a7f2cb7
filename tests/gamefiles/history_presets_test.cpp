// The history presets: the values of the five history quarters in every bank, what a run's load
// of them overrides and what it keeps, and the checks that make the table trustworthy.
#include "gamefiles/history_presets.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "decisions/decision_state.h"
#include "gamefiles/decision_file.h"
#include "state/model_state.h"

namespace tlx {
namespace {

// What the presets are read into: the decision image, and the decisions d it is loaded into.
struct Parts {
    DecisionTable decisions;
    ModelState model;
};

float Image(const Parts& parts, int year, int quarter, int bank, int k) {
    return parts.decisions.gdecbuf(DecisionValueNumber(year, quarter, bank, k) - 1).f();
}

// A new game's image: zeros, the 999 limits, then the presets (as a created file holds them).
std::unique_ptr<Parts> NewImage() {
    auto parts = std::make_unique<Parts>();
    for (int i = 1; i <= kDecisionValues; ++i) {
        const int k = i % 120;
        parts->decisions.gdecbuf(i - 1) =
            (k == 38 || k == 39 || k == 40 || k == 42 || k == 43 || k == 45) ? 999.0 : 0.0;
    }
    LoadNewDec(parts->decisions, parts->model.d);
    return parts;
}

const int kHistory[5][2] = {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 1}};

TEST(HistoryPresetsTest, TableHasItsValuesAndExactSingles) {
    int per_quarter[5] = {};
    for (const HistoryPreset& p : kHistoryPresets)
        for (int q = 0; q < 5; ++q)
            if (p.year == kHistory[q][0] && p.quarter == kHistory[q][1]) ++per_quarter[q];
    EXPECT_EQ(std::vector<int>(per_quarter, per_quarter + 5), (std::vector<int>{44, 43, 43, 43, 40}));

    // Two values are not the singles nearest to the shorter decimals.
    auto parts = NewImage();
    for (int b = 1; b <= 8; ++b) {
        EXPECT_EQ(Image(*parts, 1, 2, b, 9), 0.09850001f);
        EXPECT_NE(Image(*parts, 1, 2, b, 9), 0.0985f);
        EXPECT_EQ(Image(*parts, 1, 4, b, 6), 0.09649999f);
        EXPECT_NE(Image(*parts, 1, 4, b, 6), 0.0965f);
    }
}

TEST(HistoryPresetsTest, NewImageHoldsThePresetsInEveryBank) {
    auto parts = NewImage();
    const struct {
        int year, quarter, k;
        float value;
    } cases[] = {
        {1, 1, 6, 0.095f}, {1, 1, 94, 20.0f},  {1, 1, 97, 10.0f},  {1, 2, 120, 4.0f},  {1, 3, 90, 1.1f},
        {1, 4, 3, 0.0f},   {1, 4, 81, 260.0f}, {1, 4, 97, 317.0f}, {2, 1, 84, 0.0f},   {2, 1, 85, 0.0f},
        {2, 1, 120, 0.0f}, {2, 1, 4, 0.078f},  {2, 1, 113, 0.02f}, {1, 3, 38, 999.0f}, {2, 1, 92, 0.0f},
        {2, 2, 6, 0.0f},   {2, 2, 45, 999.0f},
    };
    for (int b = 1; b <= 8; ++b)
        for (const auto& c : cases)
            EXPECT_EQ(Image(*parts, c.year, c.quarter, b, c.k), c.value)
                << "bank " << b << " " << c.year << "." << c.quarter << " decision " << c.k;
}

TEST(HistoryPresetsTest, EffortSharesAddUpAndLoanRatesAreSet) {
    auto parts = NewImage();
    for (const auto& q : kHistory)
        for (int b = 1; b <= 8; ++b) {
            double effort = 0;
            for (int k = 99; k <= 113; ++k) effort += Image(*parts, q[0], q[1], b, k);
            EXPECT_NEAR(effort, 1.0, 1e-6) << q[0] << "." << q[1];
            for (int k = 6; k <= 10; ++k) EXPECT_NE(Image(*parts, q[0], q[1], b, k), 0.0f) << k;
        }
}

TEST(HistoryPresetsTest, PresetsWinOverTheFileAndTheRestIsKept) {
    auto parts = std::make_unique<Parts>();
    for (int i = 0; i < kDecisionValues; ++i) parts->decisions.gdecbuf(i) = 5.0;  // what a file holds
    LoadNewDec(parts->decisions, parts->model.d);
    for (int b = 1; b <= 8; ++b) {
        EXPECT_EQ(Image(*parts, 1, 3, b, 6), 0.0945f);  // preset wins
        EXPECT_EQ(Image(*parts, 1, 3, b, 38), 5.0f);    // no preset: as stored
        EXPECT_EQ(Image(*parts, 1, 4, b, 3), 5.0f);     // blank cell: as stored
        for (int q = 1; q <= 4; ++q)
            EXPECT_EQ(Image(*parts, 1, q, b, 96), 0.0f) << "futures bought in 1." << q;
        EXPECT_EQ(Image(*parts, 2, 1, b, 96), 5.0f);
    }
    // Quarters after 2.1 and before 1.1 are as they were.
    const int first = DecisionValueNumber(1, 1, 1, 1), last = DecisionValueNumber(2, 1, 8, 120);
    for (int i = 1; i <= kDecisionValues; ++i)
        if (i < first || i > last) {
            ASSERT_EQ(parts->decisions.gdecbuf(i - 1).f(), 5.0f) << i;
        }
    // Working area: d holds each bank's quarter 2.4.
    EXPECT_EQ(parts->model.d(8, 1).f(), 5.0f);
}

}  // namespace
}  // namespace tlx
