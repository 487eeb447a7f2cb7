// Enter Decisions and Run: the decision form opened at the quarter the game stands at, and the
// replay to the period box's quarter with what the status line says of its outcome.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "commands/game_state.h"
#include "commands/main_commands.h"
#include "commands/main_commands_startup.h"
#include "commands/run_game.h"
#include "decisions/decision_file_damage.h"
#include "gamefiles/decision_file.h"
#include "gamefiles/game_settings.h"
#include "gamefiles/options_settings.h"
#include "messages/way_out.h"
#include "simulation/cycle_runner.h"
#include "state/economy.h"
#include "state/game_limits.h"
#include "state/period_tables.h"
#include "state/scoped_flag.h"

namespace tlx {

namespace {

// Yields to the window system while the replay runs and starts the idle timer at its end.
class WindowRunObserver : public RunObserver {
  public:
    explicit WindowRunObserver(MainWindowHost& host) : host_(host) {}
    void QuarterCompleted(const ModelState&) override { host_.PumpEvents(); }
    void RunCompleted(const ModelState&) override {
        host_.StartIdleTimer();
        host_.PumpEvents();
    }

  private:
    MainWindowHost& host_;
};

}  // namespace

std::string RunFurtherNote(const CycleState& cycles, int current, int high,
                           const std::vector<DecisionBlock>& lost, int gamebanks) {
    // A Run of quarter q leaves the game at q + 1 and HighCycle at q or more, so a game at or before
    // its HighCycle has been run further: a later quarter was run, then an earlier one. A new game
    // is written at 2.2 with HighCycle 2.2 (a missing one reads as 2.1) and nothing run, so only a
    // HighCycle past 2.2 shows that the banks' quarters were run; one past the last quarter (edited
    // by hand) names no quarter that was run.
    if (high <= kDefaultCycle || high > kLastDecidedCycle || current > high || current < kFirstCycle)
        return "";
    const std::string reached = CycleLabelText(cycles, high);
    // A Run replays every quarter up to the one it runs: the first quarter lost from here on stops
    // every Run of it or after it, whatever the line would otherwise offer.
    std::vector<DecisionBlock> ahead;
    int first = 0;
    for (const DecisionBlock& b : lost) {
        const int c = CycleOfBlock(cycles, b);
        if (c < current || c > high) continue;
        ahead.push_back(b);
        first = first == 0 ? c : std::min(first, c);
    }
    if (!ahead.empty())
        return "the game has been run to " + reached + ", but " + LostBlocksText(cycles, ahead, gamebanks) +
               " were lost when the decision file was cut short: " + CycleLabelText(cycles, first - 1) +
               " is the last quarter that can run until they are typed again with Enter Decisions from the "
               "teams' papers, or the file is restored from a backup";
    // After the last quarter nothing is left to run: a Run of it puts the game back at its end.
    if (high == kLastDecidedCycle)
        return "the game has been run to its last quarter, " + reached + ": a Run of " + reached +
               " puts it back at its end";
    return "the game has been run to " + reached + ": type " + CycleLabelText(cycles, high + 1) +
           " in the period box to go on";
}

void MainCommands::EnterDecisions() {
    if (!GameCommandsEnabled() || !RereadGames(false)) return;
    ForgetStalePrints();
    // Decisions go to the quarter the game stands at: where another copy ran it on to, unless the
    // teacher chose a quarter here.
    const std::string followedTo = FollowFileQuarter() ? PeriodBoxText(gs_.model) : std::string();
    line_.Say("Entering Decisions " + CycleLabelText(gs_.model, gs_.model.gcurrentcycle));
    RefreshNow();
    gs_.decisionStatus = {};
    gs_.fileNotes.ClearSettingsWriteFailure();
    gs_.fileNotes.gsettingsnote.clear();
    // The form offers the banks and names the game's files hold now, whoever saved them, at the
    // quarter the period box shows; its rate limits follow the economy the file names.
    // A settings file that cannot be read leaves the form with what this copy read before.
    WriteAdvice refused;
    std::string unread = ReadOpenGame(gs_, &refused);
    if (!unread.empty())
        unread += ", so the decision form showed the banks and names read before";
    else
        refused = {};
    LoadEconomy(gs_.model, gs_.model.geconomy);
    ShowOpenGame();
    host_.ShowDecisionForm(
        gs_, [this, followedTo, unread, refused] { DecisionsEntered(followedTo, unread, refused); });
}

void MainCommands::DecisionsEntered(const std::string& followedTo, const std::string& unread,
                                    const WriteAdvice& unreadAdvice) {
    quarterFromForm_ = true;
    // The quarter the form showed last is the one the next Run replays to: the period box says so.
    view_.period = PeriodBoxText(gs_.model);
    NewLine({}, false);
    line_.Add("Finished Entering Decisions " + CycleLabelText(gs_.model, gs_.model.gcurrentcycle));
    if (!followedTo.empty())
        line_.Add("another copy of the program had moved the game to Quarter " + followedTo);
    // A file cut short, or saved with the decisions a cut took still lost, is told as start-up
    // tells it, from the file as the form left it.
    const std::string lost = CutShortNote(gs_);
    if (lost.empty()) {
        line_.Add(DecisionStatusNote());
    } else {
        line_.Add(lost, {}, LineNote::GameFiles);
        line_.AddAdvice(gs_.decisionStatus.gdecwriteadvice);
    }
    line_.Add(gs_.fileNotes.gsettingsnote, {}, LineNote::Settings);
    line_.Add(unread, unreadAdvice);
    line_.Add(PrintOffReason(), {}, LineNote::PrintOff);
    // Decisions saved may have changed what a Run of a printed quarter gives.
    CheckStalePrints();
}

void MainCommands::RunButton() {
    if (!GameCommandsEnabled()) return;
    view_.period = PeriodBoxText(gs_.model);
    FullCycle();
}

void MainCommands::FullCycle() {
    if (!GameCommandsEnabled() || !RereadGames(false)) return;
    // The decision file ends with 4.4: a game standing after it has nothing left to run.
    if (gs_.model.gcyclelabel(gs_.model.gcurrentcycle).f() > LastDecidedLabel(gs_.model).f()) {
        line_.Say("Cannot run Quarter " + CycleLabelText(gs_.model, gs_.model.gcurrentcycle) + ": " +
                  QuarterLabelText(LastDecidedLabel(gs_.model)) + " is the last quarter that can be run");
        return;
    }
    // Before 1.1 there is no quarter to simulate: such a run would report success, move the game
    // on a quarter and offer reports of an empty state.
    if (gs_.model.gcurrentcycle < 1) {
        line_.Say("Cannot run Quarter " + CycleLabelText(gs_.model, gs_.model.gcurrentcycle) + ": " +
                  QuarterLabelText(FirstRunLabel(gs_.model)) + " is the first quarter that can be run");
        return;
    }
    ForgetStalePrints();
    RunQuartersSave saved;
    WriteAdvice unread;  // what lets this user read the game's files, where they could not be read
    {
        const ScopedFlag running(running_, [this] { host_.SetBusy(false); });
        host_.SetBusy(true);
        line_.Say("Running Cycle " + CycleLabelText(gs_.model, gs_.model.gcurrentcycle));
        RefreshNow();
        WindowRunObserver observer(host_);
        saved = RunCommand(gs_, &observer, &unread);
    }
    // A decision file that is missing, unreadable, short or long is named after the outcome, whether
    // the run failed on it or got through: a missing one leaves the decisions empty but for the
    // history presets, and what a short one lacks reads as a new decision file holds it.
    if (!gs_.run.Holds()) {
        runFurtherSaid_.clear();
        const std::string unsaved = gs_.fileNotes.gsettingswriteerror.empty()
                                        ? std::string()
                                        : SettingsWriteFailure(gs_.settings, gs_.fileNotes) +
                                              ", so the highest quarter run was not saved";
        NewLine({}, false);
        line_.Add(gs_.model.grunmessage, unread);
        line_.Add(DecisionStatusNote());
        line_.Add(unsaved);
        CheckStalePrints();
        return;
    }
    // The run read the game's header and settings; the printers come with them.
    ReadSystemPrinters(gs_.settings, gs_.printer, printers_);
    ShowOpenGame();
    quarterFromForm_ = false;  // the game stands where the Run saved it, or where the file keeps it
    // The period box shows the quarter the settings file holds, which the next Run replays to.
    const std::string finished =
        "Finished Running Cycle " + CycleLabelText(gs_.model, gs_.model.glastruncycle);
    const std::string held = CycleLabelText(gs_.model, saved.current);
    std::string status = finished;
    if (!saved.saved)
        // A quarter that was not saved leads: the next Run replays the same quarter again.
        status = "The game's quarter was not saved: " + SettingsWriteFailure(gs_.settings, gs_.fileNotes) +
                 "; the game stays at Quarter " + held + ", which the next Run replays; " + finished;
    else if (saved.moved)
        status = finished + "; another copy of the program has moved the game on to Quarter " + held +
                 ": the settings file keeps that quarter, and the next Run replays to it";
    // A Run of an earlier quarter leaves the game after it, as a reprint wants, and the next Run
    // replays from there: the line says how far the game had got. (A quarter not saved has said
    // already that the next Run replays the same quarter.)
    // The image the run read tells the blocks a cut took in the quarters after it.
    runFurtherSaid_ = saved.saved ? RunFurtherNote(gs_.model, gs_.model.gcurrentcycle, gs_.model.ghighcycle,
                                                   LostBlocks(gs_.model, gs_.decisions, gs_.model.ggamebanks),
                                                   gs_.model.ggamebanks)
                                  : std::string();
    view_.period = PeriodBoxText(gs_.model);
    NewLine({}, false);
    line_.Add(status);
    line_.Add(runFurtherSaid_, {}, LineNote::RunFurther);
    line_.Add(DecisionStatusNote());
    line_.Add(gs_.fileNotes.gsettingsnote, {}, LineNote::Settings);
    // Print Reports stays off after a run that another copy overtook (a quarter moved, banks
    // added meanwhile): the line says why, as it does wherever the button is off.
    ShowPrintOffReason(false);
    CheckStalePrints();
}

}  // namespace tlx
