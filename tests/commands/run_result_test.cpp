// A printed report is its run's own: after a Run, whatever window the teacher opens and closes
// before printing (the decision form on the next quarter or another one, the options, the same
// game chosen again, the About box, the report dialog), the print is the run's, text for text and
// cell for cell. Driven through the main window's commands, with the windows' logic and no Qt.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "commands/game_state.h"
#include "commands/main_commands.h"
#include "commands/options_logic.h"
#include "decisions/decision_form.h"
#include "gamefiles/decision_file.h"
#include "platform/file_replace.h"
#include "platform/program_info.h"
#include "platform/registry_store.h"
#include "printing/recording_device.h"
#include "printing/report_dialog_logic.h"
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
    void ShowDecisionForm(GameState& gs) override {
        if (onForm) onForm(gs);
    }
    void ShowGameOptions(GameState& gs) override {
        // Opened and cancelled: the dialog reads the game and writes nothing.
        (void)LoadOptionsForm(gs.settings, nullptr);
    }
    bool ShowReportDialog(GameState& gs) override {
        if (print) {
            RecordingDevice device;
            RegistryStore registry;
            test::PrintEveryReport(gs, device, registry, true);
            last = {};
            for (const RecordingDevice::Text& t : device.AllTexts()) last.texts.push_back(t.text);
            for (const auto& entry : std::filesystem::directory_iterator(ProgramFolder())) {
                if (entry.path().extension() != ".csv") continue;
                std::string bytes;
                ReadFileContents(entry.path().string(), &bytes);
                last.csv[entry.path().filename().string()] = bytes;
            }
        } else {
            // Opened and cancelled.
            ReportDialogModel dialog;
            ReportsFormLoad(ReportDialogPartsOf(gs), dialog);
        }
        return true;
    }
    void ShowAbout(GameState& gs) override { (void)AboutDiagnosticLines(gs, nullptr); }

    std::function<void(GameState&)> onForm;
    bool print = true;
    PrintedReports last;
};

std::unique_ptr<DecisionForm> OpenForm(GameState& gs) {
    auto f = std::make_unique<DecisionForm>(
        DecisionFormModelOf(gs.model), gs.decisions, gs.edit, gs.decisionStatus,
        GameDecisionFileAccess(gs.settings, gs.catalogue), DecisionFormNamesOf(gs.settings));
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

}  // namespace
}  // namespace tlx
