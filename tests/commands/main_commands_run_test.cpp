// The Run command: what a run replays and keeps, what it writes, and how it fails and refuses.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "commands/game_state.h"
#include "commands/main_commands.h"
#include "commands/main_commands_fixture.h"
#include "decisions/decision_numbers.h"
#include "filesafety/write_advice.h"
#include "filesafety/write_failure.h"
#include "platform/program_info.h"
#include "printing/pdf_naming.h"
#include "state/period_tables.h"
#include "support/run_checks.h"
#include "support/test_paths.h"

namespace tlx {
namespace {

using test::Program;
using test::ReadAll;
using test::WriteAll;

TEST(MainCommandsTest, SuccessfulRunAtTwoPointThree) {
    test::FixtureGame game("main_run_ok", {.banks = 1, .currentCycle = 7});
    Program p(game.Folder());
    p.commands.Startup();
    ASSERT_EQ(p.commands.View().period, "2.3");
    p.commands.RunButton();
    ASSERT_FALSE(p.host.shown.empty());
    EXPECT_EQ(p.host.shown.front(), "Running Cycle 2.3");
    EXPECT_EQ(p.commands.View().status, "Finished Running Cycle 2.3");
    EXPECT_EQ(p.commands.View().period, "2.4");
    EXPECT_EQ(p.gs.model.gcurrentcycle, 8);
    EXPECT_EQ(game.Setting("CurrentCycle"), "8");
    EXPECT_TRUE(p.commands.PrintEnabled());
    EXPECT_EQ(p.host.busy, (std::vector<bool>{true, false}));
    EXPECT_GE(p.host.pumps, 7);  // after every quarter
    EXPECT_EQ(p.host.timers, 1);

    // Print goes with the quarter shown: stepping away disables it, stepping back enables it.
    bool swallowed = false;
    p.commands.PeriodKey('+', &swallowed);
    EXPECT_TRUE(swallowed);
    EXPECT_FALSE(p.commands.PrintEnabled());
    p.commands.PeriodKey('-', &swallowed);
    EXPECT_TRUE(p.commands.PrintEnabled());

    // Reports: without a report dialog the command says so; with one it reports quarter 2.3.
    p.commands.PrintReports();
    EXPECT_EQ(p.host.reportDialogs, 1);
    EXPECT_EQ(p.host.shown.back(), "Running Reports 2.3");
    EXPECT_EQ(p.commands.View().status, "Reports cannot be printed: this version has no report dialog");
    p.host.hasReports = true;
    // Closed without a Print (its close box, Escape), the page printed nothing and says so.
    p.commands.PrintReports();
    EXPECT_EQ(p.commands.View().status,
              "Nothing was printed and no file was written: the Reports page was closed without a Print");
    p.host.onReport = [](GameState&) {};
    p.commands.PrintReports();
    EXPECT_EQ(p.commands.View().status, "Finished Running Reports 2.3");
}

// A run that ends by an exception thrown out of a window call is over all the same: the commands
// are on again and the hourglass is off, and the next Run runs.
TEST(MainCommandsTest, ARunLeftByAnExceptionLeavesNothingBusy) {
    test::FixtureGame game("main_run_thrown", {.banks = 1, .currentCycle = 7});
    Program p(game.Folder());
    p.commands.Startup();
    p.host.onRefresh = [&] {
        if (p.commands.View().status.starts_with("Running Cycle")) throw std::runtime_error("window gone");
    };
    EXPECT_THROW(p.commands.RunButton(), std::runtime_error);
    EXPECT_FALSE(p.commands.Running());
    EXPECT_TRUE(p.commands.GameCommandsEnabled());
    EXPECT_EQ(p.host.busy, (std::vector<bool>{true, false}));
    p.host.onRefresh = nullptr;
    p.commands.RunButton();
    EXPECT_EQ(p.commands.View().status, "Finished Running Cycle 2.3");
}

// A run's result depends on the game's files and the quarter it runs to alone: runs one after
// another in one open game, each to a quarter typed into the period box, leave the whole model state,
// bit for bit, as a program started afresh on the same files at that quarter leaves it after one
// run: the run's result that the reports print, and the state the next run and the decision form
// start from. A run that fails does so as a fresh start's does and leaves the game where it was;
// the next Run, with the decision mended and nothing typed, replays the quarter the box shows.
TEST(MainCommandsTest, RunsInOneOpenGameEqualFreshStartsOfTheSameQuarter) {
    const struct Case {
        const char* name;
        std::vector<int> cycles;  // the quarters typed into the period box, each then run
        int broken = 0;           // a quarter whose bank 2 prime rate is 0 for the first run only
        // After the run of cycles[i], the highest quarter run when it is later than where the run
        // leaves the game ("": none), which the line names.
        std::vector<std::string> furthest = {};
    } cases[] = {
        {"2.1_2.2", {5, 6}},
        {"1.4_2.1_2.2_2.3", {4, 5, 6, 7}},
        {"2.3_2.1_2.2", {7, 5, 6}, 0, {"", "2.3: type 2.4", "2.3: type 2.4"}},
        {"2.2_3.1_2.4", {6, 9, 8}, 0, {"", "", "3.1: type 3.2"}},
        {"2.4_failing_in_2.2_2.4_2.1", {8, 8, 5}, 6, {"", "", "2.4: type 3.1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new game of three banks stands at 2.2; the file holds every bank's decisions.
        test::FixtureGame game(std::string("main_chained_") + c.name,
                               {.banks = 3, .currentCycle = 6, .decidedThrough = 16});
        const float rate = c.broken ? game.Decision(2, c.broken, PrimeLoanRate) : 0;
        if (c.broken) game.SetDecision(2, c.broken, PrimeLoanRate, 0);
        Program open(game.Folder());
        open.commands.Startup();
        bool failed = false;
        for (size_t i = 0; i < c.cycles.size(); ++i) {
            const int cycle = c.cycles[i];
            const std::string label = CycleLabelText(open.gs.model, cycle);
            SCOPED_TRACE("run of " + label);
            if (failed) game.SetDecision(2, c.broken, PrimeLoanRate, rate);
            const std::string outcome =
                i == 0 && c.broken
                    ? "Run Failed, incomplete decisions for Bank 2 Quarter " +
                          CycleLabelText(open.gs.model, c.broken) + ": the prime loan rate is 0"
                    : "Finished Running Cycle " + label +
                          (i < c.furthest.size() && !c.furthest[i].empty()
                               ? "; the game has been run to " + c.furthest[i] + " in the period box to go on"
                               : "");
            // The fresh start, on the files as they stand before the run, which then get their
            // bytes back.
            const std::string files = ReadAll(game.SettingsFile());
            game.SetSetting("CurrentCycle", std::to_string(cycle));
            std::shared_ptr<const ModelState> freshRun;
            auto freshModel = std::make_unique<ModelState>();
            {
                Program fresh(game.Folder());
                fresh.commands.Startup();
                fresh.commands.RunButton();
                ASSERT_EQ(fresh.commands.View().status, outcome);
                freshRun = fresh.gs.run.model;
                *freshModel = fresh.gs.model;
            }
            WriteAll(game.SettingsFile(), files);
            SetProgramFolderForTesting(game.Folder().string());

            // After a failed run the teacher presses Run again on the quarter the box still shows.
            if (!failed) open.commands.PeriodLeave(label);
            ASSERT_EQ(open.commands.View().period, label);
            open.commands.RunButton();
            ASSERT_EQ(open.commands.View().status, outcome);
            failed = !open.commands.View().status.starts_with("Finished Running Cycle " + label);
            ASSERT_EQ(open.gs.run.Holds(), !failed);
            ASSERT_EQ(freshRun != nullptr, !failed);
            if (!failed) {
                EXPECT_TRUE(test::ModelStatesIdentical(*open.gs.run.model, *freshRun)) << "the run's result";
            }
            EXPECT_TRUE(test::ModelStatesIdentical(open.gs.model, *freshModel)) << "the state after the run";
        }
    }
}

// A Run simulates what the game's files say when it starts, whoever saved them: options that
// another copy of the program saved after this copy started (banks in play, a bank's name, the
// economy, the starting position, competitive mode, players, the data folder) are those the run and
// its result use, up to the quarter the period box shows. The result, and the state after the run,
// equal a fresh start's run of the same files, bit for bit, and Print Reports is on.
TEST(MainCommandsTest, ARunSimulatesTheOptionsTheFileHoldsWhenItStarts) {
    const struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> saved;  // by another copy, after start-up
        const char* typed = nullptr;  // a quarter typed into the period box before the run
        bool movedFolder = false;     // the data folder moved, a decision changed in its file
    } cases[] = {
        {"banks_name_economy", {{"Numberofbanks", "3"}, {"Bank2", "Zeta Savings"}, {"Economy", "4"}}},
        {"competitive_position_players",
         {{"Competitive", "Y"}, {"CompQuarter", "2.3"}, {"Position", "2"}, {"Bank1Players", "5"}}},
        {"data_folder", {}, nullptr, true},
        {"bank_added_quarter_typed", {{"Numberofbanks", "5"}, {"Bank5", "Epsilon Trust"}}, "2.3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A game of four banks at 2.4; the file holds a fifth bank's decisions for when it joins.
        test::FixtureGame game(std::string("main_run_reads_") + c.name,
                               {.banks = 5, .currentCycle = 8, .decidedThrough = 16});
        game.SetSetting("Numberofbanks", "4");
        Program a(game.Folder());
        a.commands.Startup();
        ASSERT_EQ(a.gs.model.ggamebanks, 4);
        if (c.typed) a.commands.PeriodLeave(c.typed);
        const std::string label = a.commands.View().period;

        // Another copy saves its options.
        for (const auto& [key, value] : c.saved) game.SetSetting(key, value);
        if (c.movedFolder) {
            const std::filesystem::path moved = game.Folder() / "moved";
            std::filesystem::create_directories(moved);
            const float v = game.Decision(1, 7, 17);
            game.SetDecision(1, 7, 17, v + 0.25f);
            std::filesystem::copy_file(game.DecisionFile(),
                                       moved / std::filesystem::path(game.DecisionFile()).filename());
            game.SetDecision(1, 7, 17, v);
            game.SetSetting("DATADIRECTORY", moved.string());
        }

        // A fresh start on the files as they stand, at the quarter the box shows; the files then
        // get their bytes back.
        const std::string files = ReadAll(game.SettingsFile());
        game.SetSetting("CurrentCycle", std::to_string(a.gs.model.gcurrentcycle));
        std::shared_ptr<const ModelState> freshRun;
        auto freshModel = std::make_unique<ModelState>();
        {
            Program fresh(game.Folder());
            fresh.commands.Startup();
            fresh.commands.RunButton();
            ASSERT_EQ(fresh.commands.View().status, "Finished Running Cycle " + label);
            freshRun = fresh.gs.run.model;
            *freshModel = fresh.gs.model;
        }
        WriteAll(game.SettingsFile(), files);
        SetProgramFolderForTesting(game.Folder().string());

        a.commands.RunButton();
        ASSERT_EQ(a.commands.View().status, "Finished Running Cycle " + label);
        EXPECT_TRUE(a.commands.PrintEnabled()) << a.commands.PrintOffReason();
        ASSERT_TRUE(a.gs.run.Holds() && freshRun);
        EXPECT_TRUE(test::ModelStatesIdentical(*a.gs.run.model, *freshRun)) << "the run's result";
        EXPECT_TRUE(test::ModelStatesIdentical(a.gs.model, *freshModel)) << "the state after the run";
        if (std::string(c.name) == "banks_name_economy") {
            EXPECT_EQ(a.gs.run.banks, 3);
            EXPECT_EQ(a.gs.run.model->gnumberofbanks, 3);
            EXPECT_EQ(a.gs.run.model->gbankname(2), "Zeta Savings");
            EXPECT_EQ(a.gs.run.model->geconomy, 4);
        }
    }
}

// A Run reads the game from its settings file: a file that is gone or cannot be read, or that no
// longer names the game, runs nothing (the readers' defaults are no game of the teacher's), says
// why, writes nothing, and leaves the game where it was. A game the file no longer names leaves
// the list before the Run starts, and no game is chosen.
TEST(MainCommandsTest, ARunRefusesAGameItsSettingsFileNoLongerHolds) {
    using Game = test::FixtureGame;
    const struct Case {
        const char* name;
        std::function<void(const Game&)> act;
        const char* why;  // after "Run Failed, the settings file <path>"
    } cases[] = {
        {"removed", [](const Game& g) { std::filesystem::remove(g.SettingsFile()); }, " is missing"},
        {"a folder in its place",
         [](const Game& g) {
             std::filesystem::remove(g.SettingsFile());
             std::filesystem::create_directory(g.SettingsFile());
         },
         " cannot be read (Is a directory: a folder stands where the file should be); this user can remove "
         "it "
         "with: rmdir "},
        {"name removed", [](const Game& g) { g.SetSetting("Name", ""); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game game(std::string("main_run_no_game_") + c.name, {.banks = 2, .currentCycle = 7});
        Program p(game.Folder());
        p.commands.Startup();
        p.commands.RunButton();
        ASSERT_TRUE(p.commands.PrintEnabled()) << p.commands.View().status;
        c.act(game);
        const std::string before = std::filesystem::is_regular_file(game.SettingsFile())
                                       ? ReadAll(game.SettingsFile())
                                       : std::string();

        p.commands.RunButton();
        if (*c.why) {
            // A folder in the file's place ends with the command that removes it.
            const std::string why = c.why;
            EXPECT_EQ(p.commands.View().status,
                      "Run Failed, the settings file " + game.SettingsFile() + why +
                          (why.ends_with("rmdir ") ? ShellQuoted(game.SettingsFile()) : std::string()));
            EXPECT_FALSE(p.gs.run.Holds());
        } else {
            const std::string gone =
                "Game 01 (Fixture main_run_no_game_name removed) is no longer listed: the "
                "settings file " +
                game.SettingsFile() + " no longer names it; ";
            EXPECT_EQ(p.commands.View().status.rfind(gone, 0), 0u) << p.commands.View().status;
            EXPECT_TRUE(p.commands.View().games.empty());
            EXPECT_FALSE(p.commands.HasGame());
        }
        EXPECT_FALSE(p.commands.PrintEnabled());
        EXPECT_EQ(p.commands.View().period, "2.4");
        EXPECT_EQ(p.gs.model.gcurrentcycle, 8);
        EXPECT_EQ(p.gs.model.ggamebanks, 2);
        if (!before.empty()) {
            EXPECT_EQ(ReadAll(game.SettingsFile()), before);
        } else if (std::string(c.name) == "removed") {
            EXPECT_FALSE(std::filesystem::exists(game.SettingsFile()));
        }
    }
}

// The current quarter and all that follows from it stand alike in two model states: the quarter,
// its year, quarter and label, the labels after it and the banks in play.
::testing::AssertionResult StandAtTheSameQuarter(const ModelState& a, const ModelState& b) {
    const int16_t numbers[][2] = {{a.gcurrentcycle, b.gcurrentcycle},
                                  {a.gcuryear, b.gcuryear},
                                  {a.gcurquarter, b.gcurquarter},
                                  {a.gnumberofbanks, b.gnumberofbanks}};
    const char* names[] = {"gcurrentcycle", "gcuryear", "gcurquarter", "gnumberofbanks"};
    for (size_t k = 0; k < std::size(numbers); ++k)
        if (numbers[k][0] != numbers[k][1])
            return ::testing::AssertionFailure()
                   << names[k] << " is " << numbers[k][0] << " against " << numbers[k][1];
    if (std::memcmp(&a.gcurcycle, &b.gcurcycle, sizeof(Single)) != 0)
        return ::testing::AssertionFailure()
               << "gcurcycle is " << a.gcurcycle.f() << " against " << b.gcurcycle.f();
    for (int k = 0; k <= 64; ++k)
        if (std::memcmp(&a.gperiodlabel(k), &b.gperiodlabel(k), sizeof(Single)) != 0)
            return ::testing::AssertionFailure() << "gperiodlabel(" << k << ") is " << a.gperiodlabel(k).f()
                                                 << " against " << b.gperiodlabel(k).f();
    return ::testing::AssertionSuccess();
}

// A Run that fails leaves the game where the period box and the file have it; once the decision
// is mended, the next Run replays to that quarter, as a program started afresh on the files does.
TEST(MainCommandsTest, ARunAfterAFailedOneRunsTheQuarterTheBoxShows) {
    test::FixtureGame game("main_run_after_failure",
                           {.banks = 3, .currentCycle = 8, .decidedThrough = 16, .highCycle = 8});
    const float rate = game.Decision(1, 6, PrimeLoanRate);
    game.SetDecision(1, 6, PrimeLoanRate, 0);
    auto opened = std::make_unique<ModelState>();
    {
        Program fresh(game.Folder());
        fresh.commands.Startup();
        *opened = fresh.gs.model;
    }
    Program p(game.Folder());
    p.commands.Startup();
    ASSERT_EQ(p.commands.View().period, "2.4");
    p.commands.RunButton();
    ASSERT_EQ(p.commands.View().status,
              "Run Failed, incomplete decisions for Bank 1 Quarter 2.2: the prime loan rate is 0");
    EXPECT_FALSE(p.gs.run.Holds());
    // The box, the working state and the file all stand at 2.4.
    EXPECT_EQ(p.commands.View().period, "2.4");
    EXPECT_TRUE(StandAtTheSameQuarter(p.gs.model, *opened));
    EXPECT_EQ(game.Setting("CurrentCycle"), "8");
    EXPECT_EQ(game.Setting("HighCycle"), "8");
    EXPECT_NE(AboutDiagnosticLines(p.gs, nullptr)[24].find("Current Quarter='2.4'"), std::string::npos);
    p.commands.EnterDecisions();
    EXPECT_EQ(p.host.shown.back(), "Entering Decisions 2.4");

    // The teacher mends the rate and presses Run again. A fresh start on the same files first,
    // which then get their bytes back.
    game.SetDecision(1, 6, PrimeLoanRate, rate);
    const std::string files = ReadAll(game.SettingsFile());
    std::shared_ptr<const ModelState> freshRun;
    auto freshModel = std::make_unique<ModelState>();
    {
        Program fresh(game.Folder());
        fresh.commands.Startup();
        fresh.commands.RunButton();
        ASSERT_EQ(fresh.commands.View().status, "Finished Running Cycle 2.4");
        freshRun = fresh.gs.run.model;
        *freshModel = fresh.gs.model;
    }
    WriteAll(game.SettingsFile(), files);
    SetProgramFolderForTesting(game.Folder().string());

    p.commands.RunButton();
    EXPECT_EQ(p.commands.View().status, "Finished Running Cycle 2.4");
    EXPECT_EQ(p.gs.model.glastruncycle, 8);
    EXPECT_EQ(game.Setting("CurrentCycle"), "9");
    EXPECT_EQ(p.commands.View().period, "3.1");
    EXPECT_TRUE(p.commands.PrintEnabled());
    ASSERT_TRUE(p.gs.run.Holds() && freshRun);
    EXPECT_TRUE(test::ModelStatesIdentical(*p.gs.run.model, *freshRun)) << "the run's result";
    EXPECT_TRUE(test::ModelStatesIdentical(p.gs.model, *freshModel)) << "the state after the run";
}

// A reprint of an earlier quarter (typed into the period box and run) leaves the game standing
// after it, as the game is made to; the status line then says how far the game had been run and
// how to go on, after the Run and after its print, and so does every start while the game stands
// there. Once the teacher has run the game on from there, neither says it any more.
TEST(MainCommandsTest, AReprintOfAnEarlierQuarterTellsWhereTheGameHadGot) {
    const struct {
        const char* name;
        int ranTo;          // the quarter the game is run to first
        const char* typed;  // the earlier quarter then typed and run
        const char* note;   // what the line says of it
        const char* onTo;   // the quarter to type and run to go on
    } cases[] = {
        {"main_reprint_3.1", 9, "2.3", "the game has been run to 3.1: type 3.2 in the period box to go on",
         "3.2"},
        // The quarter just before the highest: the game stands at the highest, which a Run replays.
        {"main_reprint_2.4", 9, "2.4", "the game has been run to 3.1: type 3.2 in the period box to go on",
         "3.2"},
        {"main_reprint_4.4", 16, "2.2",
         "the game has been run to its last quarter, 4.4: a Run of 4.4 puts it "
         "back at its end",
         "4.4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::FixtureGame game(c.name,
                               {.banks = 3, .currentCycle = c.ranTo, .decidedThrough = 16, .highCycle = 8});
        const std::string waits = "Print Reports waits for a run: the next Run replays to Quarter ";
        {
            Program p(game.Folder());
            p.commands.Startup();
            p.commands.RunButton();
            const std::string ranTo = CycleLabelText(p.gs.model, c.ranTo);
            ASSERT_EQ(p.commands.View().status, "Finished Running Cycle " + ranTo);
            p.commands.PeriodLeave(c.typed);
            p.commands.RunButton();
            EXPECT_EQ(p.commands.View().status,
                      "Finished Running Cycle " + std::string(c.typed) + "; " + c.note);
            EXPECT_TRUE(p.commands.PrintEnabled());
            EXPECT_EQ(game.Setting("HighCycle"), std::to_string(c.ranTo));
            // The print that follows says it again.
            p.host.hasReports = true;
            p.host.onReport = [](GameState&) {};
            p.commands.PrintReports();
            EXPECT_EQ(p.commands.View().status,
                      "Finished Running Reports " + std::string(c.typed) + "; " + c.note);
        }
        std::string standsAt;
        {
            Program p(game.Folder());
            p.commands.Startup();
            standsAt = p.commands.View().period;
            std::string told = c.note;
            told[0] = 'T';
            const std::string atStart =
                told + "; " + waits + standsAt + ", no run was made since the program started";
            EXPECT_EQ(p.commands.View().status, atStart);
            // Choosing the game in the list opens it as a start does.
            p.commands.ChooseGame(0);
            EXPECT_EQ(p.commands.View().status, atStart);
            // Going on as the line says.
            p.commands.PeriodLeave(c.onTo);
            p.commands.RunButton();
            EXPECT_EQ(p.commands.View().status, "Finished Running Cycle " + std::string(c.onTo));
        }
        Program p(game.Folder());
        p.commands.Startup();
        EXPECT_EQ(p.commands.View().status.find("has been run to"), std::string::npos)
            << p.commands.View().status;
    }
}

TEST(MainCommandsTest, FailedRunNamesBankAndQuarterAndLeavesPrintOff) {
    test::FixtureGame game("main_run_fail", {.banks = 1, .currentCycle = 7, .decidedThrough = 5});
    Program p(game.Folder());
    p.commands.Startup();
    p.commands.RunButton();
    EXPECT_EQ(p.commands.View().status,
              "Run Failed, incomplete decisions for Bank 1 Quarter 2.2: the five loan rates are 0, so "
              "Bank 1's decisions of 2.2 are not entered: enter them with Enter Decisions");
    EXPECT_FALSE(p.commands.PrintEnabled());
    EXPECT_EQ(p.commands.View().period, "2.3");
    EXPECT_EQ(p.gs.model.gcurrentcycle, 7);
    // The saved quarter stays the one the teacher chose: reopened, the game stands at 2.3.
    EXPECT_EQ(game.Setting("CurrentCycle"), "7");
    EXPECT_EQ(p.host.busy, (std::vector<bool>{true, false}));
    EXPECT_TRUE(p.commands.GameCommandsEnabled());
    // The decision form then opens at the quarter the game stands at, which the box shows.
    p.commands.EnterDecisions();
    EXPECT_EQ(p.host.shown.back(), "Entering Decisions 2.3");
}

// A run whose decision file is missing works on zeros, and one cut short runs nothing of what it
// lost: the status line names the file, after the outcome of a run that got through (the history
// quarters need no decisions), or after the lost block the run failed at.
TEST(MainCommandsTest, RunTellsOfAMissingOrShortDecisionFile) {
    struct Case {
        const char* name;
        int cycle;
        long bytes;  // -1: no file
        const char* status;
        const char* note;
    } cases[] = {
        {"main_run_nofile", 4, -1, "Finished Running Cycle 1.4; ", "DECIS01.TLX not found in "},
        // The history quarters are the system's presets: a Run of them takes nothing a team gave.
        {"main_run_short_history", 4, 400, "Finished Running Cycle 1.4; ",
         "DECIS01.TLX is cut short (it has 400 of its 76800 bytes): the decisions of 2.2 are lost; the "
         "decisions from 2.3 on, which no Run has used, are not in it: enter them with Enter Decisions "
         "from the teams' papers, or restore it from a backup"},
        {"main_run_short_run", 7, 400,
         "Run Failed, the decisions of Bank 1 in 2.2 were lost when the decision file was cut short; the "
         "decision file ",
         "DECIS01.TLX is cut short (it has 400 of its 76800 bytes): it holds none of the quarters the game "
         "has run (2.2) whole, and the decisions of 2.2 are lost; the decisions from 2.3 on, which no Run "
         "has used, are not in it: enter them with Enter Decisions from the teams' papers, or restore it "
         "from a backup"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::FixtureGame game(c.name, {.banks = 1, .currentCycle = c.cycle});
        if (c.bytes < 0)
            std::filesystem::remove(game.DecisionFile());
        else
            std::filesystem::resize_file(game.DecisionFile(), c.bytes);
        Program p(game.Folder());
        p.commands.Startup();
        p.commands.FullCycle();
        const std::string status = p.commands.View().status;
        EXPECT_TRUE(status.starts_with(c.status)) << status;
        EXPECT_NE(status.find(c.note), std::string::npos) << status;
        EXPECT_EQ(status.find("incomplete"), std::string::npos) << status;
    }
}

TEST(MainCommandsTest, RunIsRefusedPastTheLastQuarter) {
    test::FixtureGame game("main_run_past", {.banks = 1, .currentCycle = 17});
    Program p(game.Folder());
    p.commands.Startup();
    ASSERT_EQ(p.commands.View().period, "5.1");
    p.commands.FullCycle();
    EXPECT_EQ(p.commands.View().status, "Cannot run Quarter 5.1: 4.4 is the last quarter that can be run");
    EXPECT_TRUE(p.host.busy.empty());
    EXPECT_EQ(game.Setting("CurrentCycle"), "17");
    EXPECT_EQ(p.gs.model.gcurrentcycle, 17);
}

TEST(MainCommandsTest, RunIsRefusedBeforeTheFirstQuarter) {
    // A period box stepped below 1.1 (a low "LowP" in the settings file) has nothing to run.
    test::FixtureGame game("main_run_before", {.banks = 1, .currentCycle = 7});
    Program p(game.Folder());
    p.commands.Startup();
    p.gs.model.gcurrentcycle = 0;
    p.commands.FullCycle();
    EXPECT_EQ(p.commands.View().status, "Cannot run Quarter 0.4: 1.1 is the first quarter that can be run");
    EXPECT_FALSE(p.commands.PrintEnabled());
    EXPECT_EQ(game.Setting("CurrentCycle"), "7");
}

// A settings file that cannot take the run's writes (here a file-size limit) costs the game nothing
// of its run: the reports can be printed. The status line leads with the quarter that was not
// saved, and the period box shows the quarter the file still holds, which the next Run replays.
TEST(MainCommandsTest, RunCompletesWhenTheSettingsFileCannotBeWritten) {
    test::FixtureGame game("main_run_full_disk", {.banks = 1, .currentCycle = 7});
    Program p(game.Folder());
    p.commands.Startup();
    const std::string before = ReadAll(game.SettingsFile());
    {
        test::FileSizeLimit full(16);
        p.commands.RunButton();
    }
    const std::string reason = std::strerror(EFBIG);
    EXPECT_EQ(p.commands.View().status,
              "The game's quarter was not saved: could not write the settings file " + game.SettingsFile() +
                  " (" + reason +
                  "); the game stays at Quarter 2.3, which the next Run replays; Finished Running Cycle 2.3");
    EXPECT_EQ(ReadAll(game.SettingsFile()), before);
    EXPECT_EQ(p.commands.View().period, "2.3");
    EXPECT_EQ(p.gs.model.gcurrentcycle, 7);
    EXPECT_TRUE(p.commands.PrintEnabled());
    p.host.hasReports = true;
    p.host.onReport = [](GameState&) {};
    p.commands.PrintReports();
    EXPECT_EQ(p.commands.View().status, "Finished Running Reports 2.3");
}

// Reports printed without CSV files leave only their PDF files' times to tell by: a quarter whose
// PDF file is older than the decision file's last change is named as possibly out of date, one
// printed since is not, and nothing is named stale that a comparison could not show.
TEST(MainCommandsTest, PrintsWithoutCsvFilesAreToldByTheirTimes) {
    test::FixtureGame game("printed_before", {.banks = 1, .currentCycle = 10, .highCycle = 9});
    namespace fs = std::filesystem;
    const struct {
        const char* name;
        std::vector<const char*> printedBefore, printedAfter;
        std::string said;  // "" for no note
    } cases[] = {
        {"all printed before",
         {"2.3", "2.4", "3.1"},
         {},
         "the reports of 2.3, 2.4 and 3.1 were printed without CSV files, which would tell whether their "
         "figures changed, and their PDF files are older than the decision file's last change: where a "
         "decision "
         "of such a quarter or before changed since, print each again (type the quarter in the period box, "
         "Run A "
         "Cycle, Print Reports, as the README's step 10 says)"},
        {"one printed before",
         {"2.4"},
         {"2.3"},
         "the report of 2.4 was printed without CSV files, which would tell whether its figures changed, and "
         "its "
         "PDF files are older than the decision file's last change: where a decision of 2.4 or before "
         "changed "
         "since, print it again"},
        {"printed after", {}, {"2.3", "2.4", "3.1"}, ""},
        {"never printed", {}, {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Program p(game.Folder());
        p.commands.Startup();
        const std::string name = p.gs.catalogue.ggamename(p.gs.catalogue.ggameindex);
        for (const auto& e : fs::directory_iterator(game.Folder()))
            if (e.path().extension() == ".csv" || e.path().extension() == ".pdf") fs::remove(e.path());
        const auto now = fs::file_time_type::clock::now();
        auto pdf = [&](const char* quarter) {
            const std::string file = BankPdfFileName({name, Single(std::stof(quarter))}, 1);
            WriteAll(file, "%PDF-1.4");
            return file;
        };
        for (const char* q : c.printedBefore) fs::last_write_time(pdf(q), now - std::chrono::hours(2));
        for (const char* q : c.printedAfter) fs::last_write_time(pdf(q), now + std::chrono::hours(1));
        fs::last_write_time(game.DecisionFile(), now - std::chrono::hours(1));
        p.commands.PeriodLeave("2.2");
        p.commands.RunButton();
        p.Settle();
        const std::string& status = p.commands.View().status;
        ASSERT_TRUE(status.starts_with("Finished Running Cycle 2.2")) << status;
        EXPECT_EQ(status.find("no longer show"), std::string::npos) << status;
        if (c.said.empty())
            EXPECT_EQ(status.find("older than"), std::string::npos) << status;
        else
            EXPECT_NE(status.find(c.said), std::string::npos) << status;
    }
}

}  // namespace
}  // namespace tlx
