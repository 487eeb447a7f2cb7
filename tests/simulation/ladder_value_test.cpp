// The ladder value carried into the next quarter.
#include "simulation/ladder_value.h"

#include <gtest/gtest.h>

#include <memory>

#include "state/items.h"

namespace tlx {
namespace {

// The ladder value beyond the first slots, from the working vector.
TEST(LadderValueTest, SumsEverySlotButTheFirstOfEachLadder) {
    struct Ladder {
        int first, slots;
    };
    const Ladder ladders[] = {{OneYearNoteMarketValue, 4},
                              {FiveYearNoteMarketValue, 20},
                              {MuniAMarketValue, 12},
                              {MuniBMarketValue, 40}};
    auto model = std::make_unique<ModelState>();
    // First slots full, Treasury bills held: nothing carried.
    for (const auto& l : ladders) model->o(l.first) = 1000;
    model->o(7) = 500;
    RecordLadderMarketValue(*model, 2);
    EXPECT_EQ(model->dd(2, 75).f(), 0.0f);

    // Every later slot counts, accumulated in single precision in ladder and slot order.
    float expected = 0;
    for (const auto& l : ladders) {
        for (int s = 2; s <= l.slots; ++s) {
            model->o(l.first + s - 1) = 0.1f * s + l.first / 7.0f;
            expected = static_cast<float>(double(model->o(l.first + s - 1)) + double(expected));
        }
    }
    RecordLadderMarketValue(*model, 3);
    EXPECT_EQ(model->dd(3, 75).f(), expected);
    EXPECT_EQ(model->dd(2, 75).f(), 0.0f);
    EXPECT_EQ(model->dd(3, 74).f(), 0.0f);
    // Items just outside the ladders do not count.
    model->o(OneYearNoteMarketValue + 4) = 77;
    model->o(MuniBMarketValue + 40) = 77;
    model->dd(4, 75) = 0;
    RecordLadderMarketValue(*model, 4);
    EXPECT_EQ(model->dd(4, 75).f(), expected);
}

}  // namespace
}  // namespace tlx
