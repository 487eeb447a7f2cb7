// The main window's commands without a window: start-up, runs, reports, decisions, the period box
// and the rules for which commands may run.
#include "commands/main_commands.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "commands/game_state.h"
#include "commands/options_logic.h"
#include "commands/run_game.h"
#include "decisions/decision_numbers.h"
#include "gamefiles/decision_file.h"
#include "gamefiles/game_settings.h"
#include "gamefiles/options_settings.h"
#include "platform/default_printer.h"
#include "platform/printer_catalog.h"
#include "platform/profile_file.h"
#include "platform/program_info.h"
#include "platform/write_failure.h"
#include "printing/pdf_naming.h"
#include "printing/print_primitives.h"
#include "printing/recording_device.h"
#include "state/economy.h"
#include "state/period_tables.h"
#include "support/decimal_comma.h"
#include "support/print_everything.h"
#include "support/run_checks.h"
#include "support/test_paths.h"

namespace tlx {
namespace {

using test::ReadAll;
using test::WriteAll;

class FakeHost : public MainWindowHost {
  public:
    void Refresh() override {
        shown.push_back(commands->View().status);
        if (onRefresh) onRefresh();
    }
    void ShowDecisionForm(GameState& gs) override {
        ++decisionForms;
        if (decisionCycle >= 0) SetCurrentCycle(gs.model, decisionCycle);  // as the form moves it
    }
    void ShowGameOptions(GameState& gs) override {
        ++optionDialogs;
        optionNotes.push_back("");
        if (onOptions) onOptions(gs);
    }
    void ShowNewGameOptions(GameState& gs, const std::string& note) override {
        ShowGameOptions(gs);
        optionNotes.back() = note;
    }
    bool ShowReportDialog(GameState& gs) override {
        ++reportDialogs;
        if (hasReports && onReport) onReport(gs);
        return hasReports;
    }
    void ShowAbout(const GameState&) override { ++aboutBoxes; }
    void ShowMessage(const std::string& title, const std::string& text) override {
        messages.push_back(title + "|" + text);
    }
    void SetBusy(bool b) override { busy.push_back(b); }
    void PumpEvents() override { ++pumps; }
    void StartIdleTimer() override { ++timers; }
    void ExitProgram() override { ++exits; }

    MainCommands* commands = nullptr;
    std::vector<std::string> shown, messages;
    std::vector<std::string> optionNotes;  // what each options dialog said it was for ("": nothing)
    std::vector<bool> busy;
    int decisionForms = 0, optionDialogs = 0, reportDialogs = 0, aboutBoxes = 0, pumps = 0, timers = 0,
        exits = 0;
    int decisionCycle = -1;
    bool hasReports = false;
    std::function<void(GameState&)> onReport;   // what the report dialog does
    std::function<void(GameState&)> onOptions;  // what the options dialog does
    std::function<void()> onRefresh;            // what showing the window does
};

struct Program {
    explicit Program(const std::filesystem::path& folder) {
        SetProgramFolderForTesting(folder.string());
        host.commands = &commands;
    }
    ~Program() { SetProgramFolderForTesting(""); }
    std::unique_ptr<GameState> gsp = MakeGameState();
    GameState& gs = *gsp;
    FakeHost host;
    MainCommands commands{gs, host};
};

std::string Key(const std::filesystem::path& folder, const std::string& section, const std::string& key) {
    return GetPrivateProfileString(section, key, "(missing)", (folder / "GAMEINI.TLX").string());
}

// A start that made the program folder says so, naming it, on the status line and in the first
// game's options note: a mistyped TELLERIX_HOME makes a new folder, whose fresh game must not be
// taken for the class's games lost.
TEST(MainCommandsTest, AStartThatMadeTheProgramFolderSaysSo) {
    const auto folder = test::ScratchDir("main_made_folder");
    for (const bool named : {true, false}) {
        SCOPED_TRACE(named ? "named by TELLERIX_HOME" : "the documents folder's");
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        const char* old = std::getenv(kProgramHomeVariable);
        const std::string kept = old ? old : "";
        if (named)
            ::setenv(kProgramHomeVariable, folder.c_str(), 1);
        else
            ::unsetenv(kProgramHomeVariable);
        Program p(folder);
        SetProgramFolderMade(true);
        p.commands.Startup();
        if (old)
            ::setenv(kProgramHomeVariable, kept.c_str(), 1);
        else
            ::unsetenv(kProgramHomeVariable);
        const std::string made = "he program folder " + folder.string() + " did not exist and was made" +
                                 (named ? ", as TELLERIX_HOME names it" : "");
        EXPECT_EQ(p.commands.View().status,
                  "T" + made +
                      "; Print Reports waits for a run: the next Run replays to Quarter 2.2, no run was made "
                      "since the program started");
        ASSERT_EQ(p.host.optionNotes.size(), 1u);
        EXPECT_EQ(p.host.optionNotes[0].rfind("T" + made +
                                                  ". The settings file lists no game yet, so a new game, "
                                                  "New Game 01, was made.",
                                              0),
                  0u)
            << p.host.optionNotes[0];
        EXPECT_FALSE(ProgramFolderMade());  // told once
        // The next start in it, or a New Game, has nothing to tell of the folder.
        p.commands.NewGame();
        EXPECT_EQ(p.host.optionNotes.back().find("program folder"), std::string::npos);
        p.commands.Startup();
        EXPECT_EQ(p.commands.View().status.find("program folder"), std::string::npos);
    }
}

TEST(MainCommandsTest, FirstStartInAnEmptyFolderCreatesAGameAndOpensItsOptions) {
    const auto folder = test::ScratchDir("main_first_start");
    Program p(folder);
    p.commands.Startup();
    EXPECT_EQ(p.host.optionDialogs, 1);
    ASSERT_EQ(p.commands.View().games, std::vector<std::string>{"New Game 01"});
    EXPECT_EQ(p.commands.View().selected, 0);
    EXPECT_EQ(p.gs.catalogue.ggameindex, 1);
    EXPECT_EQ(p.commands.View().period, "2.2");
    EXPECT_TRUE(p.commands.GameCommandsEnabled());
    EXPECT_FALSE(p.commands.PrintEnabled());
    EXPECT_EQ(Key(folder, "DATA01", "Name"), "New Game 01");
    EXPECT_TRUE(std::filesystem::exists(folder / "DECIS01.TLX"));
    EXPECT_EQ(p.commands.View().status,
              "Print Reports waits for a run: the next Run replays to Quarter 2.2, no run was made since the "
              "program started");
    EXPECT_EQ(p.gs.settings.ginifile, (folder / "GAMEINI.TLX").string());
}

// The options dialog of a game just made says that it is new and what to set: at the first start,
// that the program made it because the settings file listed none; after New Game, that it was
// made. Set Options on a game that was there says nothing of the kind.
TEST(MainCommandsTest, TheOptionsOfAGameJustMadeSayItIsNew) {
    const auto folder = test::ScratchDir("main_first_start_note");
    Program p(folder);
    p.commands.Startup();
    p.commands.SetOptions();
    p.commands.NewGame();
    EXPECT_EQ(p.host.optionNotes,
              (std::vector<std::string>{
                  "The settings file lists no game yet, so a new game, New Game 01, was made. Set its name "
                  "(Course Identification), its banks and their players (Bank Names) and its options, then "
                  "Save and Return.",
                  "",
                  "A new game, New Game 02, was made. Set its name (Course Identification), its banks and "
                  "their players (Bank Names) and its options, then Save and Return."}));
}

TEST(MainCommandsTest, NewGameJoinsTheListAndOpensItsOptions) {
    test::FixtureGame game("main_new_game", {.banks = 1, .currentCycle = 9});
    Program p(game.Folder());
    p.commands.Startup();
    ASSERT_EQ(p.commands.View().period, "3.1");
    const std::string status = p.commands.View().status;
    p.commands.NewGame();
    EXPECT_EQ(p.commands.View().games, (std::vector<std::string>{"Fixture main_new_game", "New Game 02"}));
    EXPECT_EQ(p.commands.View().selected, 1);
    EXPECT_EQ(p.gs.catalogue.ggameindex, 2);
    EXPECT_EQ(p.gs.catalogue.ggamenumber, 2);
    EXPECT_EQ(p.commands.View().period, "2.2");
    EXPECT_EQ(p.host.optionDialogs, 1);
    // New Game writes no status text of its own: the line says why Print Reports is off, now for
    // the new game.
    EXPECT_EQ(status,
              "Print Reports waits for a run: the next Run replays to Quarter 3.1, no run was made "
              "since the program started");
    EXPECT_EQ(p.commands.View().status,
              "Print Reports waits for a run: the next Run replays to Quarter 2.2, "
              "no run was made since the program started");
}

// Games 2, 7 and 8 at list positions 1, 2 and 3.
TEST(MainCommandsTest, StartupChoosesThePatternsGameOrElseTheFirstListed) {
    struct Case {
        const char* pattern;
        int selected;
    } cases[] = {
        {"07", 1}, {"7.5", 2}, {"6.5", 0}, {"", 0}, {"7", 0}, {"x7", 0}, {"99999999", 0}, {"08", 2},
    };
    for (const Case& c : cases) {
        const auto folder = test::ScratchDir("main_pattern");
        const std::string ini = (folder / "GAMEINI.TLX").string();
        WritePrivateProfileString("DATA", "Pattern", c.pattern, ini);
        for (int n : {2, 7, 8}) {
            WritePrivateProfileString("DATA0" + std::to_string(n), "Name", "Game " + std::to_string(n), ini);
            WritePrivateProfileString("DATA0" + std::to_string(n), "Instructor", "Prof " + std::to_string(n),
                                      ini);
        }
        Program p(folder);
        p.commands.Startup();
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(p.host.optionDialogs, 0);
        EXPECT_EQ(p.commands.View().selected, c.selected);
        EXPECT_EQ(p.gs.catalogue.ggameindex, c.selected + 1);
        const int numbers[] = {2, 7, 8};
        EXPECT_EQ(p.gs.catalogue.ggamenumber, numbers[c.selected]);
        EXPECT_EQ(p.commands.View().prof, "Prof " + std::to_string(numbers[c.selected]));
        EXPECT_TRUE(p.commands.GameCommandsEnabled());
    }
}

TEST(MainCommandsTest, ASettingsFileWithCarriageReturnLineEndsListsItsGames) {
    const auto folder = test::ScratchDir("main_cr_only");
    const std::string ini = (folder / "GAMEINI.TLX").string();
    WriteAll(ini,
             "[DATA]\rPattern=03\r\r[DATA01]\rName=Fall\rCurrentCycle=9\r[DATA03]\rName=Spring\r"
             "Instructor=Prof\rCurrentCycle=7\rNumberofbanks=2\r");
    Program p(folder);
    p.commands.Startup();
    EXPECT_EQ(p.commands.View().games, (std::vector<std::string>{"Fall", "Spring"}));
    EXPECT_EQ(p.host.optionDialogs, 0) << "no new game";
    EXPECT_EQ(p.gs.catalogue.ggamenumber, 3);
    EXPECT_EQ(p.commands.View().prof, "Prof");
    EXPECT_EQ(p.commands.View().period, "2.3");
    EXPECT_EQ(p.gs.model.gnumberofbanks, 2);
    // A write-back changes its own section only; the other lines keep their CR ends.
    const std::string kept = "[DATA]\rPattern=03\r\r[DATA01]\rName=Fall\rCurrentCycle=9\r";
    EXPECT_EQ(ReadAll(ini).substr(0, kept.size()), kept);
    EXPECT_EQ(Key(folder, "DATA03", "BreakUpByBank"), "Y");
}

TEST(MainCommandsTest, ASettingsFileWithoutAGameSectionIsSaidAndGetsNoGameUntilNewGame) {
    const std::string untilRepaired =
        "; nothing is written into it until that is repaired in a text editor, or the file is moved away to "
        "start afresh";
    const struct {
        const char* name;
        std::string bytes;
        std::string what;     // what could not be read
        const char* newGame;  // none: the file is damaged, and New Game writes nothing into it
    } cases[] = {
        {"an unclosed section", "[DATA01\r\nName=Fall\r\nCurrentCycle=9\r\n",
         "line 1 \"[DATA01\" is a section header without its \"]\", so game 01's settings below it belong to "
         "no game",
         nullptr},
        {"binary garbage", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe[\x01=\x02", 22),
         "line 1 \"\xE2\x80\xB0PNG\" is neither a setting nor a section header; line 2 \"?\" is neither a "
         "setting nor a section header; line 3 \"???\" holds NUL bytes",
         nullptr},
        {"another program's file", "[Settings]\nColour=blue\n", "no section DATA00 to DATA99 has a game name",
         "New Game 01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto folder = test::ScratchDir("main_no_game_section");
        const std::string ini = (folder / "GAMEINI.TLX").string();
        WriteAll(ini, c.bytes);
        Program p(folder);
        p.commands.Startup();
        EXPECT_EQ(p.commands.View().status, "The settings file " + ini +
                                                " holds no game the program can read (" + c.what + ")" +
                                                (c.newGame ? "" : untilRepaired) + "; no game is opened");
        EXPECT_TRUE(p.commands.View().games.empty());
        EXPECT_EQ(p.host.optionDialogs, 0);
        EXPECT_FALSE(p.commands.GameCommandsEnabled());
        EXPECT_EQ(ReadAll(ini), c.bytes) << "nothing is written to it";
        EXPECT_EQ(test::EntryCount(folder), 1);
        p.commands.NewGame();
        if (!c.newGame) {
            // A damaged file may hold a game whose header or number was cut: a new game in it could
            // take that game's number, which the teacher's repair would then double.
            EXPECT_TRUE(p.commands.View().games.empty());
            EXPECT_EQ(ReadAll(ini), c.bytes);
            EXPECT_EQ(
                p.commands.View().status.rfind("No new game: the settings file " + ini +
                                                   " could not be written (the program writes nothing "
                                                   "into it while it holds text it cannot read: line 1 ",
                                               0),
                0u)
                << p.commands.View().status;
            EXPECT_NE(p.commands.View().status.find(
                          "; repair that in a text editor, or move the file away to start afresh)"),
                      std::string::npos);
            continue;
        }
        // Another program's file has nothing the program cannot read: New Game adds a game to it.
        EXPECT_EQ(p.commands.View().games, std::vector<std::string>{c.newGame});
        EXPECT_EQ(ReadAll(ini).substr(0, c.bytes.size()), c.bytes);
        EXPECT_EQ(Key(folder, std::string("DATA") + (c.newGame + 9), "Name"), c.newGame);
    }
}

TEST(MainCommandsTest, AGameCutFromAFileThatListsOthersIsSaidAndTheFileIsNotWritten) {
    const auto folder = test::ScratchDir("main_game_cut_off");
    const std::string ini = (folder / "GAMEINI.TLX").string();
    const std::string bytes = "[DATA01]\r\nName=Fall\r\nCurrentCycle=9\r\n[DATA02\r\nName=Spring\r\n";
    WriteAll(ini, bytes);
    Program p(folder);
    p.commands.Startup();
    EXPECT_EQ(p.commands.View().games, std::vector<std::string>{"Fall"});
    EXPECT_NE(p.commands.View().status.find("The settings file " + ini +
                                            " has text the program cannot read (line 4 \"[DATA02\""),
              std::string::npos)
        << p.commands.View().status;
    EXPECT_NE(ReadAll(ini).find("[DATA02\r\nName=Spring\r\n"), std::string::npos);  // the cut game stays
}

TEST(MainCommandsTest, WithoutAWritableSettingsFileNoGameIsChosenAndGameCommandsAreOff) {
    const auto folder = test::ScratchDir("main_no_game");
    std::filesystem::create_directories(folder / "GAMEINI.TLX");  // a folder in its place
    Program p(folder);
    p.commands.Startup();
    EXPECT_TRUE(p.commands.View().games.empty());
    EXPECT_FALSE(p.commands.HasGame());
    EXPECT_FALSE(p.commands.GameCommandsEnabled());
    EXPECT_EQ(p.commands.View().status, "The settings file " + (folder / "GAMEINI.TLX").string() +
                                            " cannot be read (" + std::strerror(EISDIR) +
                                            "); no game is opened");
    EXPECT_EQ(test::EntryCount(folder), 1) << "nothing is written beside it";
    // The commands that act on a game do nothing.
    p.commands.FullCycle();
    p.commands.EnterDecisions();
    p.commands.SetOptions();
    EXPECT_EQ(p.host.decisionForms, 0);
    EXPECT_EQ(p.host.optionDialogs, 0);
    EXPECT_TRUE(p.host.busy.empty());
}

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
    } cases[] = {
        {"2.1_2.2", {5, 6}},
        {"1.4_2.1_2.2_2.3", {4, 5, 6, 7}},
        {"2.3_2.1_2.2", {7, 5, 6}},
        {"2.2_3.1_2.4", {6, 9, 8}},
        {"2.4_failing_in_2.2_2.4_2.1", {8, 8, 5}, 6},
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
            const std::string outcome = i == 0 && c.broken
                                            ? "Run Failed, incomplete decisions for Bank 2 Quarter " +
                                                  CycleLabelText(open.gs.model, c.broken) +
                                                  ": the prime loan rate is 0"
                                            : "Finished Running Cycle " + label;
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
            failed = open.commands.View().status != "Finished Running Cycle " + label;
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
         " cannot be read (Is a directory)"},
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
            EXPECT_EQ(p.commands.View().status,
                      "Run Failed, the settings file " + game.SettingsFile() + c.why);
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

TEST(MainCommandsTest, TheGamesPrintersAreReadFromTheProgramsProfileWithItsSettings) {
    test::FixtureGame game("main_printers", {.banks = 1, .currentCycle = 7});
    SetProgramFolderForTesting(game.Folder().string());
    const FixedPrinterCatalog catalog({"Laser", "Ink"}, "Laser");
    SystemPrinterProfile profile(catalog);
    auto gs = MakeGameState();
    FakeHost host;
    MainCommands commands(*gs, host, &profile);
    host.commands = &commands;
    commands.Startup();
    EXPECT_EQ(gs->settings.gparms.PrnCombo, (std::vector<std::string>{"Laser", "Ink", kPdfPrinterName}));
    EXPECT_EQ(gs->printer.gdefaultprinter, "Laser");

    // A default chosen since is the one the game knows after its next run.
    SetDefaultPrinterWinNT(profile, "Ink");
    commands.RunButton();
    ASSERT_EQ(commands.View().status, "Finished Running Cycle 2.3");
    EXPECT_EQ(gs->printer.gdefaultprinter, "Ink");
    EXPECT_NE(AboutDiagnosticLines(*gs, &profile)[23].find("Printer='Ink'"), std::string::npos);
    SetProgramFolderForTesting("");
}

// A run's report files are named after the game selected when it ran, and the quarter run; with
// none selected they carry no game's name rather than reading outside the catalogue.
TEST(MainCommandsTest, ReportFilesAreNamedAfterTheSelectedGame) {
    auto gs = MakeGameState();
    InitPeriodTables(gs->model);
    gs->catalogue.ggamename(2) = "Fall";
    gs->model.gcurrentcycle = 8;  // as the Run command leaves it after a run of 2.3
    for (int16_t index : {int16_t{0}, int16_t{2}, int16_t{101}}) {
        gs->catalogue.ggameindex = index;
        KeepRunResult(*gs);
        const ReportFileNaming naming = ReportFileNamingOf(gs->run);
        EXPECT_EQ(naming.game, index == 2 ? "Fall" : "") << index;
        EXPECT_EQ(naming.quarter, gs->model.gcyclelabel(7)) << index;
    }
}

TEST(MainCommandsTest, FailedRunNamesBankAndQuarterAndLeavesPrintOff) {
    test::FixtureGame game("main_run_fail", {.banks = 1, .currentCycle = 7, .decidedThrough = 5});
    Program p(game.Folder());
    p.commands.Startup();
    p.commands.RunButton();
    EXPECT_EQ(p.commands.View().status,
              "Run Failed, incomplete decisions for Bank 1 Quarter 2.2: the five loan rates are 0");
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

// A run whose decision file is missing or short works on zeros: the status line says so after the
// outcome, whether the run got through (the history quarters need no decisions) or failed.
TEST(MainCommandsTest, RunTellsOfAMissingOrShortDecisionFile) {
    struct Case {
        const char* name;
        int cycle;
        long bytes;  // -1: no file
        const char* status;
        const char* note;
    } cases[] = {
        {"main_run_nofile", 4, -1, "Finished Running Cycle 1.4", "DECIS01.TLX not found in "},
        {"main_run_short_ok", 4, 400, "Finished Running Cycle 1.4",
         "DECIS01.TLX has 400 bytes, expected 76800"},
        {"main_run_short_fail", 7, 400,
         "Run Failed, incomplete decisions for Bank 1 Quarter 2.2: the five loan rates are 0",
         "DECIS01.TLX has 400 bytes, expected 76800"},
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
        EXPECT_EQ(status.rfind(std::string(c.status) + "; ", 0), 0u) << status;
        EXPECT_NE(status.find(c.note), std::string::npos) << status;
    }
}

// The reports print the banks the run simulated: after the options changed their number, Print
// Reports stays on, its dialog offers the run's banks, and the status line says that the options
// changed since the run.
TEST(MainCommandsTest, PrintAfterTheBanksInPlayChangedPrintsTheRunsBanks) {
    test::FixtureGame game("main_banks_changed", {.banks = 1, .currentCycle = 7});
    Program p(game.Folder());
    p.commands.Startup();
    p.commands.FullCycle();
    ASSERT_TRUE(p.commands.PrintEnabled());
    game.SetSetting("Numberofbanks", "2");
    p.gs.model.ggamebanks = 2;  // as a saved options dialog leaves it
    EXPECT_TRUE(p.commands.PrintEnabled());
    int offered = -1;
    p.host.hasReports = true;
    p.host.onReport = [&](GameState& gs) {
        ReportDialogModel dialog;
        ReportDialogLoad(gs, dialog);
        offered = dialog.banks;
    };
    p.commands.PrintReports();
    EXPECT_EQ(offered, 1);
    EXPECT_EQ(
        p.commands.View().status,
        "Finished Running Reports 2.3; the options changed since the run: to bring the reports up to date, "
        "type 2.3 in the Period box and Run it");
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

TEST(MainCommandsTest, PrintBelongsToTheGameThatWasRun) {
    test::FixtureGame game("main_two_games", {.banks = 1, .currentCycle = 7});
    const std::string ini = game.SettingsFile();
    WritePrivateProfileString("DATA02", "Name", "Other", ini);
    WritePrivateProfileString("DATA02", "CurrentCycle", "8", ini);
    Program p(game.Folder());
    p.commands.Startup();
    p.commands.FullCycle();
    ASSERT_TRUE(p.commands.PrintEnabled());
    p.commands.ChooseGame(1);
    EXPECT_EQ(p.gs.model.gcurrentcycle, 8);
    EXPECT_FALSE(p.commands.PrintEnabled());
    p.commands.PrintReports();
    EXPECT_EQ(p.host.reportDialogs, 0);
    p.commands.ChooseGame(0);
    EXPECT_TRUE(p.commands.PrintEnabled());
}

// The settings file is a link to a share that is not mounted: the games are there, only out of
// reach. Start-up makes no game in their place and writes nothing; it says where the link points.
TEST(MainCommandsTest, StartupWithALinkToAMissingSettingsFileMakesNoGame) {
    const auto folder = test::ScratchDir("main_dangling");
    const auto target = folder / "share" / "GAMEINI.TLX";
    std::filesystem::create_symlink(target, folder / "GAMEINI.TLX");
    Program p(folder);
    p.commands.Startup();
    EXPECT_EQ(p.commands.View().status, (folder / "GAMEINI.TLX").string() + " is a link to " +
                                            target.string() + ", which is missing; no game is opened");
    EXPECT_TRUE(p.commands.View().games.empty());
    EXPECT_FALSE(p.commands.HasGame());
    EXPECT_EQ(p.host.optionDialogs, 0);
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "GAMEINI.TLX"));
    EXPECT_EQ(std::filesystem::read_symlink(folder / "GAMEINI.TLX"), target);
    EXPECT_EQ(test::EntryCount(folder), 1);

    // New Game is refused with the same words and still writes nothing.
    p.commands.NewGame();
    EXPECT_NE(p.commands.View().status.find(" is a link to " + target.string() + ", which is missing"),
              std::string::npos)
        << p.commands.View().status;
    EXPECT_EQ(test::EntryCount(folder), 1);
}

// A settings file saved as "Unicode" (UTF-16) text by another editor: its games are listed and a
// run writes the quarter back in the same encoding, so no UTF-8 section ends up inside it.
TEST(MainCommandsTest, Utf16SettingsFileIsReadAndWrittenAsUtf16) {
    test::FixtureGame game("main_utf16", {.banks = 1, .currentCycle = 7});
    const std::string utf8 = ReadAll(game.SettingsFile());
    auto utf16 = [](const std::string& text) {
        std::string out = "\xFF\xFE";
        for (char c : text) out += std::string(1, c) + '\0';
        return out;
    };
    WriteAll(game.SettingsFile(), utf16(utf8));
    Program p(game.Folder());
    p.commands.Startup();
    ASSERT_EQ(p.commands.View().games, std::vector<std::string>{"Fixture main_utf16"});
    p.commands.RunButton();
    EXPECT_EQ(p.commands.View().status, "Finished Running Cycle 2.3");
    const std::string after = ReadAll(game.SettingsFile());
    ASSERT_EQ(after.substr(0, 2), "\xFF\xFE");
    std::string back;  // every character of the file is ASCII, so every second byte is 0
    for (size_t i = 2; i + 1 < after.size(); i += 2) {
        EXPECT_EQ(after[i + 1], '\0') << i;
        back += after[i];
    }
    EXPECT_EQ(GetPrivateProfileString("DATA01", "CurrentCycle", "", game.SettingsFile()), "8");
    EXPECT_NE(back.find("CurrentCycle=8"), std::string::npos) << back;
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
    p.commands.PrintReports();
    EXPECT_EQ(p.commands.View().status, "Finished Running Reports 2.3");
}

// Temporary files of saves killed part-way are removed at start-up, in the program folder and in
// the game's own data folder, when their writer is gone; nothing else is touched.
TEST(MainCommandsTest, StartupRemovesTheLeftOversOfKilledSaves) {
    test::FixtureGame game("main_leftovers", {.banks = 1, .currentCycle = 7});
    const auto data = game.Folder() / "data";
    std::filesystem::create_directory(data);
    std::filesystem::rename(game.DecisionFile(), data / "DECIS01.TLX");
    game.SetSetting("DATADIRECTORY", data.string());
    const pid_t dead = ::fork();
    ASSERT_GE(dead, 0);
    if (dead == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(dead, nullptr, 0), dead);
    const std::string d = std::to_string(dead), live = std::to_string(::getpid());
    const std::vector<std::filesystem::path> stale = {game.Folder() / (".GAMEINI.TLX.tmp" + d + "_0"),
                                                      data / (".DECIS01.TLX.tmp" + d + "_0"),
                                                      game.Folder() / (".DECIS02.TLX.tmp" + d + "_1")};
    const std::vector<std::filesystem::path> kept = {
        game.Folder() / (".GAMEINI.TLX.tmp" + live + "_0"), game.Folder() / (".notes.txt.tmp" + d + "_0"),
        data / ("DECIS01.TLX.tmp" + d + "_0"), data / "DECIS01.TLX", game.Folder() / "GAMEINI.TLX"};
    for (const auto& f : stale) WriteAll(f, std::string(76800, '\0'));
    for (const auto& f : kept)
        if (!std::filesystem::exists(f)) WriteAll(f, "x");
    Program p(game.Folder());
    p.commands.Startup();
    ASSERT_EQ(p.gs.settings.gdatadir, data.string() + "/");
    for (const auto& f : stale) EXPECT_FALSE(std::filesystem::exists(f)) << f;
    for (const auto& f : kept) EXPECT_TRUE(std::filesystem::exists(f)) << f;
}

// The status line speaks of the game shown: choosing another game, or making a new one, clears
// what it said of the game before; choosing the same game again keeps it.
TEST(MainCommandsTest, SwitchingGamesClearsThePreviousGamesStatus) {
    test::FixtureGame game("main_switch_status", {.banks = 1, .currentCycle = 7});
    WritePrivateProfileString("DATA02", "Name", "Other", game.SettingsFile());
    WritePrivateProfileString("DATA02", "CurrentCycle", "8", game.SettingsFile());
    Program p(game.Folder());
    p.commands.Startup();
    p.commands.RunButton();
    ASSERT_EQ(p.commands.View().status, "Finished Running Cycle 2.3");
    p.commands.ChooseGame(0);
    EXPECT_EQ(p.commands.View().status, "Finished Running Cycle 2.3");
    // The other game's line says only why Print Reports is off for it.
    const std::string otherGame =
        "Print Reports waits for a run: the next Run replays to Quarter 2.4, the last run was of Fixture "
        "main_switch_status";
    p.commands.ChooseGame(1);
    EXPECT_EQ(p.commands.View().status, otherGame);
    p.commands.EnterDecisions();
    ASSERT_EQ(p.commands.View().status, "Finished Entering Decisions 2.4; " + otherGame);
    p.commands.NewGame();
    ASSERT_EQ(p.commands.View().selected, 2);
    EXPECT_EQ(p.commands.View().status,
              "Print Reports waits for a run: the next Run replays to Quarter 2.2, "
              "the last run was of Fixture main_switch_status");
}

// After the report dialog the status line names the folder that the PDF and CSV files it wrote
// went to; files it did not write (an earlier print's) are not counted.
TEST(MainCommandsTest, PrintReportsNamesTheFolderOfTheFilesItWrote) {
    struct Case {
        const char* name;
        bool pdf, csv, instructor, fail;
        std::string note;
    };
    const Case cases[] = {
        {"none", false, false, false, false, ""},
        {"pdf_csv", true, true, true, false, "; the PDF and CSV files are in "},
        {"pdf", true, false, false, false, "; the PDF files are in "},
        {"instructor", false, false, true, false, "; the PDF files are in "},
        {"csv", false, true, false, false, "; the CSV files are in "},
        {"fail", true, false, false, true, "; the PDF files are in "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::FixtureGame game(std::string("main_print_") + c.name, {.banks = 2, .currentCycle = 7});
        Program p(game.Folder());
        p.commands.Startup();
        p.commands.FullCycle();
        ASSERT_TRUE(p.commands.PrintEnabled());
        // An earlier print of bank 2 lies in the folder, untouched by this one.
        const std::string earlier = BankPdfFileName(ReportFileNamingOf(p.gs.run), 2);
        WriteAll(earlier, "%PDF-1.4 earlier");
        std::filesystem::last_write_time(
            earlier, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
        p.host.hasReports = true;
        p.host.onReport = [&](GameState& gs) {
            const ReportFileNaming naming = ReportFileNamingOf(gs.run);
            if (c.pdf) WriteAll(BankPdfFileName(naming, 1), "%PDF-1.4");
            if (c.csv) WriteAll(BankCsvFileName(naming, 1), "a,b\r\n");
            if (c.instructor) WriteAll(InstructorPdfFileName(naming, 1), "%PDF-1.4");
            if (c.fail) {
                gs.printOutcome.gprintfailed = -1;
                gs.printOutcome.gprintproblem = "Could not write bank 2";
            }
        };
        p.commands.PrintReports();
        const std::string head = c.fail ? "Could not write bank 2" : "Finished Running Reports 2.3";
        EXPECT_EQ(p.commands.View().status, head + (c.note.empty() ? "" : c.note + game.Folder().string()));
    }
}

// A game's name that a file name cannot hold as it is: the line after the print says under what
// name the files are.
TEST(MainCommandsTest, PrintReportsTellsWhatTheFileNamesChangedInTheGamesName) {
    test::FixtureGame game("main_print_renamed", {.banks = 1, .currentCycle = 7});
    WritePrivateProfileString("DATA01", "Name", "Sec A/B", game.SettingsFile());
    Program p(game.Folder());
    p.commands.Startup();
    p.commands.FullCycle();
    ASSERT_TRUE(p.commands.PrintEnabled());
    p.host.hasReports = true;
    p.host.onReport = [&](GameState& gs) {
        WriteAll(BankCsvFileName(ReportFileNamingOf(gs.run), 1), "a,b\r\n");
    };
    p.commands.PrintReports();
    EXPECT_EQ(p.commands.View().status, "Finished Running Reports 2.3; the CSV files are in " +
                                            game.Folder().string() +
                                            "; the report file names write the game's name as \"Sec A_B\": "
                                            "\"/\" became \"_\"");
    EXPECT_TRUE(std::filesystem::exists(game.Folder() / "Sec A_B Bank 1 Quarter 2-3.csv"));
}

// A Print with nothing chosen writes nothing, and the status line after the dialog says so; when an
// earlier Print of the same dialog wrote the reports, the line tells of that print instead.
TEST(MainCommandsTest, StatusAfterAPrintWithNothingChosen) {
    for (const bool printedFirst : {false, true}) {
        SCOPED_TRACE(printedFirst ? "printed first" : "nothing chosen only");
        test::FixtureGame game(std::string("main_print_nothing_") + (printedFirst ? "after" : "only"),
                               {.banks = 2, .currentCycle = 7});
        Program p(game.Folder());
        p.commands.Startup();
        p.commands.FullCycle();
        ASSERT_TRUE(p.commands.PrintEnabled());
        const std::string csv = BankCsvFileName(ReportFileNamingOf(p.gs.run), 1);
        p.host.hasReports = true;
        p.host.onReport = [&](GameState& gs) {
            RecordingDevice device;
            RegistryStore registry;
            test::QuietPrintHost host;
            const ReportPages pages{};
            PrintJobContext ctx{device, registry, pages, host};
            ReportDialogModel dialog;
            ReportDialogLoad(gs, dialog);
            if (printedFirst) ReportDialogPrint(gs, dialog, ctx);  // every copy, counted down to 0
            for (auto& v : dialog.vis) v = "0";
            ReportDialogPrint(gs, dialog, ctx);
            EXPECT_EQ(dialog.notice, kNothingChosen);
        };
        p.commands.PrintReports();
        if (printedFirst) {
            EXPECT_EQ(p.commands.View().status,
                      "Finished Running Reports 2.3; the CSV files are in " + game.Folder().string());
        } else {
            // Plainly, without the dialog's advice on choosing copies, which is closed.
            EXPECT_EQ(p.commands.View().status,
                      "Nothing was printed and no file was written: no copies were chosen and no "
                      "instructor report was ticked");
            EXPECT_FALSE(std::filesystem::exists(csv));
        }
    }
}

// The settings name a printer this machine lacks: the print goes to the PDF files, and the status
// line says why, not only where they are.
TEST(MainCommandsTest, PrintToAPrinterNotInstalledSaysTheReportsWentToPdfFiles) {
    test::FixtureGame game("main_print_missing_printer", {.banks = 1, .currentCycle = 7});
    WritePrivateProfileString("DATA", "PRINTER", "Room 12 LaserJet", game.SettingsFile());
    SetProgramFolderForTesting(game.Folder().string());
    const FixedPrinterCatalog catalog({}, "");
    SystemPrinterProfile profile(catalog);
    auto gs = MakeGameState();
    FakeHost host;
    MainCommands commands(*gs, host, &profile);
    host.commands = &commands;
    commands.Startup();
    commands.FullCycle();
    ASSERT_TRUE(commands.PrintEnabled());
    host.hasReports = true;
    host.onReport = [&](GameState& g) {
        // What the print run does with the printer: the one the settings name, made the default
        // when it is installed; the job then goes to the default printer.
        const ReportPrinterChoice choice = ReadPrintChoice(g.settings);
        LoadPrinterSettings(g.printer, choice, &profile);
        WriteAll(BankPdfFileName(ReportFileNamingOf(g.run), 1), "%PDF-1.4");
        RestoreDefaultPrinter(g.printer, &profile);
    };
    commands.PrintReports();
    EXPECT_EQ(
        commands.View().status,
        "Finished Running Reports 2.3; the printer Room 12 LaserJet is not installed here, so the reports "
        "went to PDF files; the PDF files are in " +
            game.Folder().string());
    SetProgramFolderForTesting("");
}

// Decisions saved between the run and the print: the reports print the run's decisions, and the
// teacher is told so before printing, and that a Run brings them up to date. Decisions of a
// quarter the run did not replay change nothing of its reports.
TEST(MainCommandsTest, PrintSaysWhenTheDecisionsChangedSinceTheRun) {
    struct Case {
        const char* name;
        int year, quarter, bank, decision;
        std::string changed;
    };
    const Case cases[] = {
        {"unchanged", 0, 0, 0, 0, ""},
        {"run_quarter", 2, 3, 1, 18, "Bank 1 in 2.3"},
        {"earlier_quarter", 2, 2, 2, 113, "Bank 2 in 2.2"},
        {"next_quarter", 2, 4, 1, 18, ""},
        {"bank_not_in_play", 2, 3, 3, 18, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::FixtureGame game(std::string("main_print_changed_") + c.name, {.banks = 2, .currentCycle = 7});
        Program p(game.Folder());
        p.commands.Startup();
        p.commands.FullCycle();
        ASSERT_TRUE(p.commands.PrintEnabled());
        if (c.bank > 0) {
            // As the decision form saves a changed value.
            auto table = std::make_unique<DecisionTable>();
            DecisionStatus status;
            ReadDecisionFile(p.gs.settings, *table, status, p.gs.catalogue.ggamenumber);
            ASSERT_EQ(status.gdecstatus, "");
            Single& v = table->gdecbuf(DecisionValueNumber(c.year, c.quarter, c.bank, c.decision) - 1);
            v = double(v) + 0.01;
            ASSERT_TRUE(WriteDecisionFile(p.gs.settings, *table, status, p.gs.catalogue.ggamenumber));
        }
        size_t messagesBeforeDialog = 99;
        p.host.hasReports = true;
        p.host.onReport = [&](GameState&) { messagesBeforeDialog = p.host.messages.size(); };
        p.commands.PrintReports();
        if (c.changed.empty()) {
            EXPECT_EQ(messagesBeforeDialog, 0u);
            EXPECT_EQ(p.commands.View().status, "Finished Running Reports 2.3");
            continue;
        }
        ASSERT_EQ(messagesBeforeDialog, 1u);
        // The period box stands at 2.4, where a Run would replay 2.4: the advice names the quarter
        // printed.
        ASSERT_EQ(p.commands.View().period, "2.4");
        EXPECT_EQ(p.host.messages[0], kProgramTitle + "|The decisions of " + c.changed +
                                          " changed since the run. The reports print the decisions the run "
                                          "used; to bring them up to date, type 2.3 in the Period box and "
                                          "Run it.");
        EXPECT_EQ(p.commands.View().status,
                  "Finished Running Reports 2.3; the decisions changed since the run: to bring the reports "
                  "up to date, type 2.3 in the Period box and Run it");

        // The advice followed brings them up to date: the print says nothing more.
        ASSERT_TRUE(p.commands.PeriodLeave("2.3"));
        p.commands.RunButton();
        ASSERT_EQ(p.commands.View().status.rfind("Finished Running Cycle 2.3", 0), 0u)
            << p.commands.View().status;
        p.host.messages.clear();
        p.commands.PrintReports();
        EXPECT_TRUE(p.host.messages.empty()) << p.host.messages.front();
        EXPECT_EQ(p.commands.View().status, "Finished Running Reports 2.3");
    }
}

// The status line gives the reason Print waits only while it is true: back on the run's quarter
// it goes, alone or after what it followed; another text stays.
TEST(MainCommandsTest, TheReasonPrintWaitsGoesWhenItStopsBeingTrue) {
    test::FixtureGame game("main_print_reason", {.banks = 1, .currentCycle = 7});
    Program p(game.Folder());
    p.commands.Startup();
    p.commands.FullCycle();
    bool swallowed = false;
    p.commands.PeriodKey('+', &swallowed);
    EXPECT_EQ(p.commands.View().status.rfind("Print Reports waits for a run", 0), 0u);
    p.commands.PeriodKey('-', &swallowed);
    EXPECT_EQ(p.commands.View().status, kEmptyStatus);

    p.host.decisionCycle = 9;  // the form moves to 3.1
    p.commands.EnterDecisions();
    EXPECT_EQ(
        p.commands.View().status,
        "Finished Entering Decisions 3.1; Print Reports waits for a run: the next Run replays to Quarter "
        "3.1, the last run ended with 2.3");
    p.commands.PeriodLeave("3.2");
    EXPECT_EQ(
        p.commands.View().status,
        "Print Reports waits for a run: the next Run replays to Quarter 3.2, the last run ended with 2.3");
    p.commands.PeriodLeave("2.4");
    EXPECT_EQ(p.commands.View().status, kEmptyStatus);
    EXPECT_TRUE(p.commands.PrintEnabled());

    // A refused quarter says so, and that stays.
    p.commands.PeriodLeave("2,3");
    const std::string refused = p.commands.View().status;
    EXPECT_EQ(refused.rfind("\"2,3\" is not a quarter", 0), 0u);
    p.commands.PeriodLeave("2.4");
    EXPECT_EQ(p.commands.View().status, refused);
}

// Print Reports is never off unsaid: a game run in an earlier sitting, opened afresh, another
// game, a failed run and a moved quarter each give their reason, and the reason goes once printing
// is on again; changed banks leave it on.
TEST(MainCommandsTest, PrintReportsOffAlwaysSaysWhy) {
    test::FixtureGame game("main_print_reasons",
                           {.banks = 2, .currentCycle = 8, .decidedThrough = 8, .highCycle = 8});
    WritePrivateProfileString("DATA02", "Name", "Other", game.SettingsFile());
    WritePrivateProfileString("DATA02", "CurrentCycle", "6", game.SettingsFile());
    Program p(game.Folder());
    const auto& status = p.commands.View().status;
    auto reasonMatchesTheButton = [&](const char* when) {
        EXPECT_EQ(p.commands.PrintEnabled(), p.commands.PrintOffReason().empty()) << when;
    };
    const std::string waits = "Print Reports waits for a run: the next Run replays to Quarter ";

    p.commands.Startup();
    ASSERT_EQ(p.commands.View().period, "2.4");
    EXPECT_FALSE(p.commands.PrintEnabled());
    EXPECT_EQ(status, waits + "2.4, no run was made since the program started");
    reasonMatchesTheButton("start-up");
    p.commands.ChooseGame(1);
    EXPECT_EQ(status, waits + "2.2, no run was made since the program started");
    reasonMatchesTheButton("another game at start-up");
    p.commands.ChooseGame(0);

    // A run of 2.3 turns printing on: nothing is left to say.
    p.commands.PeriodLeave("2.3");
    p.commands.FullCycle();
    ASSERT_EQ(status, "Finished Running Cycle 2.3");
    ASSERT_TRUE(p.commands.PrintEnabled());
    reasonMatchesTheButton("after the run");
    p.commands.ChooseGame(0);
    EXPECT_EQ(status, "Finished Running Cycle 2.3");

    p.commands.ChooseGame(1);
    EXPECT_EQ(status, waits + "2.2, the last run was of Fixture main_print_reasons");
    reasonMatchesTheButton("another game after the run");
    p.commands.ChooseGame(0);
    EXPECT_TRUE(p.commands.PrintEnabled());
    EXPECT_EQ(status, kEmptyStatus);

    // A bank more in the options than the run simulated leaves printing on (the print is the run's
    // and says that the options changed since): the line gives the settings' own note alone.
    p.host.onOptions = [&](GameState& gs) {
        gs.model.ggamebanks = 3;
        WritePrivateProfileString("DATA", "FONTSIZE", "99", game.SettingsFile());
    };
    p.commands.SetOptions();
    EXPECT_TRUE(p.commands.PrintEnabled());
    const std::string note =
        "The settings file's FONTSIZE=99 is not a font size from 4 to 14: the reports "
        "print in 10 points";
    EXPECT_EQ(status, note);
    reasonMatchesTheButton("banks changed");
    p.host.onOptions = [&](GameState& gs) {
        gs.model.ggamebanks = 2;
        WritePrivateProfileString("DATA", "FONTSIZE", "10", game.SettingsFile());
    };
    p.commands.SetOptions();
    EXPECT_TRUE(p.commands.PrintEnabled());
    EXPECT_EQ(status, kEmptyStatus) << "the note of a setting saved anew goes";

    // 3.1 has no decisions: the run fails, and the reason says so from then on.
    p.commands.PeriodLeave("3.1");
    p.commands.FullCycle();
    ASSERT_EQ(status.rfind("Run Failed", 0), 0u) << status;
    reasonMatchesTheButton("failed run");
    p.commands.EnterDecisions();
    EXPECT_EQ(status, "Finished Entering Decisions 3.1; " + waits + "3.1, the last run failed");
}

// After the options dialog the line gives the notes of the settings as they now stand: the note of
// a size the teacher then chose properly goes, the note of a setting another copy saved meanwhile
// comes, and the quarter the teacher chose in the period box stays.
TEST(MainCommandsTest, TheOptionsLeaveTheNotesOfTheSettingsAsTheyNowStand) {
    test::FixtureGame game("main_options_notes",
                           {.banks = 2, .currentCycle = 8, .decidedThrough = 8, .highCycle = 8});
    const std::string ini = game.SettingsFile();
    WritePrivateProfileString("DATA", "FONTSIZE", "1e1", ini);
    Program p(game.Folder());
    const auto& status = p.commands.View().status;
    p.commands.Startup();
    ASSERT_EQ(status.rfind("The settings file's FONTSIZE=1e1 is not a font size from 4 to 14", 0), 0u)
        << status;

    // The teacher chooses 12 points and saves and returns.
    p.host.onOptions = [&](GameState& gs) {
        OptionsSession session = LoadOptionsForm(gs.settings, nullptr);
        OptionsForm form = session.shown;
        form.Defaultfontsize = "12";
        std::string message;
        ASSERT_TRUE(
            SaveOptions(gs.settings, gs.model, gs.print, gs.printer, gs.catalogue, session, form, &message))
            << message;
        gs.fileNotes.gsettingsnote.clear();
    };
    p.commands.SetOptions();
    ASSERT_EQ(GetPrivateProfileString("DATA", "FONTSIZE", "", ini), "12");
    EXPECT_EQ(status.find("FONTSIZE"), std::string::npos) << status;
    EXPECT_EQ(status,
              "Print Reports waits for a run: the next Run replays to Quarter 2.4, no run was made "
              "since the program started");

    // Another copy saves an economy the game cannot use while the dialog is open.
    p.commands.PeriodLeave("2.3");
    p.host.onOptions = [&](GameState&) { WritePrivateProfileString("DATA01", "Economy", "9", ini); };
    p.commands.SetOptions();
    EXPECT_EQ(status.rfind("Setting Economy=9 of game 01", 0), 0u) << status;
    EXPECT_EQ(p.commands.View().period, "2.3");
    EXPECT_EQ(p.gs.model.gcurrentcycle, 7);
}

// A stored quarter means one quarter wherever it is read: the game opened at start-up stands where
// the one reading of a stored quarter (which the Run's save and following another copy use) puts it:
// the integer read (a sign and the digits before anything else) held within 0.3 .. 5.1, and 2.2 when
// missing.
TEST(MainCommandsTest, AStoredQuarterIsReadAsTheSettingsReaderReadsIt) {
    const struct {
        std::optional<std::string> stored;
        int cycle;
    } cases[] = {
        {"8", 8},   {std::nullopt, 6}, {"", 6},    {"99", 17}, {"18", 17},  {"17", 17}, {"-5", -1},
        {"-1", -1}, {"abc", 0},        {"7.9", 7}, {"+9", 9},  {"17x", 17}, {"0", 0},   {"1e1", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.value_or("(missing)"));
        EXPECT_EQ(StoredCycle(c.stored), c.cycle);
        test::FixtureGame game("main_stored_quarter", {.banks = 2, .currentCycle = 8});
        const std::string ini = game.SettingsFile();
        std::string bytes = ReadAll(ini);
        const size_t at = bytes.find("CurrentCycle=8");
        ASSERT_NE(at, std::string::npos);
        const size_t end = bytes.find_first_of("\r\n", at);
        bytes.replace(at, end - at, c.stored ? "CurrentCycle=" + *c.stored : "");
        WriteAll(ini, bytes);
        ASSERT_EQ(FindCurrentCycle(ProfileText(ReadAll(ini)), "DATA01"), c.stored);
        Program p(game.Folder());
        p.commands.Startup();
        EXPECT_EQ(p.gs.model.gcurrentcycle, c.cycle);
    }
}

// A game that was run through its last quarter stands after it: opened afresh, the reason names
// the quarter a Run can still replay, not the one the box shows, which Run refuses.
TEST(MainCommandsTest, AFinishedGameOpenedAfreshSaysWhichQuarterCanBeRun) {
    test::FixtureGame game("main_finished_reason", {.banks = 2, .currentCycle = 17, .highCycle = 16});
    Program p(game.Folder());
    p.commands.Startup();
    ASSERT_EQ(p.commands.View().period, "5.1");
    EXPECT_FALSE(p.commands.PrintEnabled());
    EXPECT_EQ(
        p.commands.View().status,
        "Print Reports waits for a run: Quarter 4.4 is the last that can be run, so the period box must go "
        "back to it first, no run was made since the program started");
    p.commands.FullCycle();
    EXPECT_EQ(p.commands.View().status.rfind("Cannot run Quarter 5.1", 0), 0u) << p.commands.View().status;

    // Back at 4.4 its run prints again.
    p.commands.PeriodLeave("4.4");
    p.commands.FullCycle();
    EXPECT_EQ(p.commands.View().status, "Finished Running Cycle 4.4");
    EXPECT_TRUE(p.commands.PrintEnabled());
}

TEST(MainCommandsTest, ChoosingAGameLoadsItsEconomyAndShowsSettingsWarnings) {
    test::FixtureGame game("main_choose", {.banks = 1, .currentCycle = 7, .economy = 3});
    const std::string ini = game.SettingsFile();
    WritePrivateProfileString("DATA02", "Name", "Other", ini);
    WritePrivateProfileString("DATA02", "Economy", "5", ini);
    WritePrivateProfileString("DATA02", "CurrentCycle", "99", ini);
    Program p(game.Folder());
    p.commands.Startup();
    auto expected = MakeGameState();
    LoadEconomy(expected->model, 3);
    EXPECT_EQ(p.gs.model.gecontable(100).f(), expected->model.gecontable(100).f());
    p.commands.ChooseGame(1);
    LoadEconomy(expected->model, 5);
    for (int i : {1, 100, 1216}) EXPECT_EQ(p.gs.model.gecontable(i).f(), expected->model.gecontable(i).f());
    EXPECT_NE(p.commands.View().status.find("CurrentCycle"), std::string::npos) << p.commands.View().status;
    EXPECT_EQ(p.commands.View().period, "5.1");
}

TEST(MainCommandsTest, EnterDecisionsShowsTheQuarterTheFormLeft) {
    test::FixtureGame game("main_decisions", {.banks = 1, .currentCycle = 7});
    Program p(game.Folder());
    p.commands.Startup();
    p.host.decisionCycle = 8;
    p.commands.EnterDecisions();
    EXPECT_EQ(p.host.decisionForms, 1);
    EXPECT_EQ(p.host.shown.back(), "Entering Decisions 2.3");
    EXPECT_EQ(p.commands.View().status,
              "Finished Entering Decisions 2.4; Print Reports waits for a run: the "
              "next Run replays to Quarter 2.4, no run was made since the program "
              "started");
    EXPECT_EQ(p.commands.View().period, "2.4");  // the quarter the next Run replays to
}

TEST(MainCommandsTest, UtilitiesSayTheyAreInactive) {
    test::FixtureGame game("main_utilities", {.banks = 1, .currentCycle = 7});
    Program p(game.Folder());
    p.commands.Startup();
    for (const char* item : {"Archive", "Backup", "Import", "Export", "Remove"}) {
        p.commands.Utility(item);
        EXPECT_EQ(p.host.messages.back(),
                  "Tellerix Bank Game XII|" + std::string(item) + " inactive in this version");
    }
    p.commands.About();
    p.commands.Exit();
    EXPECT_EQ(p.host.aboutBoxes, 1);
    EXPECT_EQ(p.host.exits, 1);
}

struct PeriodState {
    std::unique_ptr<GameState> gs = MakeGameState();
    PeriodState() {
        InitPeriodTables(gs->model);
        gs->model.glowp = 1.4f;
    }
};

TEST(PeriodBoxTest, PlusAndMinusStepBetweenLowPAndFivePointOne) {
    struct Case {
        const char* from;
        char key;
        const char* to;
    } cases[] = {
        {"2.2", '+', "2.3"}, {"2.4", '+', "3.1"}, {"5.1", '+', "5.1"},
        {"1.4", '-', "1.4"}, {"2.1", '-', "1.4"}, {"3.1", '-', "2.4"},
    };
    for (const Case& c : cases) {
        PeriodState s;
        PeriodBoxLostFocus(s.gs->model, c.from);
        ASSERT_EQ(PeriodBoxText(s.gs->model), c.from);
        EXPECT_TRUE(PeriodBoxKeyPress(s.gs->model, c.key));
        EXPECT_EQ(PeriodBoxText(s.gs->model), c.to) << c.from << " " << c.key;
    }
    PeriodState s;
    EXPECT_FALSE(PeriodBoxKeyPress(s.gs->model, '2'));
}

TEST(PeriodBoxTest, TypedLabelSelectsItsQuarterOrTheLowerOne) {
    struct Case {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"2.3", "2.3"},   {"2.25", "2.2"}, {"2.05", "1.4"},   {"5.1", "5.1"},   {"4.5", "4.4"},
        {"6", "3.2"},     {"1.3", "3.2"},  {"x", "3.2"},      {"", "3.2"},      {"2,3", "3.2"},
        {"1e300", "3.2"}, {" 2.4", "2.4"}, {"2.3abc", "3.2"}, {"2.3.1", "3.2"},
    };
    for (const Case& c : cases) {
        PeriodState s;
        s.gs->model.gcurrentcycle = 10;  // 3.2
        PeriodBoxLostFocus(s.gs->model, c.typed);
        EXPECT_EQ(PeriodBoxText(s.gs->model), c.shown) << "typed " << c.typed;
    }
}

TEST(PeriodBoxTest, ARefusedQuarterKeepsTheLastOneAndSaysWhy) {
    struct Case {
        const char* typed;
        const char* why;  // "" where the text is taken or the box was emptied
    } cases[] = {
        {"2,3", "\"2,3\" is not a quarter (use a point for decimals); the quarter stays 3.2"},
        {"x", "\"x\" is not a quarter; the quarter stays 3.2"},
        {"2.3abc", "\"2.3abc\" is not a quarter; the quarter stays 3.2"},
        {"6", "Quarter 6 lies outside 1.4 to 5.1; the quarter stays 3.2"},
        {"1e300", "\"1e300\" is not a quarter; the quarter stays 3.2"},
        {"", ""},
        {"2.4", ""},
    };
    for (const Case& c : cases) {
        PeriodState s;
        s.gs->model.gcurrentcycle = 10;  // 3.2
        EXPECT_EQ(PeriodBoxLostFocus(s.gs->model, c.typed), c.why) << "typed " << c.typed;
    }
}

TEST(PeriodBoxTest, LowPBelowOnePointTwo) {
    PeriodState s;
    s.gs->model.glowp = 1.0f;
    s.gs->model.gcurrentcycle = 10;
    PeriodBoxLostFocus(s.gs->model, "1.15");
    EXPECT_EQ(PeriodBoxText(s.gs->model), "1.2");
    s.gs->model.gcurrentcycle = 10;
    PeriodBoxLostFocus(s.gs->model, "1.1");
    EXPECT_EQ(PeriodBoxText(s.gs->model), "3.2");
}

// The quarter the box moves to comes with what follows from it: its labels and the banks in play,
// one before 2.2 and the game's number from 2.2 on.
TEST(PeriodBoxTest, TheLabelsAndBanksInPlayFollowTheQuarter) {
    PeriodState s;
    ModelState& m = s.gs->model;
    m.ggamebanks = 3;
    ASSERT_EQ(PeriodBoxLostFocus(m, "2.2"), "");
    EXPECT_EQ(m.gnumberofbanks, 3);
    bool swallowed = PeriodBoxKeyPress(m, '-');
    ASSERT_TRUE(swallowed);
    EXPECT_EQ(m.gcurrentcycle, 5);
    EXPECT_EQ(m.gcurcycle.f(), 2.1f);
    EXPECT_EQ(m.gperiodlabel(1).f(), 2.2f);
    EXPECT_EQ(m.gnumberofbanks, 1);
    PeriodBoxKeyPress(m, '+');
    EXPECT_EQ(m.gnumberofbanks, 3);
    EXPECT_EQ(m.gperiodlabel(1).f(), 2.3f);
    PeriodBoxLostFocus(m, "1.4");
    EXPECT_EQ(m.gnumberofbanks, 1);
}

TEST(DeveloperSwitchesTest, KorAndItsDigitsWithCaseCounted) {
    struct Case {
        const char* line;
        bool kor;
        int flags[5];
        int ide;
    } cases[] = {
        {"kor2", true, {0, -1, 0, 0, 0}, 0},
        {"KOR2", false, {0, 0, 0, 0, 0}, 0},
        {"x kor1 kor5 IDE", true, {-1, 0, 0, 0, -1}, -1},
        {"ide", false, {0, 0, 0, 0, 0}, 0},
        {"korkor3", true, {0, 0, -1, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        auto gs = MakeGameState();
        EXPECT_EQ(ReadDeveloperSwitches(gs->model, c.line), c.kor) << c.line;
        const int got[5] = {gs->model.gdevflag1, gs->model.gdevflag2, gs->model.gdevflag3,
                            gs->model.gdevflag4, gs->model.gdevflag5};
        for (int k = 0; k < 5; ++k) EXPECT_EQ(got[k], c.flags[k]) << c.line << " flag " << k + 1;
        EXPECT_EQ(gs->model.gdevide, c.ide) << c.line;
    }
}

TEST(AboutTextTest, DiagnosticBlock) {
    const auto folder = test::ScratchDir("about_text");
    SetProgramFolderForTesting(folder.string());
    auto gs = MakeGameState();
    InitPeriodTables(gs->model);
    gs->model.gcurrentcycle = 7;  // the quarter the period box shows
    gs->settings.gdatadir = "/data/";
    const auto title = AboutTitleLines();
    ASSERT_EQ(title.size(), 20u);
    EXPECT_EQ(title[0], " ");
    EXPECT_EQ(title[19], std::string(70, ' ') + "The Tellerix Bank Game XII ");
    const auto lines = AboutDiagnosticLines(*gs, nullptr);
    ASSERT_EQ(lines.size(), 27u);
    const std::string in(70, ' ');
    EXPECT_EQ(lines[20], in + "Data Directory='/data/'");
    EXPECT_EQ(lines[21], in + "Decision=''");
    EXPECT_EQ(lines[22], in + "Decision Error='' Print Error='0'");
    EXPECT_EQ(lines[23], in + "Printer=''");
    EXPECT_EQ(lines[24], in + "Path='" + folder.string() + "' Current Quarter='2.3'");
    // Where the games and the reports are.
    EXPECT_EQ(lines[25], in + "Settings File='" + (folder / "GAMEINI.TLX").string() + "'");
    EXPECT_EQ(lines[26], in + "Reports (PDF, CSV)='" + folder.string() + "'");
    EXPECT_EQ(lines[19].rfind(in + folder.string() + " ", 0), 0u);
    EXPECT_NE(lines[19].find(" Version 12.0.0"), std::string::npos);
    SetProgramFolderForTesting("");
}

TEST(GeneralNumberTest, NoTrailingZeros) {
    EXPECT_EQ(GeneralNumber(10.0f), "10");
    EXPECT_EQ(GeneralNumber(10.5f), "10.5");
    EXPECT_EQ(GeneralNumber(2.3f), "2.3");
    EXPECT_EQ(GeneralNumber(0.0), "0");
}

// The text goes into the settings file (the report font's size): the point, whatever the C
// library's number locale.
TEST(GeneralNumberTest, ThePointUnderADecimalComma) {
    test::DecimalCommaNumbers comma;
    ASSERT_TRUE(comma.Active()) << comma.Problem();
    EXPECT_EQ(GeneralNumber(10.5f), "10.5");
    EXPECT_EQ(GeneralNumber(2.3f), "2.3");
    EXPECT_EQ(GeneralNumber(1e-5), "1e-05");
    EXPECT_EQ(GeneralNumber(12345678.0), "1.234568e+07");
}

}  // namespace
}  // namespace tlx
