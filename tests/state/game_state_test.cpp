// The game state's reset rules and the period tables.
#include "state/game_state.h"

#include <gtest/gtest.h>

#include <utility>

#include "state/period_tables.h"

namespace tlx {
namespace {

TEST(PeriodTablesTest, EveryCycleHasItsYearQuarterAndLabel) {
    auto gs = MakeGameState();
    InitPeriodTables(*gs);
    const float labels[] = {0.3f, 0.4f, 1.1f, 1.2f, 1.3f, 1.4f, 2.1f, 2.2f, 2.3f,
                            2.4f, 3.1f, 3.2f, 3.3f, 3.4f, 4.1f, 4.2f, 4.3f, 4.4f,
                            5.1f, 5.2f, 5.3f, 5.4f, 6.1f, 6.2f, 6.3f, 6.4f, 7.1f};
    for (int c = -1; c <= 25; ++c) {
        const int year = (c + 3 + 4) / 4 - 1;  // floor((c + 3) / 4) for c >= -1
        const int quarter = ((c - 1) % 4 + 4) % 4 + 1;
        EXPECT_EQ(gs->gcycleyear(c), year) << "cycle " << c;
        EXPECT_EQ(gs->gcyclequarter(c), quarter) << "cycle " << c;
        EXPECT_EQ(gs->gcyclelabel(c).f(), labels[c + 1]) << "cycle " << c;
    }
    EXPECT_EQ(gs->gcycleyear(-1), 0);
    EXPECT_EQ(gs->gcyclequarter(-1), 3);
    // Labels compare with fixed quarters in single precision.
    EXPECT_TRUE(gs->gcyclelabel(5) == 2.1f);
    EXPECT_TRUE(gs->gcyclelabel(5) < 2.2f);
    EXPECT_FALSE(gs->gcyclelabel(5) == 2.1);  // the double 2.1 is a different number
    EXPECT_EQ(gs->gbankname(3), "Bank3");
    EXPECT_EQ(gs->gbankname(0), "");
    EXPECT_EQ(gs->gnumberofbanks, 1);
}

TEST(ResetGameStateTest, ClearsTheRunAndKeepsTheGame) {
    auto gs = MakeGameState();
    InitPeriodTables(*gs);
    gs->oo(8, 1000) = 5;
    gs->dd(0, 140) = 5;
    gs->E(68, 2) = 5;
    gs->P(360) = 5;
    gs->gyield(40, 5) = 5;
    gs->gmuniyield(40) = 5;
    gs->glastbizdev(8) = 5;
    gs->gexportcell(18, 400, 8) = "x";
    gs->gfontsize = 10;
    gs->gbreakupbybank = "Y";
    gs->gprintdate = "Y";
    gs->gcurcycle = 2.2f;
    gs->gmortgageannuity(80) = 1;
    // Kept and left members.
    gs->gbankname(2) = "First Savings";
    gs->ggamecount = 3;
    gs->ggamename(1) = "Fall";
    gs->ggamenum(1) = 4;
    gs->gdecbuf(19199) = 7;
    gs->gdecrows(5).Label = "  Prime";
    gs->gdecrows(5).ValueText = "9.5";
    gs->gdecrowcount = 112;
    gs->gprimeraterow = 2;
    gs->gcurrentcycle = 7;
    gs->gnumberofbanks = 3;
    gs->gfuturesprice(2) = 98;
    gs->gdevflag3 = 1;
    gs->gecontable(1216) = 0.5;
    gs->gstarttable(8, 888) = 0.25;

    ResetGameState(*gs);

    EXPECT_EQ(gs->oo(8, 1000).f(), 0.0f);
    EXPECT_EQ(gs->dd(0, 140).f(), 0.0f);
    EXPECT_EQ(gs->E(68, 2).f(), 0.0f);
    EXPECT_EQ(gs->P(360).f(), 0.0f);
    EXPECT_EQ(gs->gyield(40, 5), 0.0);
    EXPECT_EQ(gs->gmuniyield(40), 0.0);
    EXPECT_EQ(gs->glastbizdev(8).f(), 0.0f);  // a second run must not see the first run's budget
    EXPECT_EQ(gs->gexportcell(18, 400, 8), "");
    EXPECT_EQ(gs->gfontsize.f(), 0.0f);
    EXPECT_EQ(gs->gbreakupbybank, " ");
    EXPECT_EQ(gs->gprintdate, "");
    EXPECT_EQ(gs->gcurcycle.f(), 0.0f);
    EXPECT_EQ(gs->gmortgageannuity(80).f(), 0.0f);

    EXPECT_EQ(gs->gcyclelabel(6).f(), 2.2f);
    EXPECT_EQ(gs->gbankname(2), "First Savings");
    EXPECT_EQ(gs->ggamecount, 3);
    EXPECT_EQ(gs->ggamename(1), "Fall");
    EXPECT_EQ(gs->ggamenum(1), 4);
    EXPECT_EQ(gs->gdecbuf(19199).f(), 7.0f);
    EXPECT_EQ(gs->gdecrows(5).Label, "  Prime");
    EXPECT_EQ(gs->gdecrows(5).ValueText, "");
    EXPECT_EQ(gs->gdecrowcount, 112);
    EXPECT_EQ(gs->gprimeraterow, 2);
    EXPECT_EQ(gs->gcurrentcycle, 7);
    EXPECT_EQ(gs->gnumberofbanks, 3);
    EXPECT_EQ(gs->gfuturesprice(2).f(), 98.0f);
    EXPECT_EQ(gs->gdevflag3, 1);
    EXPECT_EQ(gs->gecontable(1216).f(), 0.5f);
    EXPECT_EQ(gs->gstarttable(8, 888).f(), 0.25f);
}

// The reset clears the store in place, member by member (the steps' work areas as a whole). A
// member added to GameState changes its layout: put it on the reset's clear list or say that it is
// kept, then record the new sizes here. The members are measured from o, the first, and from
// gyield, the first with 8-byte alignment; the part before gyield may move by 4 bytes when only
// the work areas change size.
TEST(ResetGameStateTest, EveryMemberIsOnTheResetLists) {
    constexpr size_t kHead = 91548, kTail = 2632888;
    auto gs = MakeGameState();
    const auto at = [&](const void* member) {
        return static_cast<size_t>(static_cast<const char*>(member) -
                                   reinterpret_cast<const char*>(gs.get()));
    };
    const size_t head = at(&gs->gyield) - at(&gs->o);
    const size_t tail = sizeof(GameState) - at(&gs->gyield);
    EXPECT_EQ(tail, kTail) << "GameState has a new member: ResetGameState must clear it or keep it";
    EXPECT_LE(head, kHead + 4) << "GameState has a new member: ResetGameState must clear it or keep it";
    EXPECT_GE(head + 4, kHead) << "GameState has a new member: ResetGameState must clear it or keep it";
}

// A reset of a store that a run and a print run filled empties every table, text and grid cell.
TEST(ResetGameStateTest, EmptiesAFilledStore) {
    auto dirty = MakeGameState();
    auto fresh = MakeGameState();
    for (auto* gs : {dirty.get(), fresh.get()}) InitPeriodTables(*gs);
    for (int b = 0; b <= 8; ++b) {
        for (int k = 0; k <= 1000; ++k) dirty->oo(b, k) = b + k;
        for (int k = 0; k <= 125; ++k) dirty->d(b, k) = k;
    }
    dirty->gexportcell(3, 7, 2) = std::string(100, 'x');
    dirty->gexporthead(0, 0) = "Assets";
    dirty->gdecrows(255).ValueText = "12.5";
    dirty->gofficereffect(15, 16) = 3;
    dirty->gprintproblem = "out of paper";
    ResetGameState(*dirty);
    ResetGameState(*fresh);
    for (int b = 0; b <= 8; ++b) {
        for (int k = 0; k <= 1000; ++k) ASSERT_EQ(dirty->oo(b, k).f(), 0.0f);
        for (int k = 0; k <= 125; ++k) ASSERT_EQ(dirty->d(b, k).f(), 0.0f);
    }
    EXPECT_EQ(dirty->gexportcell(3, 7, 2), "");
    EXPECT_EQ(dirty->gexporthead(0, 0), "");
    EXPECT_EQ(dirty->gdecrows(255).ValueText, "");
    EXPECT_EQ(dirty->gofficereffect(15, 16).f(), 0.0f);
    EXPECT_EQ(dirty->gprintproblem, "");
    EXPECT_EQ(dirty->gbreakupbybank, fresh->gbreakupbybank);

    // A grid written through its data or put back from a copy is emptied by the next reset too.
    dirty->gexporthead.data()[7] = "Loans";
    ResetGameState(*dirty);
    EXPECT_EQ(dirty->gexporthead(0, 7), "");
    dirty->gexportcell(18, 400, 8) = "last";
    const auto saved = dirty->gexportcell;
    ResetGameState(*dirty);
    dirty->gexportcell = saved;
    EXPECT_EQ(std::as_const(*dirty).gexportcell(18, 400, 8), "last");
    ResetGameState(*dirty);
    EXPECT_EQ(std::as_const(*dirty).gexportcell(18, 400, 8), "");
}

}  // namespace
}  // namespace tlx
