// Enter Decisions and Run: the decision form opened at the quarter the game stands at, and the
// replay to the period box's quarter with what the status line says of its outcome.
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "commands/game_state.h"
#include "commands/main_commands.h"
#include "commands/main_commands_startup.h"
#include "commands/run_game.h"
#include "gamefiles/decision_file.h"
#include "gamefiles/game_settings.h"
#include "gamefiles/options_settings.h"
#include "printing/pdf_naming.h"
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

// Whether a before b, to the nanosecond.
bool Earlier(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

}  // namespace

std::string PrintedBeforeChangeNote(const GameState& gs) {
    if (!gs.run.Holds()) return "";
    const int ran = gs.run.cycle;
    const int high = std::min<int>(gs.model.ghighcycle, kLastDecidedCycle);
    if (high <= ran) return "";
    struct stat decisions {};
    // A data folder that is not used is not looked into.
    const bool changedAt =
        gs.settings.gdatarefusal.empty() &&
        ::stat(DecisionFilePath(gs.settings, gs.catalogue.ggamenumber).c_str(), &decisions) == 0;
    // The decisions of the quarter run and those before it, which every later quarter's figures
    // follow from: the blocks of the image up to the quarter run's last bank.
    const int year = gs.model.gcycleyear(ran), quarter = gs.model.gcyclequarter(ran);
    const int through = DecisionBlockStart(year, quarter, kMaxBanks);
    const size_t values = through < 0 ? 0 : static_cast<size_t>(through + kBlockDecisions);
    std::vector<std::string> quarters;
    for (int cycle = ran + 1; cycle <= high; ++cycle) {
        // A later quarter whose reports' files were written before the decision file last changed
        // was printed with decisions that may since have changed: those of this quarter, a
        // correction.
        const ReportFileNaming naming{gs.run.gameName, gs.model.gcyclelabel(cycle)};
        bool before = false;
        for (const std::string& file :
             {BankCsvFileName(naming, 1), BankPdfFileName(naming, 1), InstructorPdfFileName(naming, 1)}) {
            struct stat st {};
            before = before ||
                     (changedAt && ::stat(file.c_str(), &st) == 0 && Earlier(st.st_mtim, decisions.st_mtim));
        }
        // One printed in this sitting, on paper too, is known by the decisions it printed: named
        // when those of this quarter or before differ from the ones this Run replayed.
        for (const PrintedReports& p : gs.printed)
            before = before ||
                     (p.settingsFile == gs.settings.ginifile && p.game == gs.run.game && p.cycle == cycle &&
                      values > 0 && p.decisions.size() >= values && gs.run.decisions.size() >= values &&
                      std::memcmp(p.decisions.data(), gs.run.decisions.data(), values * sizeof(Single)) != 0);
        if (before) quarters.push_back(CycleLabelText(gs.model, cycle));
    }
    if (quarters.empty()) return "";
    std::string list;
    for (size_t i = 0; i < quarters.size(); ++i)
        list += (i == 0 ? "" : i + 1 == quarters.size() ? " and " : ", ") + quarters[i];
    const std::string ranText = CycleLabelText(gs.model, ran);
    return std::string(quarters.size() > 1 ? "the reports of " + list + " were"
                                           : "the report of " + list + " was") +
           " printed before the decisions last changed: where a decision of " + ranText +
           " or before changed, their figures changed too; print " + (quarters.size() > 1 ? "each" : "it") +
           " again (type the quarter in the period box, Run A Cycle, Print Reports, as the README's step 10 "
           "says)";
}

std::string RunFurtherNote(const CycleState& cycles, int current, int high) {
    // A Run of quarter q leaves the game at q + 1 and HighCycle at q or more, so a game at or before
    // its HighCycle has been run further: a later quarter was run, then an earlier one. A new game
    // is written at 2.2 with HighCycle 2.2 (a missing one reads as 2.1) and nothing run, so only a
    // HighCycle past 2.2 shows that the banks' quarters were run; one past the last quarter (edited
    // by hand) names no quarter that was run.
    if (high <= kDefaultCycle || high > kLastDecidedCycle || current > high || current < kFirstCycle)
        return "";
    const std::string reached = CycleLabelText(cycles, high);
    // After the last quarter nothing is left to run: a Run of it puts the game back at its end.
    if (high == kLastDecidedCycle)
        return "the game has been run to its last quarter, " + reached + ": a Run of " + reached +
               " puts it back at its end";
    return "the game has been run to " + reached + ": type " + CycleLabelText(cycles, high + 1) +
           " in the period box to go on";
}

void MainCommands::EnterDecisions() {
    if (!GameCommandsEnabled() || !RefreshGames()) return;
    // Decisions go to the quarter the game stands at: where another copy ran it on to, unless the
    // teacher chose a quarter here.
    const std::string followedTo = FollowFileQuarter() ? PeriodBoxText(gs_.model) : std::string();
    view_.status = "Entering Decisions " + CycleLabelText(gs_.model, gs_.model.gcurrentcycle);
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
        unread += ", so the decision form showed the banks and names read before" + refused.Command();
    LoadEconomy(gs_.model, gs_.model.geconomy);
    ShowOpenGame();
    host_.ShowDecisionForm(gs_, [this, followedTo, unread] { DecisionsEntered(followedTo, unread); });
}

void MainCommands::DecisionsEntered(const std::string& followedTo, const std::string& unread) {
    quarterFromForm_ = true;
    // The quarter the form showed last is the one the next Run replays to: the period box says so.
    view_.period = PeriodBoxText(gs_.model);
    reasonShown_ = PrintOffReason();
    std::string finished =
        "Finished Entering Decisions " + CycleLabelText(gs_.model, gs_.model.gcurrentcycle);
    if (!followedTo.empty())
        finished =
            WithNote(finished, "another copy of the program had moved the game to Quarter " + followedTo);
    for (const std::string* note : {&std::as_const(gs_.decisionStatus.gdecstatus),
                                    &std::as_const(gs_.fileNotes.gsettingsnote), &unread})
        finished = WithNote(finished, *note);
    ShowWithWriteCommand(WithNote(finished, reasonShown_));
}

void MainCommands::RunButton() {
    if (!GameCommandsEnabled()) return;
    view_.period = PeriodBoxText(gs_.model);
    FullCycle();
}

void MainCommands::FullCycle() {
    if (!GameCommandsEnabled() || !RefreshGames()) return;
    // The decision file ends with 4.4: a game standing after it has nothing left to run.
    if (gs_.model.gcyclelabel(gs_.model.gcurrentcycle).f() > LastDecidedLabel(gs_.model).f()) {
        view_.status = "Cannot run Quarter " + CycleLabelText(gs_.model, gs_.model.gcurrentcycle) + ": " +
                       QuarterLabelText(LastDecidedLabel(gs_.model)) + " is the last quarter that can be run";
        return;
    }
    // Before 1.1 there is no quarter to simulate: such a run would report success, move the game
    // on a quarter and offer reports of an empty state.
    if (gs_.model.gcurrentcycle < 1) {
        view_.status = "Cannot run Quarter " + CycleLabelText(gs_.model, gs_.model.gcurrentcycle) + ": " +
                       QuarterLabelText(FirstRunLabel(gs_.model)) + " is the first quarter that can be run";
        return;
    }
    RunQuartersSave saved;
    {
        const ScopedFlag running(running_, [this] { host_.SetBusy(false); });
        host_.SetBusy(true);
        view_.status = "Running Cycle " + CycleLabelText(gs_.model, gs_.model.gcurrentcycle);
        RefreshNow();
        WindowRunObserver observer(host_);
        saved = RunCommand(gs_, &observer);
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
        ShowWithWriteCommand(
            WithNote(WithNote(gs_.model.grunmessage, gs_.decisionStatus.gdecstatus), unsaved));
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
    runFurtherSaid_ = saved.saved ? RunFurtherNote(gs_.model, gs_.model.gcurrentcycle, gs_.model.ghighcycle)
                                  : std::string();
    status = WithNote(WithNote(status, runFurtherSaid_), PrintedBeforeChangeNote(gs_));
    view_.period = PeriodBoxText(gs_.model);
    ShowWithWriteCommand(
        WithNote(WithNote(status, gs_.decisionStatus.gdecstatus), gs_.fileNotes.gsettingsnote));
    // Print Reports stays off after a run that another copy overtook (a quarter moved, banks
    // added meanwhile): the line says why, as it does wherever the button is off.
    ShowPrintOffReason(false);
}

}  // namespace tlx
