// Which printed quarters no longer show what a Run of them gives now is worked out from the game's
// files (each quarter's CSV files against a replay of it), after every Run, print and save of
// decisions and at every start: a stale quarter stays named until it is printed again, a restart
// forgets nothing, and no quarter is named that a print of today would leave as it is.
#include "commands/stale_prints.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "commands/main_commands_fixture.h"
#include "decisions/decision_form.h"
#include "gamefiles/decision_file.h"
#include "platform/registry_store.h"
#include "printing/recording_device.h"
#include "support/print_everything.h"
#include "support/run_checks.h"

namespace tlx {
namespace {

const std::string kHow =
    " again (type the quarter in the period box, Run A Cycle, Print Reports, as the README's step 10 says)";

// What the line says of the quarters given ("" for none).
std::string Stale(const std::string& quarters, bool many) {
    if (quarters.empty()) return "";
    return many ? "the printed reports of " + quarters +
                      " no longer show what a Run gives now, as decisions or options changed since they were "
                      "printed: print each" +
                      kHow
                : "the printed report of " + quarters +
                      " no longer shows what a Run gives now, as decisions or options changed since it was "
                      "printed: print it" +
                      kHow;
}

// The line names exactly these quarters as stale (its note, at the start of the line or after
// another), or says nothing of stale prints.
void ExpectStale(const std::string& status, const std::string& note) {
    if (note.empty()) {
        EXPECT_EQ(status.find("no longer show"), std::string::npos) << status;
        return;
    }
    const size_t at = status.find(note.substr(1));
    EXPECT_TRUE(at != std::string::npos && (at == 1 || status.compare(at - 3, 3, "; t") == 0))
        << status << "\nexpected: " << note;
    EXPECT_EQ(status.find("no longer show"), status.rfind("no longer show")) << status;
}

struct Term {
    test::FixtureGame game{"stale_term",
                           {.banks = 4, .currentCycle = 7, .decidedThrough = 9, .highCycle = 6}};
    std::unique_ptr<test::Program> p = std::make_unique<test::Program>(game.Folder());

    Term() {
        p->host.hasReports = true;
        // Every page of every bank to the printer (paper), with the CSV files, as the dialog opens.
        p->host.onReport = [](GameState& gs) {
            RecordingDevice device;
            RegistryStore registry;
            test::PrintEveryReport(gs, device, registry, true);
        };
        p->commands.Startup();
    }
    // The line once the check of printed reports that the last command asked for has shown its note.
    const std::string& Status() {
        p->Settle();
        return p->commands.View().status;
    }
    void Run(const char* quarter) {
        ASSERT_TRUE(p->commands.PeriodLeave(quarter));
        p->commands.RunButton();
        ASSERT_TRUE(Status().starts_with(std::string("Finished Running Cycle ") + quarter)) << Status();
    }
    void Print(const char* quarter) {
        p->commands.PrintReports();
        ASSERT_TRUE(Status().starts_with(std::string("Finished Running Reports ") + quarter)) << Status();
    }
    // Bank 2's prime rate of 2.3 corrected in the decision form, saved and the form closed.
    void Correct23() {
        p->host.onDecisions = [](GameState& gs) {
            const std::unique_ptr<DecisionForm> opened = DecisionFormOf(gs);
            DecisionForm& form = *opened;
            form.InitDecisionForm();
            form.SwitchQuarter(7);
            form.SwitchBank(1);
            const int16_t row = gs.decisions.gprimeraterow;
            char text[32];
            std::snprintf(text, sizeof text, "%.2f", std::stod(form.boxes.DecBox(row)) - 0.05);
            form.BoxEdited(row, text);
            ASSERT_TRUE(form.SaveAndReturn()) << form.status;
        };
        p->commands.EnterDecisions();
        p->host.onDecisions = nullptr;
        const std::string& shown = p->commands.View().status;  // its note may be on its way
        ASSERT_TRUE(shown.starts_with("Finished Entering Decisions")) << shown;
    }
    void Restart() {
        p.reset();
        p = std::make_unique<test::Program>(game.Folder());
        p->host.hasReports = true;
        p->host.onReport = [](GameState& gs) {
            RecordingDevice device;
            RegistryStore registry;
            test::PrintEveryReport(gs, device, registry, true);
        };
        p->commands.Startup();
    }
};

// A term of four banks printed at 2.3, 2.4 and 3.1, then bank 2's 2.3 corrected.
TEST(StalePrintsTest, EachStaleQuarterIsNamedUntilPrintedAgainAndAfterARestart) {
    Term t;
    for (const char* q : {"2.3", "2.4", "3.1"}) {
        t.Run(q);
        ExpectStale(t.Status(), "");
        t.Print(q);
        ExpectStale(t.Status(), "");
    }
    t.Correct23();
    ExpectStale(t.Status(), Stale("2.3, 2.4 and 3.1", true));

    // (b) A restart right after the correction names them all, at the start and after the next Run.
    t.Restart();
    ExpectStale(t.Status(), Stale("2.3, 2.4 and 3.1", true));

    // (a) A reprint of 2.3 alone: 2.3 stays named after its Run, and goes once it is printed again.
    t.Run("2.3");
    ExpectStale(t.Status(), Stale("2.3, 2.4 and 3.1", true));
    t.Print("2.3");
    ExpectStale(t.Status(), Stale("2.4 and 3.1", true));
    // Another message (a game chosen again) does not make them forgotten, nor does a restart.
    t.p->commands.ChooseGame(0);
    ExpectStale(t.Status(), Stale("2.4 and 3.1", true));
    t.Restart();
    ExpectStale(t.Status(), Stale("2.4 and 3.1", true));
    t.Run("2.4");
    ExpectStale(t.Status(), Stale("2.4 and 3.1", true));
    t.Print("2.4");
    ExpectStale(t.Status(), Stale("3.1", false));
    t.Run("3.1");
    t.Print("3.1");
    ExpectStale(t.Status(), "");
    t.Restart();
    ExpectStale(t.Status(), "");
}

// A correction of the last quarter printed leaves every earlier print as it is: only it is named.
TEST(StalePrintsTest, ACorrectionNamesOnlyTheQuartersItChanges) {
    Term t;
    for (const char* q : {"2.3", "2.4"}) {
        t.Run(q);
        t.Print(q);
    }
    const float was = t.game.Decision(3, 8, 6);
    t.game.SetDecision(3, 8, 6, was + 0.25f);  // bank 3's prime rate of 2.4, by another copy say
    t.Restart();
    ExpectStale(t.Status(), Stale("2.4", false));
    // Put back as it was, nothing is stale any more: the files are compared, not their times.
    t.game.SetDecision(3, 8, 6, was);
    t.Restart();
    ExpectStale(t.Status(), "");
}

// What a print of a quarter writes is kept under everything it is made from: a check with nothing
// changed lays out no quarter; after a correction of 2.4 it lays out what is made from it, once; and
// with the value put back, none (the prints made from it before are kept too).
TEST(StalePrintsTest, ACheckLaysOutOnlyTheQuartersWhoseInputsChanged) {
    Term t;
    for (const char* q : {"2.3", "2.4"}) {
        t.Run(q);
        t.Print(q);
    }
    ExpectStale(t.Status(), "");
    const auto laidOut = [&] {
        const std::optional<StalePrints> stale = FindStalePrints(StalePrintsAskOf(t.p->gs));
        return stale ? stale->laidOut : -1;
    };
    laidOut();  // whatever the commands' own checks left to lay out
    EXPECT_EQ(laidOut(), 0) << "nothing changed, and the prints were laid out again";
    const float was = t.game.Decision(3, 8, 6);
    // Bank 3's prime rate of 2.4, by another copy say, to a value no other test of this process
    // prints with (the prints are kept for the process).
    t.game.SetDecision(3, 8, 6, was + 0.375f);
    EXPECT_GE(laidOut(), 1) << "a print made from the changed value was not laid out";
    EXPECT_EQ(laidOut(), 0) << "the prints made from the corrected 2.4 were not kept";
    t.game.SetDecision(3, 8, 6, was);
    EXPECT_EQ(laidOut(), 0) << "the print of 2.4 as it was before was not kept";
}

// The note of stale prints is worked out again when the window is activated: it comes once another
// copy changed a printed quarter's decisions, and goes once they are put back, with no command left.
TEST(StalePrintsTest, TheNoteComesAndGoesWithItsCauseAsTheWindowIsActivated) {
    Term t;
    t.Run("2.3");
    t.Print("2.3");
    const auto activate = [&t] {
        t.p->commands.RefreshGames();
        t.p->commands.FollowFileQuarter();
    };
    const float was = t.game.Decision(2, 7, 6);
    t.game.SetDecision(2, 7, 6, was + 0.25f);  // bank 2's prime rate of 2.3, by another copy say
    activate();
    ExpectStale(t.Status(), Stale("2.3", false));
    t.game.SetDecision(2, 7, 6, was);
    activate();
    ExpectStale(t.Status(), "");
    EXPECT_EQ(t.p->commands.View().command, "");
    t.game.SetDecision(2, 7, 6, was + 0.25f);
    t.p->commands.ChooseGame(0);
    ExpectStale(t.Status(), Stale("2.3", false));
    t.game.SetDecision(2, 7, 6, was);
    t.p->commands.ChooseGame(0);
    ExpectStale(t.Status(), "");
}

// An option that changes the figures (the economy, the starting position), saved after a
// print, names the quarter; put back as it was, nothing is named. Each check in one process, so
// that what a print of the quarter writes is kept from one check to the next.
TEST(StalePrintsTest, AnOptionThatChangesTheFiguresNamesThePrintUntilPutBack) {
    Term t;
    t.Run("2.3");
    t.Print("2.3");
    ExpectStale(t.Status(), "");
    for (const auto& [key, value] :
         {std::pair<std::string, std::string>{"Economy", "4"}, {"Position", "2"}}) {
        SCOPED_TRACE(key);
        const std::string was = t.game.Setting(key);
        t.game.SetSetting(key, value);
        t.Restart();
        ExpectStale(t.Status(), Stale("2.3", false));
        t.game.SetSetting(key, was);
        t.Restart();
        ExpectStale(t.Status(), "");
    }
}

// The command shows its own line at once; the check's note joins it once the check is worked out
// and the window runs what the check posted, before the command line that ends the line.
TEST(StalePrintsTest, TheNoteJoinsTheLineWhenTheCheckIsReady) {
    Term t;
    t.Run("2.3");
    t.Print("2.3");
    t.Correct23();
    const std::string shown = t.p->commands.View().status;
    ExpectStale(shown, "");
    t.p->commands.AwaitStalePrints();
    ExpectStale(t.p->commands.View().status, "");  // worked out, not yet run by the window
    t.p->host.posted.RunPosted();
    // Before the reason Print Reports is off, which stays last, so that it can go again on its own.
    const std::string& status = t.p->commands.View().status;
    const size_t reason = shown.find("; Print Reports waits for a run");
    ASSERT_NE(reason, std::string::npos) << shown;
    EXPECT_EQ(status, shown.substr(0, reason) + "; " + Stale("2.3", false) + shown.substr(reason));
    // The window was shown the line with it.
    ASSERT_FALSE(t.p->host.shown.empty());
    EXPECT_EQ(t.p->host.shown.back(), status);
}

// A check overtaken by a newer command is never shown, even where its note had already reached
// the window: what the newer command's check finds is what the line says.
TEST(StalePrintsTest, ANewerCommandsCheckWinsOverAnOlderOne) {
    Term t;
    t.Run("2.3");
    t.Print("2.3");
    const float was = t.game.Decision(2, 7, 6);
    t.game.SetDecision(2, 7, 6, was + 0.25f);  // bank 2's prime rate of 2.3, by another copy say
    t.p->commands.ChooseGame(0);
    t.p->commands.AwaitStalePrints();  // its note, 2.3 stale, waits for the window
    // Put back before the window got to it: the game chosen again finds nothing stale.
    t.game.SetDecision(2, 7, 6, was);
    t.p->commands.ChooseGame(0);
    ExpectStale(t.Status(), "");
    // And the other way round: the older check found nothing, the newer one finds 2.3.
    t.p->commands.ChooseGame(0);
    t.p->commands.AwaitStalePrints();
    t.game.SetDecision(2, 7, 6, was + 0.25f);
    t.p->commands.ChooseGame(0);
    ExpectStale(t.Status(), Stale("2.3", false));
}

}  // namespace
}  // namespace tlx
