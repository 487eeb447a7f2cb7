// Loading and copying the starting positions, and the first-quarter recalibration.
#include "state/starting_position.h"

#include <gtest/gtest.h>

#include <memory>

#include "state/items.h"
#include "state/period_tables.h"
#include "state/starting_position_data.h"

namespace tlx {
namespace {

// Tests loading a starting position into the start table, copying it into each bank's oo items and
// dd values, and recalibrating it for quarter 1.1. Entry reads a position's raw value with
// one-based position and entry numbers. Fresh builds a model with its period tables and a bank
// count. CopiedForFirstQuarter loads and copies at cycle 1, and each AdjustStartingPosition test
// starts from the state it returns.
float Entry(int position, int e) {
    return kStartingPosition[position - 1][e - 1];
}

std::unique_ptr<ModelState> Fresh(int banks) {
    auto model = std::make_unique<ModelState>();
    InitPeriodTables(*model);
    // The count is cast without clamping, so tests can pass zero, negative counts and counts above
    // 8.
    model->gnumberofbanks = static_cast<int16_t>(banks);
    return model;
}

TEST(StartingPositionTest, PositionOneOrElsePositionTwo) {
    struct {
        int position;
        float cash;
    } cases[] = {{1, 289.764f}, {2, 271.166f},  {0, 271.166f},
                 {3, 271.166f}, {-1, 271.166f}, {32767, 271.166f}};
    // Any position other than 1, including 0, -1 and 32767, loads position two's values.
    for (const auto& c : cases) {
        auto model = Fresh(1);
        LoadStartingPosition(*model, c.position);
        EXPECT_EQ(model->gstarttable(1, TotalCash).f(), c.cash) << "position " << c.position;
        // Entries 1 and 2 read 1.0 and 2.1 in every case, whichever position is loaded.
        EXPECT_EQ(model->gstarttable(1, 1).f(), 1.0f) << "position " << c.position;
        EXPECT_EQ(model->gstarttable(1, 2).f(), 2.1f) << "position " << c.position;
        EXPECT_EQ(model->gstarttable(1, 888).f(), 0.0f) << "position " << c.position;
    }
}

TEST(StartingPositionTest, RowsOfTheBanksInPlayAreEqualAndTheOthersKeepTheirValues) {
    struct {
        int banks, rowsFilled;
    } cases[] = {{0, 1}, {1, 1}, {3, 3}, {8, 8}, {9, 8}, {12, 8}, {-2, 1}};
    // A count above 8 fills only 8 rows, and a count of zero or below still fills row 1.
    for (const auto& c : cases) {
        auto model = Fresh(c.banks);
        for (int b = 1; b <= 8; ++b) {
            // The -3 marks tell the rows the load leaves alone.
            for (int e = 1; e <= kStartingEntries; ++e) model->gstarttable(b, e) = -3.0f;
        }
        LoadStartingPosition(*model, 1);
        for (int b = 1; b <= 8; ++b) {
            for (int e : {1, 2, 3, 600, 706, 888}) {
                // Row 1 is the reference: each filled row must equal it, and the others keep -3.
                const float expected = b <= c.rowsFilled ? model->gstarttable(1, e).f() : -3.0f;
                EXPECT_EQ(model->gstarttable(b, e).f(), expected)
                    << c.banks << " banks, row " << b << " entry " << e;
            }
        }
    }
}

TEST(StartingPositionTest, ASecondRunWithTheOtherPositionLeavesOnlyItsValues) {
    auto model = Fresh(4);
    LoadStartingPosition(*model, 1);
    LoadStartingPosition(*model, 2);
    for (int b = 1; b <= 4; ++b) {
        // The check starts at entry 3 because entries 1 and 2 are equal in both positions, so they
        // cannot show what is left over from position 1.
        for (int e = 3; e <= kStartingEntries; ++e) {
            ASSERT_EQ(model->gstarttable(b, e).f(), Entry(2, e)) << "row " << b << " entry " << e;
        }
    }
}

TEST(StartingPositionTest, CopyFillsItemsOneTo768AndDdOneTo120OfTheBanksInPlayOnly) {
    struct {
        int banks, copied;
    } cases[] = {{0, 0}, {1, 1}, {3, 3}, {8, 8}, {11, 8}};
    for (const auto& c : cases) {
        auto model = Fresh(c.banks);
        LoadStartingPosition(*model, 2);
        for (int b = 0; b <= 8; ++b) {
            // Marking items 769..1000 and dd 121..140 with 5 shows the copy stops at item 768 and
            // dd 120.
            for (int k = 769; k <= 1000; ++k) model->oo(b, k) = 5.0f;
            for (int j = 121; j <= 140; ++j) model->dd(b, j) = 5.0f;
        }
        CopyStartingPosition(*model);
        for (int b = 1; b <= 8; ++b) {
            const bool inPlay = b <= c.copied;
            for (int e = 1; e <= 768; ++e) {
                ASSERT_EQ(model->oo(b, e).f(), inPlay ? Entry(2, e) : 0.0f)
                    << c.banks << " banks, bank " << b << " item " << e;
            }
            for (int j = 1; j <= 120; ++j) {
                // dd j takes entry 768 + j, so dd 1 is entry 769 and dd 120 is entry 888.
                ASSERT_EQ(model->dd(b, j).f(), inPlay ? Entry(2, 768 + j) : 0.0f)
                    << c.banks << " banks, bank " << b << " dd " << j;
            }
            // Together with the check above, this means position two's entries 868..888 are 0.
            for (int j = 100; j <= 120; ++j)
                EXPECT_EQ(model->dd(b, j).f(), 0.0f) << "bank " << b << " dd " << j;
            EXPECT_EQ(model->oo(b, 769).f(), 5.0f) << "bank " << b;
            EXPECT_EQ(model->oo(b, 1000).f(), 5.0f) << "bank " << b;
            EXPECT_EQ(model->dd(b, 121).f(), 5.0f) << "bank " << b;
        }
        // Bank 0 is never filled.
        EXPECT_EQ(model->oo(0, 1).f(), 0.0f);
        EXPECT_EQ(model->dd(0, 1).f(), 0.0f);
    }
}

// A state right after the copy of quarter 1.1, with a mark in every row beyond the banks in play.
std::unique_ptr<ModelState> CopiedForFirstQuarter(int position, int banks) {
    auto model = Fresh(banks);
    model->gcurrentcycle = 1;
    LoadStartingPosition(*model, position);
    CopyStartingPosition(*model);
    return model;
}

TEST(AdjustStartingPositionTest, OnlyQuarterOnePointOneIsRecalibrated) {
    // Cycle 1 is quarter 1.1. Every other cycle, including -1 and 25 at the ends of the tables,
    // must leave all items unchanged.
    for (int cycle : {-1, 0, 2, 5, 6, 16, 17, 25}) {
        auto model = CopiedForFirstQuarter(1, 2);
        model->gcurrentcycle = static_cast<int16_t>(cycle);
        auto before = std::make_unique<ModelState>();
        before->oo = model->oo;
        AdjustStartingPosition(*model);
        for (int b = 0; b <= 8; ++b) {
            for (int k = 0; k <= 1000; ++k) {
                ASSERT_EQ(model->oo(b, k).f(), before->oo(b, k).f())
                    << "cycle " << cycle << " bank " << b << " item " << k;
            }
        }
    }
}

TEST(AdjustStartingPositionTest, BothPositionsReceiveTheSameChanges) {
    const int deposits[] = {CommercialDemandDeposits,
                            RegularCheckingDeposits,
                            PublicDemandDeposits,
                            DueToBanks,
                            MoneyMarketSavings,
                            PublicTimeDeposits,
                            PrivateCDs};
    for (int position : {1, 2}) {
        auto model = CopiedForFirstQuarter(position, 2);
        AdjustStartingPosition(*model);
        for (int b = 1; b <= 2; ++b) {
            for (int k : deposits) {
                // The entry is scaled by 1.29 in double and rounded once to Single, so an entry of
                // 100 becomes 129.
                EXPECT_EQ(model->oo(b, k).f(), Single(Entry(position, k) * 1.29).f())
                    << "position " << position << " item " << k;
            }
            EXPECT_EQ(model->oo(b, Surplus).f(), Entry(position, Surplus) - 20.0f);
            for (int s = 1; s <= 79; ++s) {
                // Slots 387..465 are scaled by 0.484, while slot 466 just after them keeps its
                // value.
                EXPECT_EQ(model->oo(b, 386 + s).f(), Single(Entry(position, 386 + s) * 0.484).f())
                    << "position " << position << " bank " << b << " slot " << s;
            }
            EXPECT_EQ(model->oo(b, 466).f(), Entry(position, 466)) << "the newest slot is not scaled";
            // Carried items at the last-quarter positions are left alone (see the implementation).
            for (int p : {649, 683, 689, 690, 696, 704, 707, 710}) {
                EXPECT_EQ(model->oo(b, p).f(), Entry(position, p))
                    << "position " << position << " entry " << p;
            }
        }
        // Bank 1 only: 217 off the real-estate balances, and its mortgage rates set.
        EXPECT_EQ(model->oo(1, 61).f(), Entry(position, 61) - 217.0f);
        // The 217 comes off bank 1's balances only, and bank 2 keeps its values.
        EXPECT_EQ(model->oo(1, 87).f(), Entry(position, 87) - 217.0f);
        EXPECT_EQ(model->oo(2, 61).f(), Entry(position, 61));
        EXPECT_EQ(model->oo(2, 87).f(), Entry(position, 87));
        // Item 468 is mortgage slot 1 (467 + 1), set to 0.0235 for bank 1 only.
        EXPECT_EQ(model->oo(1, 468).f(), 0.0235f);
        EXPECT_EQ(model->oo(2, 468).f(), Entry(position, 468));
    }
}

TEST(AdjustStartingPositionTest, MortgageRatesOfBankOneAreOverwrittenNotScaled) {
    struct {
        int slot;
        float rate;  // 0: keeps the starting value
    } cases[] = {{1, 0.0235f},  {2, 0.0234f}, {9, 0.0241f},  {20, 0.0239f}, {40, 0.0241f}, {61, 0.0237f},
                 {62, 0.0239f}, {63, 0.024f}, {64, 0},       {70, 0},       {73, 0},       {74, 0.0239f},
                 {75, 0.0235f}, {78, 0.024f}, {79, 0.0235f}, {80, 0}};
    auto model = CopiedForFirstQuarter(1, 1);
    // Each slot is marked 0.5 + s, so a slot that is kept can be told from one that is
    // overwritten. Slot 64 then still reads 64.5.
    for (int s = 1; s <= 80; ++s) model->oo(1, 467 + s) = 0.5f + s;  // nothing like a real rate
    AdjustStartingPosition(*model);
    for (const auto& c : cases) {
        // A listed rate replaces the mark outright with no scaling, while slots 64, 70, 73 and 80
        // keep their marks.
        const float expected = c.rate != 0 ? c.rate : 0.5f + c.slot;
        EXPECT_EQ(model->oo(1, 467 + c.slot).f(), expected) << "slot " << c.slot;
    }
}

TEST(AdjustStartingPositionTest, BanksOutOfPlayStayZeroButForTheSurplus) {
    auto model = CopiedForFirstQuarter(2, 3);
    AdjustStartingPosition(*model);
    for (int b = 4; b <= 8; ++b) {
        for (int k = 1; k <= 1000; ++k) {
            // Banks 4..8 got zeros from the copy, but the recalibration still takes 20 off their
            // surplus. The surplus reads -20 and every other item stays 0.
            ASSERT_EQ(model->oo(b, k).f(), k == Surplus ? -20.0f : 0.0f) << "bank " << b << " item " << k;
        }
    }
    // Bank 0 stays all zero, surplus included.
    for (int k = 0; k <= 1000; ++k) ASSERT_EQ(model->oo(0, k).f(), 0.0f) << "bank 0 item " << k;
}

}  // namespace
}  // namespace tlx
