// The game state's reset rules and the period tables.
#include "commands/game_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include "state/period_tables.h"
#include "support/part_bytes.h"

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

// The reset starts parts over as wholes, so a member added to a part follows its part's rule with no
// list to extend. Every part of numbers is written over with a byte pattern in full: the parts the
// reset starts over must then equal a fresh part byte for byte, the kept parts must still hold the
// pattern. The parts must not share bytes, or a pattern written over one would reach into another.
template <typename Part>
void ExpectFresh(const GameState& gs, const char* name) {
    EXPECT_TRUE(test::PartIsFresh<Part>(gs)) << name << " is not started over";
}

template <typename Part>
void ExpectPattern(const GameState& gs, const char* name) {
    EXPECT_TRUE(test::PartHoldsPattern<Part>(gs)) << name << " is not kept";
}

template <typename Part>
void FillWithPattern(GameState& gs) {
    test::FillPartWithPattern<Part>(gs);
}

template <typename Part>
test::PartSpan Span(const GameState& gs) {
    return test::SpanOf<Part>(gs);
}

TEST(ResetGameStateTest, PartsDoNotShareBytes) {
    const auto gs = MakeGameState();
    std::vector<test::PartSpan> spans = {
        Span<ModelWork>(*gs),     Span<RunModelState>(*gs),     Span<FuturesMarks>(*gs),
        Span<CycleState>(*gs),    Span<GameSetup>(*gs),         Span<DeveloperSwitches>(*gs),
        Span<RunOutcome>(*gs),    Span<ModelDataTables>(*gs),   Span<GameSettings>(*gs),
        Span<PrinterChoice>(*gs), Span<PrintSettings>(*gs),     Span<GameCatalogue>(*gs),
        Span<DecisionTable>(*gs), Span<DecisionEditState>(*gs), Span<DecisionStatus>(*gs),
        Span<PrintOutcome>(*gs),  Span<PrintNumberFormat>(*gs), Span<PrintedQuarter>(*gs),
        Span<FileNotes>(*gs),     Span<ReportsReload>(*gs)};
    std::sort(spans.begin(), spans.end());
    for (size_t k = 1; k < spans.size(); ++k) {
        ASSERT_LE(spans[k - 1].end, spans[k].begin) << "the part at " << spans[k].begin << " overlaps";
        // Only alignment lies between two parts: GameState has no members of its own.
        EXPECT_LT(spans[k].begin - spans[k - 1].end, spans[k].align);
    }
    ASSERT_LE(spans.back().end, sizeof(GameState));
    EXPECT_LT(sizeof(GameState) - spans.back().end, alignof(GameState));
}

TEST(ResetGameStateTest, StartsOverEveryByteOfTheClearedPartsAndKeepsTheOthers) {
    auto gs = MakeGameState();
    InitPeriodTables(*gs);
    FillWithPattern<ModelWork>(*gs);
    FillWithPattern<RunModelState>(*gs);
    FillWithPattern<DecisionEditState>(*gs);
    FillWithPattern<FuturesMarks>(*gs);
    FillWithPattern<CycleState>(*gs);
    FillWithPattern<PrintNumberFormat>(*gs);
    FillWithPattern<PrintedQuarter>(*gs);
    FillWithPattern<DeveloperSwitches>(*gs);
    FillWithPattern<ReportsReload>(*gs);
    FillWithPattern<ModelDataTables>(*gs);

    ResetGameState(*gs);

    ExpectFresh<ModelWork>(*gs, "ModelWork");
    ExpectFresh<RunModelState>(*gs, "RunModelState");
    ExpectFresh<DecisionEditState>(*gs, "DecisionEditState");
    ExpectPattern<FuturesMarks>(*gs, "FuturesMarks");
    ExpectPattern<CycleState>(*gs, "CycleState");
    ExpectPattern<PrintNumberFormat>(*gs, "PrintNumberFormat");
    ExpectPattern<PrintedQuarter>(*gs, "PrintedQuarter");
    ExpectPattern<DeveloperSwitches>(*gs, "DeveloperSwitches");
    ExpectPattern<ReportsReload>(*gs, "ReportsReload");
    ExpectPattern<ModelDataTables>(*gs, "ModelDataTables");
}

// The parts of texts: the cleared ones are started over by value, the kept ones keep every text.
TEST(ResetGameStateTest, StartsOverTheClearedTextPartsAndKeepsTheOthers) {
    auto gs = MakeGameState();
    InitPeriodTables(*gs);
    gs->gprintheader = "Y";
    gs->gpattern = "####";
    gs->gfontname = "Courier";
    gs->grunmessage = "failed";
    gs->gdecstatus = "bad value";
    gs->gsettingsnote = "corrected";
    gs->gsettingswriteerror = "disk full";
    gs->grunfailed = 1;
    gs->gcompetitive = "Y";
    gs->gdatadir = "/data";
    gs->gsection = "Game1";
    gs->gparms.CompQtr = "2.1";
    gs->gbankkey(8) = "key8";
    gs->gdecfile = "game.dec";
    gs->gdecyear = 2;

    ResetGameState(*gs);

    EXPECT_EQ(gs->gprintheader, "");
    EXPECT_EQ(gs->gpattern, "");
    EXPECT_EQ(gs->gfontname, "");
    EXPECT_EQ(gs->gbreakupbybank, " ");
    EXPECT_EQ(gs->grunmessage, "");
    EXPECT_EQ(gs->gdecstatus, "");
    EXPECT_EQ(gs->gsettingsnote, "");
    EXPECT_EQ(gs->gsettingswriteerror, "");
    EXPECT_EQ(gs->grunfailed, 0);
    EXPECT_EQ(gs->gcompetitive, "Y");
    EXPECT_EQ(gs->gdatadir, "/data");
    EXPECT_EQ(gs->gsection, "Game1");
    EXPECT_EQ(gs->gparms.CompQtr, "2.1");
    EXPECT_EQ(gs->gbankkey(8), "key8");
    EXPECT_EQ(gs->gdecfile, "game.dec");
    EXPECT_EQ(gs->gdecyear, 2);
}

// A reset of a store that a run and a print run filled empties every table and text.
TEST(ResetGameStateTest, EmptiesAFilledStore) {
    auto dirty = MakeGameState();
    auto fresh = MakeGameState();
    for (auto* gs : {dirty.get(), fresh.get()}) InitPeriodTables(*gs);
    for (int b = 0; b <= 8; ++b) {
        for (int k = 0; k <= 1000; ++k) dirty->oo(b, k) = b + k;
        for (int k = 0; k <= 125; ++k) dirty->d(b, k) = k;
    }
    dirty->gdecrows(255).ValueText = "12.5";
    dirty->gofficereffect(15, 16) = 3;
    dirty->gprintproblem = "out of paper";
    ResetGameState(*dirty);
    ResetGameState(*fresh);
    for (int b = 0; b <= 8; ++b) {
        for (int k = 0; k <= 1000; ++k) ASSERT_EQ(dirty->oo(b, k).f(), 0.0f);
        for (int k = 0; k <= 125; ++k) ASSERT_EQ(dirty->d(b, k).f(), 0.0f);
    }
    EXPECT_EQ(dirty->gdecrows(255).ValueText, "");
    EXPECT_EQ(dirty->gofficereffect(15, 16).f(), 0.0f);
    EXPECT_EQ(dirty->gprintproblem, "");
    EXPECT_EQ(dirty->gbreakupbybank, fresh->gbreakupbybank);
}

}  // namespace
}  // namespace tlx
