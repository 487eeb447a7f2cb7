// The reset of the model state: the run's parts start over as wholes, the others are kept whole.
#include "state/model_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

namespace tlx {
namespace {

// Every part of numbers is written over with a byte pattern in full, so a member added to a part
// is covered without being named here: the parts the reset starts over must then equal a fresh part
// byte for byte, the kept parts must still hold the pattern.
template <typename Part>
const unsigned char* Bytes(const ModelState& ms) {
    static_assert(std::is_trivially_copyable_v<Part>);
    return reinterpret_cast<const unsigned char*>(static_cast<const Part*>(&ms));
}

template <typename Part>
void FillWithPattern(ModelState& ms) {
    std::memset(static_cast<void*>(static_cast<Part*>(&ms)), 0xA5, sizeof(Part));
}

template <typename Part>
bool IsFresh(const ModelState& ms) {
    const auto fresh = std::make_unique<Part>();
    return std::memcmp(Bytes<Part>(ms), reinterpret_cast<const unsigned char*>(fresh.get()), sizeof(Part)) ==
           0;
}

template <typename Part>
bool HoldsPattern(const ModelState& ms) {
    const std::vector<unsigned char> pattern(sizeof(Part), 0xA5);
    return std::memcmp(Bytes<Part>(ms), pattern.data(), sizeof(Part)) == 0;
}

struct PartSpan {
    size_t begin, end;
    bool operator<(const PartSpan& other) const { return begin < other.begin; }
};

template <typename Part>
PartSpan Span(const ModelState& ms) {
    const auto begin = static_cast<size_t>(reinterpret_cast<const char*>(static_cast<const Part*>(&ms)) -
                                           reinterpret_cast<const char*>(&ms));
    return {begin, begin + sizeof(Part)};
}

TEST(ResetModelStateTest, PartsDoNotShareBytes) {
    const auto ms = std::make_unique<ModelState>();
    std::vector<PartSpan> spans = {Span<ModelWork>(*ms),    Span<RunModelState>(*ms),
                                   Span<FuturesMarks>(*ms), Span<CycleState>(*ms),
                                   Span<GameSetup>(*ms),    Span<DeveloperSwitches>(*ms),
                                   Span<RunOutcome>(*ms),   Span<ModelDataTables>(*ms)};
    std::sort(spans.begin(), spans.end());
    for (size_t k = 1; k < spans.size(); ++k) ASSERT_LE(spans[k - 1].end, spans[k].begin);
    ASSERT_LE(spans.back().end, sizeof(ModelState));
}

TEST(ResetModelStateTest, StartsOverEveryByteOfTheRunsPartsAndKeepsTheOthers) {
    auto ms = std::make_unique<ModelState>();
    FillWithPattern<ModelWork>(*ms);
    FillWithPattern<RunModelState>(*ms);
    FillWithPattern<FuturesMarks>(*ms);
    FillWithPattern<CycleState>(*ms);
    FillWithPattern<DeveloperSwitches>(*ms);
    FillWithPattern<ModelDataTables>(*ms);

    ResetModelState(*ms);

    EXPECT_TRUE(IsFresh<ModelWork>(*ms)) << "ModelWork is not started over";
    EXPECT_TRUE(IsFresh<RunModelState>(*ms)) << "RunModelState is not started over";
    EXPECT_TRUE(HoldsPattern<FuturesMarks>(*ms)) << "FuturesMarks is not kept";
    EXPECT_TRUE(HoldsPattern<CycleState>(*ms)) << "CycleState is not kept";
    EXPECT_TRUE(HoldsPattern<DeveloperSwitches>(*ms)) << "DeveloperSwitches is not kept";
    EXPECT_TRUE(HoldsPattern<ModelDataTables>(*ms)) << "ModelDataTables is not kept";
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
