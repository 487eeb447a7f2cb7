// The securities series of a bank: each ladder reaches its own bank's rows of the slot tables, with
// the tables' own bounds.
#include "simulation/securities_series.h"

#include <gtest/gtest.h>

#include "state/items.h"

namespace tlx {
namespace {

TEST(SecuritiesSeriesTest, LaddersReachTheirOwnRowsWithinTheirBounds) {
    auto gs = MakeGameState();
    const int m = 3;
    auto series = SecuritiesSeriesOf(*gs, m);
    struct Case {
        const char* name;
        LadderSlots& ladder;
        int slots;
        Single& lastMarketValue;  // the table element of the ladder's last slot
        int lastMarketValueItem;
    } cases[] = {
        {"municipal A", series[0].shortLadder, 12, gs->gslotmva(m, 12), MuniAMarketValueLast},
        {"municipal B", series[0].longLadder, 40, gs->gslotmvb(m, 40), MuniBMarketValueLast},
        {"one-year notes", series[1].shortLadder, 4, gs->gslotmvg1(m, 4), OneYearNoteMarketValueLast},
        {"five-year notes", series[1].longLadder, 20, gs->gslotmvg5(m, 20), FiveYearNoteMarketValueLast},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.ladder.slots(), c.slots);
        EXPECT_EQ(&c.ladder.mv(c.slots), &c.lastMarketValue);
        EXPECT_EQ(c.ladder.firstMarketValue + c.slots - 1, c.lastMarketValueItem);
        EXPECT_THROW(c.ladder.mv(0), IndexError);
        EXPECT_THROW(c.ladder.dur(c.slots + 1), IndexError);
    }
    EXPECT_EQ(series[0].buckets(), 11);
    EXPECT_EQ(series[1].buckets(), 6);
    EXPECT_EQ(&series[0].total, &gs->gmvmunitotal(m));
    EXPECT_EQ(&series[1].weight(0), &gs->gslotweightg5(m, 0));
    EXPECT_THROW(series[1].bucketWd(7), IndexError);
}

}  // namespace
}  // namespace tlx
