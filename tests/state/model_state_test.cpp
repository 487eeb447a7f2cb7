// The reset of the model state: the run's parts start over as wholes, the others are kept whole.
#include "state/model_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "support/part_bytes.h"

namespace tlx {
namespace {

using test::FillPartWithPattern;
using test::PartHoldsPattern;
using test::PartIsFresh;
using test::PartSpan;
using test::SpanOf;

TEST(ResetModelStateTest, PartsDoNotShareBytes) {
    const auto ms = std::make_unique<ModelState>();
    std::vector<PartSpan> spans = {SpanOf<ModelWork>(*ms),         SpanOf<RunModelState>(*ms),
                                   SpanOf<CycleState>(*ms),        SpanOf<GameSetup>(*ms),
                                   SpanOf<DeveloperSwitches>(*ms), SpanOf<RunOutcome>(*ms),
                                   SpanOf<ModelDataTables>(*ms)};
    std::sort(spans.begin(), spans.end());
    for (size_t k = 1; k < spans.size(); ++k) ASSERT_LE(spans[k - 1].end, spans[k].begin);
    ASSERT_LE(spans.back().end, sizeof(ModelState));
}

// Every part of numbers is written over in full, so a member added to the model state is covered
// here without being named, and its reset needs no list: its part's rule holds for it.
TEST(ResetModelStateTest, StartsOverEveryByteOfTheRunsPartsAndKeepsTheOthers) {
    auto ms = std::make_unique<ModelState>();
    FillPartWithPattern<ModelWork>(*ms);
    FillPartWithPattern<RunModelState>(*ms);
    FillPartWithPattern<CycleState>(*ms);
    FillPartWithPattern<DeveloperSwitches>(*ms);
    FillPartWithPattern<ModelDataTables>(*ms);

    ResetModelState(*ms);

    EXPECT_TRUE(PartIsFresh<ModelWork>(*ms)) << "ModelWork is not started over";
    EXPECT_TRUE(PartIsFresh<RunModelState>(*ms)) << "RunModelState is not started over";
    EXPECT_TRUE(PartIsFresh<ModelDataTables>(*ms)) << "ModelDataTables is not started over";
    EXPECT_TRUE(PartHoldsPattern<CycleState>(*ms)) << "CycleState is not kept";
    EXPECT_TRUE(PartHoldsPattern<DeveloperSwitches>(*ms)) << "DeveloperSwitches is not kept";
}

TEST(ResetModelStateTest, StartsOverTheOutcomeAndKeepsTheSetup) {
    auto ms = std::make_unique<ModelState>();
    ms->grunfailed = 1;
    ms->grunmessage = "failed";
    ms->gnumberofbanks = 3;
    ms->gcompetitive = "Y";
    ms->gbankname(2) = "Second";

    ResetModelState(*ms);

    EXPECT_EQ(ms->grunfailed, 0);
    EXPECT_EQ(ms->grunmessage, "");
    EXPECT_EQ(ms->gnumberofbanks, 3);
    EXPECT_EQ(ms->gcompetitive, "Y");
    EXPECT_EQ(ms->gbankname(2), "Second");
}

}  // namespace
}  // namespace tlx
