// The game state's reset rules and the period tables.
#include "commands/game_state.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "state/period_tables.h"
#include "support/part_bytes.h"

namespace tlx {
namespace {

TEST(PeriodTablesTest, EveryCycleHasItsYearQuarterAndLabel) {
    auto gs = MakeGameState();
    InitPeriodTables(gs->model);
    const float labels[] = {0.3f, 0.4f, 1.1f, 1.2f, 1.3f, 1.4f, 2.1f, 2.2f, 2.3f,
                            2.4f, 3.1f, 3.2f, 3.3f, 3.4f, 4.1f, 4.2f, 4.3f, 4.4f,
                            5.1f, 5.2f, 5.3f, 5.4f, 6.1f, 6.2f, 6.3f, 6.4f, 7.1f};
    for (int c = -1; c <= 25; ++c) {
        const int year = (c + 3 + 4) / 4 - 1;  // floor((c + 3) / 4) for c >= -1
        const int quarter = ((c - 1) % 4 + 4) % 4 + 1;
        EXPECT_EQ(gs->model.gcycleyear(c), year) << "cycle " << c;
        EXPECT_EQ(gs->model.gcyclequarter(c), quarter) << "cycle " << c;
        EXPECT_EQ(gs->model.gcyclelabel(c).f(), labels[c + 1]) << "cycle " << c;
    }
    EXPECT_EQ(gs->model.gcycleyear(-1), 0);
    EXPECT_EQ(gs->model.gcyclequarter(-1), 3);
    // Labels compare with fixed quarters in single precision.
    EXPECT_TRUE(gs->model.gcyclelabel(5) == 2.1f);
    EXPECT_TRUE(gs->model.gcyclelabel(5) < 2.2f);
    EXPECT_FALSE(gs->model.gcyclelabel(5) == 2.1);  // the double 2.1 is a different number
    EXPECT_EQ(gs->model.gbankname(3), "Bank3");
    EXPECT_EQ(gs->model.gbankname(0), "");
    EXPECT_EQ(gs->model.gnumberofbanks, 1);
}

TEST(ResetGameStateTest, ClearsTheRunAndKeepsTheGame) {
    auto gs = MakeGameState();
    InitPeriodTables(gs->model);
    gs->model.oo(8, 1000) = 5;
    gs->model.dd(0, 140) = 5;
    gs->model.E(68, 2) = 5;
    gs->model.P(360) = 5;
    gs->model.gyield(40, 5) = 5;
    gs->model.gmuniyield(40) = 5;
    gs->model.glastbizdev(8) = 5;
    gs->print.gbreakupbybank = "Y";
    gs->print.gprintdate = "Y";
    gs->model.gcurcycle = 2.2f;
    gs->model.gmortgageannuity(80) = 1;
    gs->model.gfuturesprice(2) = 98;
    gs->model.gecontable(1216) = 0.5;
    gs->model.gstarttable(8, 888) = 0.25;
    // Kept and left members.
    gs->model.gbankname(2) = "First Savings";
    gs->catalogue.ggamecount = 3;
    gs->catalogue.ggamename(1) = "Fall";
    gs->catalogue.ggamenum(1) = 4;
    gs->decisions.gdecbuf(19199) = 7;
    gs->decisions.gdecrows(5).Label = "  Prime";
    gs->decisions.gdecrows(5).ValueText = "9.5";
    gs->decisions.gdecrowcount = 112;
    gs->decisions.gprimeraterow = 2;
    gs->model.gcurrentcycle = 7;
    gs->model.gnumberofbanks = 3;
    gs->model.gdevflag3 = 1;

    ResetGameState(*gs);

    EXPECT_EQ(gs->model.oo(8, 1000).f(), 0.0f);
    EXPECT_EQ(gs->model.dd(0, 140).f(), 0.0f);
    EXPECT_EQ(gs->model.E(68, 2).f(), 0.0f);
    EXPECT_EQ(gs->model.P(360).f(), 0.0f);
    EXPECT_EQ(gs->model.gyield(40, 5), 0.0);
    EXPECT_EQ(gs->model.gmuniyield(40), 0.0);
    EXPECT_EQ(gs->model.glastbizdev(8).f(), 0.0f);  // a second run must not see the first run's budget
    EXPECT_EQ(gs->print.gbreakupbybank, " ");
    EXPECT_EQ(gs->print.gprintdate, "");
    EXPECT_EQ(gs->model.gcurcycle.f(), 0.0f);
    EXPECT_EQ(gs->model.gmortgageannuity(80).f(), 0.0f);
    // Every table a run reads starts afresh, as at start-up: a run that simulates fewer banks than
    // the one before must not find that run's futures prices or starting rows.
    EXPECT_EQ(gs->model.gfuturesprice(2).f(), 0.0f);
    EXPECT_EQ(gs->model.gecontable(1216).f(), 0.0f);
    EXPECT_EQ(gs->model.gstarttable(8, 888).f(), 0.0f);

    EXPECT_EQ(gs->model.gcyclelabel(6).f(), 2.2f);
    EXPECT_EQ(gs->model.gbankname(2), "First Savings");
    EXPECT_EQ(gs->catalogue.ggamecount, 3);
    EXPECT_EQ(gs->catalogue.ggamename(1), "Fall");
    EXPECT_EQ(gs->catalogue.ggamenum(1), 4);
    EXPECT_EQ(gs->decisions.gdecbuf(19199).f(), 7.0f);
    EXPECT_EQ(gs->decisions.gdecrows(5).Label, "  Prime");
    EXPECT_EQ(gs->decisions.gdecrows(5).ValueText, "");
    EXPECT_EQ(gs->decisions.gdecrowcount, 112);
    EXPECT_EQ(gs->decisions.gprimeraterow, 2);
    EXPECT_EQ(gs->model.gcurrentcycle, 7);
    EXPECT_EQ(gs->model.gnumberofbanks, 3);
    EXPECT_EQ(gs->model.gdevflag3, 1);
}

// The reset starts parts over as wholes, so a member added to a part follows its part's rule with no
// list to extend. Every part of numbers is written over with a byte pattern in full: the parts the
// reset starts over must then equal a fresh part byte for byte, the kept parts must still hold the
// pattern.
template <typename Part, typename Whole>
void ExpectFresh(const Whole& whole, const char* name) {
    EXPECT_TRUE(test::PartIsFresh<Part>(whole)) << name << " is not started over";
}

template <typename Part, typename Whole>
void ExpectPattern(const Whole& whole, const char* name) {
    EXPECT_TRUE(test::PartHoldsPattern<Part>(whole)) << name << " is not kept";
}

TEST(ResetGameStateTest, StartsOverEveryByteOfTheClearedPartsAndKeepsTheOthers) {
    auto gs = MakeGameState();
    InitPeriodTables(gs->model);
    test::FillPartWithPattern<ModelWork>(gs->model);
    test::FillPartWithPattern<RunModelState>(gs->model);
    test::FillPartWithPattern<CycleState>(gs->model);
    test::FillPartWithPattern<DeveloperSwitches>(gs->model);
    test::FillPartWithPattern<ModelDataTables>(gs->model);
    test::FillPartWithPattern<DecisionEditState>(gs->edit);
    test::FillPartWithPattern<ReportsReload>(gs->reportsReload);

    ResetGameState(*gs);

    ExpectFresh<ModelWork>(gs->model, "ModelWork");
    ExpectFresh<RunModelState>(gs->model, "RunModelState");
    ExpectFresh<ModelDataTables>(gs->model, "ModelDataTables");
    ExpectFresh<DecisionEditState>(gs->edit, "DecisionEditState");
    ExpectPattern<CycleState>(gs->model, "CycleState");
    ExpectPattern<DeveloperSwitches>(gs->model, "DeveloperSwitches");
    ExpectPattern<ReportsReload>(gs->reportsReload, "ReportsReload");
}

// The parts of texts: the cleared ones are started over by value, the kept ones keep every text.
TEST(ResetGameStateTest, StartsOverTheClearedTextPartsAndKeepsTheOthers) {
    auto gs = MakeGameState();
    InitPeriodTables(gs->model);
    gs->print.gprintheader = "Y";
    gs->print.gpattern = "####";
    gs->print.gprintcover = "Y";
    gs->model.grunmessage = "failed";
    gs->decisionStatus.gdecstatus = "bad value";
    gs->fileNotes.gsettingsnote = "corrected";
    gs->fileNotes.gsettingswriteerror = "disk full";
    gs->model.grunfailed = 1;
    gs->model.gcompetitive = "Y";
    gs->settings.gdatadir = "/data";
    gs->settings.gsection = "Game1";
    gs->settings.gparms.CompQtr = "2.1";
    gs->settings.gparms.PrnCombo = {"Laser", "Ink"};  // the options dialog's printer list
    gs->settings.gbankkey(8) = "key8";
    gs->decisions.gdecfile = "game.dec";
    gs->decisions.gdecyear = 2;

    ResetGameState(*gs);

    EXPECT_EQ(gs->print.gprintheader, "");
    EXPECT_EQ(gs->print.gpattern, "");
    EXPECT_EQ(gs->print.gprintcover, "");
    EXPECT_EQ(gs->print.gbreakupbybank, " ");
    EXPECT_EQ(gs->model.grunmessage, "");
    EXPECT_EQ(gs->decisionStatus.gdecstatus, "");
    EXPECT_EQ(gs->fileNotes.gsettingsnote, "");
    EXPECT_EQ(gs->fileNotes.gsettingswriteerror, "");
    EXPECT_EQ(gs->model.grunfailed, 0);
    EXPECT_EQ(gs->model.gcompetitive, "Y");
    EXPECT_EQ(gs->settings.gdatadir, "/data");
    EXPECT_EQ(gs->settings.gsection, "Game1");
    EXPECT_EQ(gs->settings.gparms.CompQtr, "2.1");
    EXPECT_EQ(gs->settings.gparms.PrnCombo, (std::vector<std::string>{"Laser", "Ink"}));
    EXPECT_EQ(gs->settings.gbankkey(8), "key8");
    EXPECT_EQ(gs->decisions.gdecfile, "game.dec");
    EXPECT_EQ(gs->decisions.gdecyear, 2);
}

// A reset of a store that a run and a print run filled empties every table and text.
TEST(ResetGameStateTest, EmptiesAFilledStore) {
    auto dirty = MakeGameState();
    auto fresh = MakeGameState();
    for (auto* gs : {dirty.get(), fresh.get()}) InitPeriodTables(gs->model);
    for (int b = 0; b <= 8; ++b) {
        for (int k = 0; k <= 1000; ++k) dirty->model.oo(b, k) = b + k;
        for (int k = 0; k <= 125; ++k) dirty->model.d(b, k) = k;
    }
    dirty->decisions.gdecrows(255).ValueText = "12.5";
    dirty->model.gofficereffect(15, 16) = 3;
    dirty->printOutcome.gprintproblem = "out of paper";
    ResetGameState(*dirty);
    ResetGameState(*fresh);
    for (int b = 0; b <= 8; ++b) {
        for (int k = 0; k <= 1000; ++k) ASSERT_EQ(dirty->model.oo(b, k).f(), 0.0f);
        for (int k = 0; k <= 125; ++k) ASSERT_EQ(dirty->model.d(b, k).f(), 0.0f);
    }
    EXPECT_EQ(dirty->decisions.gdecrows(255).ValueText, "");
    EXPECT_EQ(dirty->model.gofficereffect(15, 16).f(), 0.0f);
    EXPECT_EQ(dirty->printOutcome.gprintproblem, "");
    EXPECT_EQ(dirty->print.gbreakupbybank, fresh->print.gbreakupbybank);
}

}  // namespace
}  // namespace tlx
