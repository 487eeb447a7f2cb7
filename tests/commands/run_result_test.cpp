// A printed report is its run's own: after a Run, whatever window the teacher opens and closes
// before printing (the decision form on the next quarter or another one, the options, the same
// game chosen again, the About box, the report dialog), the print is the run's, text for text and
// cell for cell. Driven through the main window's commands, with the windows' logic and no Qt.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "commands/game_state.h"
#include "commands/main_commands.h"
#include "commands/options_logic.h"
#include "decisions/decision_form.h"
#include "filesafety/file_replace.h"
#include "gamefiles/decision_file.h"
#include "platform/program_info.h"
#include "platform/registry_store.h"
#include "printing/pdf_naming.h"
#include "printing/print_job.h"
#include "printing/recording_device.h"
#include "printing/report_dialog_logic.h"
#include "reports/report_pages.h"
#include "support/print_everything.h"
#include "support/quiet_window.h"
#include "support/run_checks.h"

namespace tlx {
namespace {

// What a print leaves for the teacher: every printed text in order, and every CSV file's bytes.
struct PrintedReports {
    std::vector<std::string> texts;
    std::map<std::string, std::string> csv;
};

// The windows as the main window opens them, with their logic: what each does is set per step.
class WindowsHost : public test::QuietWindow {
  public:
    void ShowDecisionForm(GameState& gs, std::function<void()> closed) override {
        if (onForm) onForm(gs);
        closed();
    }
    void ShowGameOptions(GameState& gs, std::function<void()> closed) override {
        // Opened and cancelled unless the step saves: the dialog reads the game and writes nothing.
        OptionsSession session = LoadOptionsForm(gs.settings, nullptr);
        if (onOptions) onOptions(gs, session);
        closed();
    }
    bool ShowReportDialog(GameState& gs, std::function<void()> closed) override {
        if (print) {
            RecordingDevice device;
            RegistryStore registry;
            test::PrintEveryReport(gs, device, registry, true);
            last = {};
            for (const RecordingDevice::Text& t : device.AllTexts()) last.texts.push_back(t.text);
            for (const auto& entry : std::filesystem::directory_iterator(ProgramFolder())) {
                if (entry.path().extension() != ".csv") continue;
                std::string bytes;
                ReadFileContents(PlaceGameFile(entry.path().string()), &bytes);
                last.csv[entry.path().filename().string()] = bytes;
            }
        } else {
            // Opened and cancelled.
            ReportDialogModel dialog;
            ReportDialogLoad(gs, dialog);
        }
        closed();
        return true;
    }
    void ShowAbout(const GameState& gs) override { (void)AboutDiagnosticLines(gs, nullptr); }
    void ShowMessage(const std::string& title, const std::string& text,
                     std::function<void()> closed) override {
        messages.push_back(title + "|" + text);
        if (closed) closed();
    }
    // Called after every quarter of a run, as the window handles its pending events.
    void PumpEvents() override {
        if (onPump) onPump();
    }

    std::function<void()> onPump;
    std::function<void(GameState&)> onForm;
    std::function<void(GameState&, OptionsSession&)> onOptions;
    bool print = true;
    PrintedReports last;
    std::vector<std::string> messages;
};

std::unique_ptr<DecisionForm> OpenForm(GameState& gs) {
    auto f = DecisionFormOf(gs);
    f->InitDecisionForm();
    return f;
}

struct Program {
    explicit Program(const test::FixtureGame& game) {
        SetProgramFolderForTesting(game.Folder().string());
        commands.Startup();
    }
    ~Program() { SetProgramFolderForTesting(""); }
    PrintedReports Print() {
        host.print = true;
        commands.PrintReports();
        return host.last;
    }
    std::unique_ptr<GameState> gsp = MakeGameState();
    GameState& gs = *gsp;
    WindowsHost host;
    MainCommands commands{gs, host};
};

TEST(RunResultTest, NoWindowOpenedAfterARunChangesItsPrint) {
    // Run to 2.3 with the decisions of 2.4 already in the file: the form opens on 2.4.
    const struct Step {
        const char* what;
        std::function<void(Program&)> act;
    } steps[] = {
        {"decision form opened and closed unchanged",
         [](Program& p) {
             p.host.onForm = [](GameState& gs) { OpenForm(gs); };
             p.commands.EnterDecisions();
         }},
        {"form moved to another quarter and back",
         [](Program& p) {
             p.host.onForm = [](GameState& gs) {
                 auto f = OpenForm(gs);
                 const int shown = f->ShownCycle();
                 f->SwitchQuarter(shown - 2);
                 f->SwitchQuarter(shown);
             };
             p.commands.EnterDecisions();
         }},
        {"form with an unsaved change discarded",
         [](Program& p) {
             p.host.onForm = [](GameState& gs) {
                 auto f = OpenForm(gs);
                 for (int16_t r = 1; r <= f->rowCount; ++r) {
                     if (!f->HoldsDecision(r)) continue;
                     f->BoxEdited(r, "1");
                     break;
                 }
                 f->DiscardChanges();
             };
             p.commands.EnterDecisions();
         }},
        {"options opened and cancelled", [](Program& p) { p.commands.SetOptions(); }},
        {"same game chosen again", [](Program& p) { p.commands.ChooseGame(0); }},
        {"About box", [](Program& p) { p.commands.About(); }},
        {"report dialog opened and cancelled",
         [](Program& p) {
             p.host.print = false;
             p.commands.PrintReports();
         }},
    };
    // The file holds the next quarter's decisions, or none yet (the form then shows zeros).
    for (const int decidedThrough : {8, 7}) {
        SCOPED_TRACE("decisions through cycle " + std::to_string(decidedThrough));
        test::FixtureGame game("run_result_print_" + std::to_string(decidedThrough),
                               {.banks = 3, .currentCycle = 7, .decidedThrough = decidedThrough});
        Program p(game);
        p.commands.RunButton();
        ASSERT_TRUE(p.commands.PrintEnabled()) << p.commands.View().status;
        const PrintedReports first = p.Print();
        ASSERT_GT(first.texts.size(), 1000u);
        ASSERT_FALSE(first.csv.empty());
        for (const Step& step : steps) {
            step.act(p);
            ASSERT_TRUE(p.commands.PrintEnabled()) << step.what << ": " << p.commands.View().status;
            const PrintedReports again = p.Print();
            ASSERT_EQ(again.texts.size(), first.texts.size()) << step.what;
            size_t changed = 0;
            for (size_t i = 0; i < first.texts.size(); ++i) changed += again.texts[i] != first.texts[i];
            EXPECT_EQ(changed, 0u) << step.what << ": printed texts that changed";
            EXPECT_TRUE(again.csv == first.csv) << step.what << ": the CSV files changed";
        }
    }
}

TEST(RunResultTest, PeriodBoxAboutBoxAndNextRunAgreeAfterTheFormMovedTheQuarter) {
    test::FixtureGame game("run_result_quarter", {.banks = 2, .currentCycle = 7, .decidedThrough = 8});
    Program p(game);
    p.commands.RunButton();
    ASSERT_EQ(p.commands.View().period, "2.4");
    // The form shows 2.2 when it closes: the next Run replays to 2.2.
    p.host.onForm = [](GameState& gs) { OpenForm(gs)->SwitchQuarter(6); };
    p.commands.EnterDecisions();
    EXPECT_EQ(p.commands.View().period, "2.2");
    const std::vector<std::string> about = AboutDiagnosticLines(p.gs, nullptr);
    EXPECT_NE(about[24].find("Current Quarter='2.2'"), std::string::npos) << about[24];
    // Print is off while the quarter differs from the last run's, and the status line says why.
    EXPECT_FALSE(p.commands.PrintEnabled());
    EXPECT_NE(p.commands.View().status.find("Print Reports waits for a run"), std::string::npos)
        << p.commands.View().status;
    p.commands.RunButton();
    EXPECT_EQ(p.gs.model.glastruncycle, 6);  // the run replayed to 2.2
    EXPECT_EQ(p.commands.View().period, "2.3");
    EXPECT_TRUE(p.commands.PrintEnabled());
}

// The banks in play follow the quarter shown: one before 2.2, the game's three from 2.2 on. After a
// run of 2.1 the game stands at 2.2, and the decision form offers every bank; moved inside the form
// to 2.1 and back it offers one bank and then every bank again.
TEST(RunResultTest, TheDecisionFormAfterARunOfTwoPointOneOffersEveryBankInPlay) {
    test::FixtureGame game("run_result_form_banks", {.banks = 3, .currentCycle = 6, .decidedThrough = 16});
    Program p(game);
    p.commands.PeriodLeave("2.1");
    p.commands.RunButton();
    ASSERT_EQ(p.commands.View().status, "Finished Running Cycle 2.1");
    ASSERT_EQ(p.commands.View().period, "2.2");
    auto visible = [](const DecisionForm& f) {
        std::vector<int> banks;
        for (int b = 1; b <= kMaxBanks; ++b)
            if (f.blab[b - 1].visible && f.BankInPlay(b - 1)) banks.push_back(b);
        return banks;
    };
    std::vector<std::vector<int>> shown;
    std::string third;
    p.host.onForm = [&](GameState& gs) {
        auto f = OpenForm(gs);
        shown.push_back(visible(*f));
        f->SwitchBank(2);
        third = f->label3;
        f->SwitchQuarter(5);  // 2.1
        shown.push_back(visible(*f));
        f->SwitchQuarter(6);
        shown.push_back(visible(*f));
    };
    p.commands.EnterDecisions();
    EXPECT_EQ(shown, (std::vector<std::vector<int>>{{1, 2, 3}, {1}, {1, 2, 3}}));
    EXPECT_EQ(third, "Bank3");
}

// Nothing prints the working state: without a run result (none yet, or the last run failed) the
// report dialog has no bank, and its Print command prints nothing, writes no file and says why.
TEST(RunResultTest, WithoutARunResultNothingIsPrinted) {
    test::FixtureGame game("run_result_none", {.banks = 3, .currentCycle = 7});
    Program p(game);
    auto printWithoutResult = [&](const char* when) {
        SCOPED_TRACE(when);
        ASSERT_FALSE(p.gs.run.Holds());
        EXPECT_FALSE(p.commands.PrintEnabled());
        ReportDialogModel dialog;
        ReportDialogLoad(p.gs, dialog);
        EXPECT_EQ(dialog.banks, 0);
        EXPECT_TRUE(dialog.vis.empty());
        dialog.printInstr = dialog.printInstr2 = true;
        auto entries = [&] {
            const std::filesystem::directory_iterator all(game.Folder());
            return std::distance(begin(all), end(all));
        };
        const auto before = entries();
        RecordingDevice device;
        RegistryStore registry;
        test::QuietPrintHost host;
        PrintJobContext ctx{device, registry, StandardReportPages(), host};
        ReportDialogPrint(p.gs, dialog, ctx);
        EXPECT_TRUE(device.documents.empty());
        EXPECT_EQ(PrintFailureStatus(p.gs.printOutcome), kNothingToPrint);
        EXPECT_EQ(entries(), before) << "no report file is written";
    };
    printWithoutResult("before any run");

    // A run of 2.3 has a result; the next run, of 2.4, fails for want of decisions and drops it.
    p.commands.RunButton();
    ASSERT_TRUE(p.gs.run.Holds()) << p.commands.View().status;
    p.commands.RunButton();
    ASSERT_EQ(p.commands.View().status,
              "Run Failed, incomplete decisions for Bank 1 Quarter 2.4: the five loan rates are 0, so "
              "Bank 1's decisions of 2.4 are not entered: enter them with Enter Decisions");
    printWithoutResult("after a failed run");
}

// A run's result holds what the run read when it started. Another copy of the program saves the
// options while this copy's replay of a four-bank game runs: eight banks, bank 2 renamed. The
// working state reads them after the run, for the windows of the next quarter; the run's result
// counts and names the four banks the run simulated, Print Reports stays on, and its print has
// their pages alone.
TEST(RunResultTest, OptionsSavedByAnotherCopyDuringTheRunStayOutOfItsResult) {
    test::FixtureGame game("run_result_mid_run", {.banks = 4, .currentCycle = 7});
    Program p(game);
    ASSERT_EQ(p.gs.model.ggamebanks, 4);
    const std::string secondBank = p.gs.model.gbankname(2);
    int pumps = 0;
    p.host.onPump = [&] {
        if (++pumps != 1) return;  // after quarter 1.1
        game.SetSetting("Numberofbanks", "8");
        game.SetSetting("Bank2", "Renamed Meanwhile");
    };
    p.commands.RunButton();
    ASSERT_GT(pumps, 1);
    ASSERT_EQ(p.commands.View().status.rfind("Finished Running Cycle 2.3", 0), 0u)
        << p.commands.View().status;
    // The game now has more banks than the run simulated: the print is still the run's.
    EXPECT_TRUE(p.commands.PrintEnabled()) << p.commands.PrintOffReason();
    EXPECT_EQ(p.commands.View().status, "Finished Running Cycle 2.3");
    const RunResult& run = p.gs.run;
    ASSERT_TRUE(run.Holds());
    EXPECT_EQ(run.banks, 4);
    EXPECT_EQ(run.model->ggamebanks, 4);
    EXPECT_EQ(run.model->gnumberofbanks, 4);
    EXPECT_EQ(run.model->gbankname(2), secondBank);
    ReportDialogModel dialog;
    ReportDialogLoad(p.gs, dialog);
    EXPECT_EQ(dialog.banks, 4);

    // Its print: four banks' reports and the instructor's two, none with the name saved meanwhile.
    RecordingDevice device;
    RegistryStore registry;
    test::PrintEveryReport(p.gs, device, registry, false);
    EXPECT_EQ(PrintFailureStatus(p.gs.printOutcome), "");
    EXPECT_EQ(device.documents.size(), 4u + 2u);
    int named = 0;
    for (const RecordingDevice::Text& t : device.AllTexts()) {
        EXPECT_EQ(t.text.find("Renamed Meanwhile"), std::string::npos) << t.text;
        named += t.text.find(secondBank) != std::string::npos;
    }
    EXPECT_GT(named, 0);

    // The working state has the settings as they stand now.
    EXPECT_EQ(p.gs.model.ggamebanks, 8);
    EXPECT_EQ(p.gs.model.gbankname(2), "Renamed Meanwhile");
}

// A run's report files are named after its game as it was when it ran: renamed since in the
// options, the game still prints that run's files under that run's names.
TEST(RunResultTest, AGameRenamedAfterTheRunPrintsThatRunsFileNames) {
    test::FixtureGame game("run_result_renamed", {.banks = 2, .currentCycle = 7});
    Program p(game);
    p.commands.RunButton();
    ASSERT_TRUE(p.commands.PrintEnabled()) << p.commands.View().status;
    const std::string ranAs = p.gs.catalogue.ggamename(1);
    p.host.onOptions = [](GameState& gs, OptionsSession& session) {
        OptionsForm form = session.shown;
        form.Gamename = "Renamed";
        std::string message;
        EXPECT_TRUE(
            SaveOptions(gs.settings, gs.model, gs.print, gs.printer, gs.catalogue, session, form, &message))
            << message;
    };
    p.commands.SetOptions();
    ASSERT_EQ(p.commands.View().games, std::vector<std::string>{"Renamed"});
    ASSERT_TRUE(p.commands.PrintEnabled()) << p.commands.View().status;

    const PrintedReports printed = p.Print();
    std::vector<std::string> expected;
    for (int b = 1; b <= 2; ++b)
        expected.push_back(std::filesystem::path(BankCsvFileName({ranAs, 2.3f}, b)).filename().string());
    std::vector<std::string> written;
    for (const auto& [name, bytes] : printed.csv) written.push_back(name);
    EXPECT_EQ(written, expected);
    EXPECT_NE(p.commands.View().status.find("Finished Running Reports 2.3; the CSV files are in "),
              std::string::npos)
        << p.commands.View().status;
}

// The decision form reads the game's banks and names when it opens: a bank that another copy of
// the program added since this copy started is offered, under the name the file gives it.
TEST(RunResultTest, TheDecisionFormOffersABankAnotherCopyAdded) {
    test::FixtureGame game("run_result_form_added_bank",
                           {.banks = 5, .currentCycle = 7, .decidedThrough = 8});
    game.SetSetting("Numberofbanks", "4");
    Program p(game);
    ASSERT_EQ(p.gs.model.ggamebanks, 4);
    game.SetSetting("Numberofbanks", "5");
    game.SetSetting("Bank5", "Epsilon Trust");
    std::vector<int> offered;
    std::string fifth;
    p.host.onForm = [&](GameState& gs) {
        auto f = OpenForm(gs);
        for (int b = 1; b <= kMaxBanks; ++b)
            if (f->blab[b - 1].visible && f->BankInPlay(b - 1)) offered.push_back(b);
        f->SwitchBank(4);
        fifth = f->label3;
    };
    p.commands.EnterDecisions();
    EXPECT_EQ(offered, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(fifth, "Epsilon Trust");
    EXPECT_EQ(p.commands.View().status.rfind("Finished Entering Decisions 2.3", 0), 0u)
        << p.commands.View().status;
}

// Options saved after the run, by another copy of the program or in this copy's options dialog,
// leave Print Reports on: the print is the run's, text for text and cell for cell, and the teacher
// is told before printing which options changed since the run, and on the status line after it
// which quarter to type and run to bring the reports up to date. Options that no report prints (the players)
// say nothing.
TEST(RunResultTest, APrintAfterTheOptionsChangedPrintsTheRunAndSaysSo) {
    const struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> saved;  // by another copy
        std::string renamedHere;                                 // the game's name, saved in this copy
        std::string changed;                                     // what the message names
        std::string competitive = "N";                           // the game's mode at the run
    } cases[] = {
        {"unchanged", {}, "", ""},
        {"bank_added", {{"Numberofbanks", "4"}}, "", "the banks in play"},
        {"bank_renamed", {{"Bank2", "Zeta Savings"}}, "", "Bank 2's name"},
        {"game_renamed_here", {}, "Renamed", "the game's name"},
        {"game_renamed_elsewhere", {{"Name", "Renamed Elsewhere"}}, "", "the game's name"},
        {"economy_and_position",
         {{"Economy", "4"}, {"Position", "2"}},
         "",
         "the economy, the starting position"},
        {"competitive", {{"Competitive", "Y"}, {"CompQuarter", "2.2"}}, "", "competitive mode"},
        // The quarter competition starts in changes what a competitive game simulates, and nothing
        // while the game is not competitive.
        {"competitive_quarter", {{"CompQuarter", "2.3"}}, "", "competitive mode", "Y"},
        {"quarter_of_a_game_not_competitive", {{"CompQuarter", "2.3"}}, "", ""},
        {"players", {{"Bank1Players", "7"}}, "", ""},
    };
    const std::string note =
        "; the options changed since the run: to bring the reports up to date, type 2.3 in the Period box "
        "and Run it";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::FixtureGame game(std::string("run_result_options_") + c.name, {.banks = 3,
                                                                             .currentCycle = 7,
                                                                             .decidedThrough = 8,
                                                                             .competitive = c.competitive,
                                                                             .compQuarter = "2.2"});
        Program p(game);
        p.commands.RunButton();
        ASSERT_TRUE(p.commands.PrintEnabled()) << p.commands.View().status;
        const PrintedReports first = p.Print();
        ASSERT_GT(first.texts.size(), 1000u);
        ASSERT_TRUE(p.host.messages.empty());

        for (const auto& [key, value] : c.saved) game.SetSetting(key, value);
        if (!c.renamedHere.empty()) {
            p.host.onOptions = [&](GameState& gs, OptionsSession& session) {
                OptionsForm form = session.shown;
                form.Gamename = c.renamedHere;
                std::string message;
                EXPECT_TRUE(SaveOptions(gs.settings, gs.model, gs.print, gs.printer, gs.catalogue, session,
                                        form, &message))
                    << message;
            };
            p.commands.SetOptions();
        }
        ASSERT_TRUE(p.commands.PrintEnabled()) << p.commands.PrintOffReason();

        const PrintedReports again = p.Print();
        EXPECT_TRUE(again.texts == first.texts) << "the printed texts changed";
        EXPECT_TRUE(again.csv == first.csv) << "the CSV files changed";
        const std::string& status = p.commands.View().status;
        EXPECT_EQ(status.rfind("Finished Running Reports 2.3", 0), 0u) << status;
        if (c.changed.empty()) {
            EXPECT_TRUE(p.host.messages.empty()) << p.host.messages.front();
            EXPECT_EQ(status.find("options changed"), std::string::npos) << status;
            continue;
        }
        EXPECT_EQ(p.host.messages,
                  std::vector<std::string>{kProgramTitle +
                                           "|The game's options changed since the run: " + c.changed +
                                           ". The reports print the options the run used; to bring "
                                           "them up to date, type 2.3 in the Period box and Run it."});
        // The print is the run's, so its CSV files are not what a Run gives now: named as such after it.
        EXPECT_NE(status.find(note), std::string::npos) << status;
    }
}

}  // namespace
}  // namespace tlx
