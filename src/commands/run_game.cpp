// The run of the open game: its decision file, the cycle runner, and the settings it saves and
// reads back.
#include "commands/run_game.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "commands/game_state.h"
#include "commands/main_commands_startup.h"
#include "decisions/decision_file_damage.h"
#include "filesafety/file_replace.h"
#include "filesafety/write_advice.h"
#include "gamefiles/decision_file.h"
#include "gamefiles/game_catalogue.h"
#include "gamefiles/game_settings.h"
#include "gamefiles/history_presets.h"
#include "gamefiles/options_settings.h"
#include "gamefiles/settings_text.h"
#include "messages/read_refusal.h"
#include "messages/way_out.h"
#include "platform/profile_file.h"
#include "state/game_limits.h"
#include "state/period_tables.h"

namespace tlx {

namespace {

// Saves the highest quarter reached as the runner completes each quarter above it, so that a run
// killed part-way keeps what it reached; then passes the quarter on to the window.
class HighestQuarterSaver : public RunObserver {
  public:
    HighestQuarterSaver(const GameSettings& settings, FileNotes& notes, int high, RunObserver* window)
        : settings_(settings), notes_(notes), high_(high), window_(window) {}

    void QuarterCompleted(const ModelState& model) override {
        // The file is locked and read only for a quarter above the highest known: a run replays
        // every quarter from 1.1, and all but the last are usually below it. The last quarter's
        // goes with the next quarter in the run's one final save.
        if (!failed_ && model.gcurrentcycle > high_ && model.gcurrentcycle < model.glastruncycle) {
            int high = model.gcurrentcycle;
            failed_ = !RaiseHighCycle(settings_, notes_, model.gcurrentcycle, &high);
            high_ = std::max(high_, high);
        }
        if (window_) window_->QuarterCompleted(model);
    }
    void RunCompleted(const ModelState& model) override {
        if (window_) window_->RunCompleted(model);
    }

  private:
    const GameSettings& settings_;
    FileNotes& notes_;
    int high_;
    RunObserver* window_;
    bool failed_ = false;
};

// Reads the current game's decision file into the image (what went wrong is left in gdecstatus;
// the run then goes on with the values the file had, and where a short file ends with those a new
// decision file holds), stores the history presets into it and replays the game up to
// gcurrentcycle from that image.
void ReplayGame(GameState& gs, RunObserver* observer) {
    // The image of the run is read once; the replay only reads it.
    ReadDecisionFile(gs.settings, gs.decisions, gs.decisionStatus, gs.catalogue.ggamenumber);
    // Decisions that could not be read, or the history of a game run before whose file is gone,
    // would be replayed as zeros, and the run would fail on a quarter "with incomplete decisions"
    // that the teams did enter: nothing is run, and the file is named as the cause.
    if (gs.decisionStatus.gdecread == DecisionFileRead::Unreadable) {
        gs.model.grunfailed = -1;
        gs.model.grunmessage = gs.settings.gdatarefusal.empty()
                                   ? "Run Failed, nothing was run, as the game's decisions could not be read"
                                   : "Run Failed, nothing was run, as the game's decisions were not read";
        return;
    }
    if (gs.decisionStatus.gdecread == DecisionFileRead::Missing) {
        if (std::string lost = MissingHistoryNote(gs); !lost.empty()) {
            gs.model.grunfailed = -1;
            gs.model.grunmessage = "Run Failed, nothing was run: " + lost;
            gs.decisionStatus.gdecstatus.clear();  // said by the run's message
            return;
        }
    }
    // The blocks a cut of the file took read as lost, now or in the file saved since: the input
    // stage refuses the first of them in a quarter it replays, and the line says what the file
    // lost and where the teams' decisions are, whether the run got through or failed.
    const std::string cut = CutShortText(gs, gs.decisions, gs.decisionStatus);
    if (!cut.empty()) gs.decisionStatus.gdecstatus = cut;
    LoadNewDec(gs.decisions, gs.model.d);
    RunCycle(gs.model, gs.decisions, observer);
}

// After a successful replay: the game's settings read back into the working state with the quarter
// the run ended on, and the highest quarter run kept even when the file could not be told of it.
void ReadSettingsAfterRun(GameState& gs) {
    const int16_t high = std::max(gs.model.ghighcycle, gs.model.glastruncycle);
    ReadGameSettings(SettingsTargetOf(gs), gs.catalogue.ggameindex, gs.model.gcurrentcycle);
    if (gs.model.ghighcycle < high) gs.model.ghighcycle = high;
}

// The run result of model, a state standing at the quarter after the one run, with the open game
// (its number, and its name in the catalogue now) and the decision image replayed.
RunResult ResultOf(std::shared_ptr<const ModelState> model, const GameState& gs) {
    RunResult run;
    run.game = gs.catalogue.ggamenumber;
    const int16_t index = gs.catalogue.ggameindex;
    if (index >= gs.catalogue.ggamename.lo && index <= gs.catalogue.ggamename.hi)
        run.gameName = gs.catalogue.ggamename(index);
    run.cycle = static_cast<int16_t>(model->gcurrentcycle - 1);
    run.banks = model->gnumberofbanks;
    run.decisions = CopyDecisionImage(gs.decisions);
    run.model = std::move(model);
    return run;
}

// Why the open game cannot be read from the settings file now: the file is gone or cannot be
// read, or its section no longer names the game (a fresh start would not list it). A run would
// then simulate the readers' defaults in place of the game. "" when it can be read.
std::string OpenGameUnreadable(const GameState& gs, WriteAdvice* advice) {
    const std::string& path = gs.settings.ginifile;
    const ProfileSnapshot file(path);
    if (!file.Read()) {
        const std::string why = ReadRefusal("the settings file", file.Spot(), advice);
        return why.empty() ? "the settings file " + path + " is missing" : why;
    }
    const int index = gs.catalogue.ggameindex;
    if (index < 0 || index > 99) return "";
    const std::string number = TwoDigits(gs.catalogue.ggamenum(index));
    if (file.GetString("DATA" + number, "Name", "").empty())
        return "the settings file " + path + " no longer names game " + number;
    return "";
}

}  // namespace

std::string ReadOpenGame(GameState& gs, WriteAdvice* advice) {
    const int index = gs.catalogue.ggameindex;
    if (index < 0 || index > 99) return "";
    if (std::string why = OpenGameUnreadable(gs, advice); !why.empty()) return why;
    static_cast<GameSetup&>(gs.model) = GameSetup{};
    ReadGameHeader(gs.catalogue, gs.settings, index);
    // The list shows what start-up would list: a section without a name is no game, so a name
    // removed meanwhile leaves the entry as it was.
    if (!gs.settings.ggamename1.empty() && index >= gs.catalogue.ggamename.lo &&
        index <= gs.catalogue.ggamename.hi)
        gs.catalogue.ggamename(index) = gs.settings.ggamename1;
    ReadGameSettings(SettingsTargetOf(gs), index, gs.model.gcurrentcycle);
    return "";
}

void RunGame(GameState& gs, RunObserver* observer) {
    ReplayGame(gs, observer);
    if (gs.model.grunfailed == 0) ReadSettingsAfterRun(gs);
}

std::vector<DecisionBlock> LostDecisionBlocks(const GameState& gs) {
    if (!gs.settings.gdatarefusal.empty()) return {};
    const auto image = std::make_unique<DecisionTable>();
    DecisionStatus status;
    ReadDecisionFile(gs.settings, *image, status, gs.catalogue.ggamenumber);
    if (status.gdecread != DecisionFileRead::Short && status.gdecread != DecisionFileRead::Read) return {};
    return LostBlocks(gs.model, *image, gs.model.ggamebanks);
}

void KeepRunResult(GameState& gs) {
    // A copy of the whole model state (sizeof(ModelState), some 170 kB), once per run.
    gs.run = ResultOf(std::make_shared<const ModelState>(gs.model), gs);
}

RunQuartersSave RunCommand(GameState& gs, RunObserver* window, WriteAdvice* unreadAdvice) {
    ResetGameState(gs);
    gs.run = RunResult{};
    // The run simulates what the game's files say now, whoever saved them: banks in play, names,
    // economy, position, competitive mode, data folder. It runs to the quarter the period box
    // shows, with the banks in play of that quarter.
    // Nothing is run or written when the game is not in the file to read.
    WriteAdvice unread;
    if (const std::string why = ReadOpenGame(gs, &unread); !why.empty()) {
        gs.model.grunfailed = -1;
        // The command that lets this user read the file (or removes a colleague's link) goes last.
        gs.model.grunmessage = "Run Failed, " + why + (unreadAdvice ? std::string() : SaidWayOut(unread));
        if (unreadAdvice) *unreadAdvice = unread;
        return {};
    }
    // A default the read could not write back is told by its notes. The read after the run meets
    // that refusal again and, as it was met already, leaves it untold: unless the quarter's save
    // tells it, these notes stay on.
    const std::string refusedNotes =
        gs.fileNotes.gsettingswriteerror.empty() ? "" : gs.fileNotes.gsettingsnote;
    SetCurrentCycle(gs.model, gs.model.gcurrentcycle);
    HighestQuarterSaver saver(gs.settings, gs.fileNotes, gs.model.ghighcycle, window);
    ReplayGame(gs, &saver);
    // A failed run has left the game at the quarter it was given.
    if (gs.model.grunfailed != 0) return {};

    // What the reports print from now on, whatever the windows change in the model state since: the
    // state as the replay left it, with what the run read when it started (the game, its banks in
    // play and their names). It is taken before the settings are read back, so that what another
    // copy saved meanwhile (more banks, a bank renamed) goes to the working state only. It stands
    // at the quarter after the one run (the reports print the quarter before the current one), with
    // the labels and banks in play of the quarter run, and knows the highest quarter run.
    auto result = std::make_shared<ModelState>(gs.model);
    const int16_t ran = result->gcurrentcycle;
    SetCurrentCycle(*result, ran);
    result->ghighcycle = std::max(result->ghighcycle, ran);
    ++result->gcurrentcycle;
    RunResult run = ResultOf(std::move(result), gs);

    ReadSettingsAfterRun(gs);
    const RunQuartersSave saved = SaveRunQuarters(gs.settings, gs.fileNotes, gs.model.ghighcycle, ran + 1);
    // A quarter not saved tells the refusal; one saved tells none.
    if (saved.saved && !refusedNotes.empty()) gs.fileNotes.gsettingsnote = refusedNotes;
    // The game stands where the file says: at the next quarter, or where another copy moved it,
    // or, when the file could not be written, still at the quarter just run; the working state
    // moves on to it with what follows from it, which the decision form shows and the next run
    // replays to.
    run.standsAt = static_cast<int16_t>(saved.current);
    gs.run = std::move(run);
    SetCurrentCycle(gs.model, saved.current);
    return saved;
}

}  // namespace tlx
