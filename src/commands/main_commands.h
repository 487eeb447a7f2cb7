// The main window's commands without the window. MainCommands holds them, one file a command
// group: start-up, the game list, New Game and Set Options (main_commands_startup.cpp); Enter
// Decisions and Run (main_commands_run.cpp); Print Reports and why it is off
// (main_commands_print.cpp); the period box (main_commands_period_box.cpp); About, Exit and the
// Utilities messages here (main_commands.cpp). The Qt window binds its controls to MainCommands
// and implements MainWindowHost.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "commands/game_state.h"
#include "commands/main_commands_period_box.h"
#include "commands/main_commands_print.h"
#include "commands/main_commands_startup.h"
#include "commands/stale_prints_worker.h"
#include "commands/status_line.h"
#include "gamefiles/new_game.h"
#include "platform/system_printer_profile.h"

namespace tlx {

class ProfileSnapshot;
struct ReportFileState;

// Title of the program, shown in the main window's caption and its message boxes.
inline const std::string kProgramTitle = "Tellerix Bank Game XII";

// A single-precision value in general number format: no trailing zeros (10, 10.5, 2.3).
std::string GeneralNumber(double value);
// Path of the settings file in the program folder.
std::string SettingsFilePath();

// What the status line says of a game standing at current that has been run further, as a Run of
// an earlier quarter (a reprint) leaves it: how far it was run (high, the file's HighCycle) and how
// to go on, since a plain Run now replays the quarter it stands at ("the game has been run to 3.1:
// type 3.2 in the period box to go on"). "" when it stands after every quarter run. Where decisions
// of the quarters from current to high were lost in a cut of the decision file (lost, of a game of
// gamebanks banks), it names the last quarter that can run and the quarters lost after it: "the game
// has been run to 3.4, but the decisions of 3.2 to 3.4 were lost when the decision file was cut short:
// 3.1 is the last quarter that can run until they are typed again ...".
std::string RunFurtherNote(const CycleState& cycles, int current, int high,
                           const std::vector<DecisionBlock>& lost = {}, int gamebanks = 1);

// The developer switches of the command line, case counted: "kor" with "kor1".."kor5" set
// gdevflag1..5 (each true or false), "IDE" sets gdevide; without "kor" the flags are left alone.
// Returns true when "kor" was found (the developer sheet starts afresh then).
bool ReadDeveloperSwitches(DeveloperSwitches& switches, const std::string& commandLine);

// The About box's text, line by line: the title under 19 blank lines, and the diagnostic block
// (program, data folder, decision file, error fields, printer, current quarter) that a click on
// its icon prints instead.
std::vector<std::string> AboutTitleLines();
// The diagnostic block reads the data folder, the decision file and what its reader found wrong,
// the print error code and the current quarter. The printer line names the default printer of the program's
// printer profile (none: empty).
std::vector<std::string> AboutDiagnosticLines(const GameState& gs, const SystemPrinterProfile* printers);

// What the main window shows, as plain data.
struct MainView {
    // The status line as said from its messages: status is its whole text, and command the command
    // it ends with, alone ("" for none), which the window marks, whatever words the text holds.
    std::string status = kEmptyStatus;
    std::string command;
    std::string period;
    std::string prof, asst, course, sect;
    std::vector<std::string> games;  // list index i is list position i + 1
    int selected = -1;               // list index of the selected entry, -1 when none
};

// What the commands need of the windows; the main window implements it, tests use a fake.
class MainWindowHost {
  public:
    virtual ~MainWindowHost() = default;
    // Shows MainView now (a status text before a long command).
    virtual void Refresh() = 0;
    // The pages shown in the main window's page's place: each returns as soon as its page shows,
    // and the command goes on in closed, which runs as the page closes, in the handler of what
    // closed it (its button, a key), so that the keys typed after that act on what comes next.
    virtual void ShowDecisionForm(GameState& gs, std::function<void()> closed) = 0;
    virtual void ShowGameOptions(GameState& gs, std::function<void()> closed) = 0;
    // The options dialog for a game New Game has just made, saying so (NewGameOptionsNote).
    virtual void ShowNewGameOptions(GameState& gs, const std::string& note, std::function<void()> closed) {
        (void)note;
        ShowGameOptions(gs, std::move(closed));
    }
    // Returns false when there is no report dialog to show (closed is not run then). The dialog
    // tells a print that failed as it ends, naming every file that could not be written.
    virtual bool ShowReportDialog(GameState& gs, std::function<void()> closed) = 0;
    // The About box, not modal; it only reads the store.
    virtual void ShowAbout(const GameState& gs) = 0;
    // A notice; closed (when given) runs once it is acknowledged.
    virtual void ShowMessage(const std::string& title, const std::string& text,
                             std::function<void()> closed) = 0;
    // Hourglass pointer on or off.
    virtual void SetBusy(bool busy) = 0;
    // Lets the window system handle pending events, user input excluded.
    virtual void PumpEvents() = 0;
    // The idle timer that the end of a successful run starts.
    virtual void StartIdleTimer() = 0;
    virtual void ExitProgram() = 0;
    // Whether the window runs what PostToWindow hands it on its own thread, when it is free. One
    // that does has the check of printed reports worked out beside it, and its note added to the
    // status line when ready; one that does not (a host without an event loop) has it worked out
    // in the command that asks for it.
    virtual bool PostsToWindow() const { return false; }
    // Called from another thread: task is to run on the window's thread as soon as it is free.
    virtual void PostToWindow(std::function<void()> task) { (void)task; }
};

class MainCommands : private NewGameHost {
  public:
    // The printer profile is the program's (none: no printers); the game's printer list and
    // default printer are read from it with each game's settings.
    MainCommands(GameState& gs, MainWindowHost& host, const SystemPrinterProfile* printers = nullptr);

    // What the window shows. What a save found of a save that was cut off before it (what it held
    // kept aside as "<name>.cut-off", or a copy it could not finish) goes on the status line here,
    // whichever command saved and whichever file it wrote, once: the saves hand them up in the
    // game's parts (finishNotes), and reading the view takes them, so it is not const.
    const MainView& View();
    // The list index of the game chosen (-1 when none), without taking the notes View tells.
    int Selected() const { return view_.selected; }

    // A game is selected: the commands that act on a game may run.
    bool HasGame() const;
    bool Running() const { return running_; }
    bool GameCommandsEnabled() const { return HasGame() && !running_; }

    // Start-up and the game list (main_commands_startup.cpp).
    // Start-up after the splash is shown: reset, settings file, period tables, game list (a first
    // game when there is none), the start-up game with its economy, header and quarter.
    void Startup();
    void NewGame();
    void SetOptions();
    // A list entry chosen by the user (list index from 0 of the list as shown). The list is read
    // again first: the game chosen is the one the entry showed, wherever it now stands.
    void ChooseGame(int listIndex);
    // The game list as the settings file holds it now, in the order start-up lists it: another
    // copy of the program may have made a game, or a game may have been removed by hand. The game
    // chosen stays chosen; when it is no longer listed no game is chosen and the status line says
    // so, and false is returned. A file that cannot be read now leaves the list as it was. The
    // window calls it whenever it is activated: the standing notes of the status line are worked
    // out again from the files then (RenewStandingNotes).
    bool RefreshGames();
    // The commands the status line gives, weighed again against the files and processes as they
    // are now (StatusLine::WeighAgain): the window activated and every command end with it, so that
    // no command is shown whose cause is gone.
    void WeighLineAgain() { line_.WeighAgain(); }

    // Enter Decisions and Run (main_commands_run.cpp).
    void EnterDecisions();
    // The button first rewrites the period box with the current quarter; the menu item does not.
    void RunButton();
    void FullCycle();

    // Print Reports (main_commands_print.cpp).
    void PrintReports();
    // There is a run result (GameState::run), and the game and the quarter after the one run are
    // those of the run. Options saved since leave it on: the print is the run's and says so.
    bool PrintEnabled() const;
    // Why Print Reports is off while a game is shown ("Print Reports waits for a run: ..."): no
    // run since the program started, or a failed one, a run of another game, or a quarter moved
    // away from the one after the run's; "" when it is on, or when no game is shown or a run is
    // going on.
    std::string PrintOffReason() const;

    // The period box (main_commands_period_box.cpp).
    // "+" and "-" step the quarter the box shows: typed, the text typed there, taken first.
    void PeriodKey(char key, bool* swallowed, const std::optional<std::string>& typed = std::nullopt);
    // Returns false when the typed label was refused (the status line says why).
    bool PeriodLeave(const std::string& text);
    // The chosen game's quarter as the settings file holds it now, when another copy of the
    // program has run or moved the game since this copy last read or wrote that quarter and this
    // copy still stands where it then was: the period box follows, and the status line says so,
    // so that what is entered next goes to the quarter the game stands at. A quarter the teacher
    // chose here (typed into the box, or the one the decision form showed last) stays. Returns
    // true when the quarter followed. The window calls it whenever it is activated, and Enter
    // Decisions before it opens the form.
    bool FollowFileQuarter();

    // Waits until the check of printed reports asked for last has been worked out and its note
    // handed to the window (a window with an event loop shows it once it runs what was posted).
    void AwaitStalePrints() { stalePrints_.Await(); }

    void About();
    void Exit();
    // The five Utilities items: "Archive", "Backup", "Import", "Export", "Remove".
    void Utility(const std::string& item);

  private:
    // Start-up and the game list.
    void AppendAndSelectGame(const std::string& name, int position) override;
    // Opens the options of the game New Game has made; afterNewGameOptions_ goes on once they close.
    void ShowGameOptions() override;
    // The options have closed: the header, the list and the line show what they left.
    void OptionsClosed();
    // Start-up once the game list holds a game (the first one's options closed, if one was made),
    // from the settings file as read.
    void StartupWithGames(const ProfileSnapshot& file, std::vector<LineMessage> notes);
    void SelectGame(int listIndex);
    // RefreshGames, for a command that uses the list and makes its own line (renew false), or for
    // the window activated (renew true).
    bool RereadGames(bool renew);
    // Reads the game list from the settings file into the catalogue and the view, keeping
    // ggameindex on the game numbered keep (0 when it is not listed). False when the file cannot
    // be read: nothing changes then.
    bool ReadGameList(int keep);
    // What the status line says of game number, listed as name, that the file no longer lists.
    std::string GameGoneText(int number, const std::string& name) const;
    // The notes of the chosen game's settings (FileNotes::gsettingsnote) as choosing the game
    // would give them from the file as it is now, without changing the game in use; the notes
    // held already when the file cannot be read. A write of a default refused meanwhile puts what
    // its refusal says to do in *refused.
    std::string SettingsNotesNow(WriteAdvice* refused) const;
    // The chosen game as choosing it would read it from the settings file now, into a state of its
    // own, at the quarter this copy shows; none when the file cannot be read.
    std::unique_ptr<GameState> GameNow() const;
    // The window once no game is chosen: no header, and no reason Print Reports is off.
    void ShowNoGame();
    // A start-up that opens no game: the line says why, and nothing is read or written for a game.
    void OpenNoGame(const std::vector<LineMessage>& why);
    // CreateNewGame with the notes of this attempt alone, and why it made no game when it made none.
    bool MakeNewGame();
    std::string NoNewGameReason() const;

    // Enter Decisions once the form has closed.
    void DecisionsEntered(const std::string& followedTo, const std::string& unread,
                          const WriteAdvice& unreadAdvice);

    // Print Reports, once the report dialog has closed: the line tells what the print did.
    // dataFolder: the game's data folder as the settings file names it now, when it is not used
    // (GameSettings::gdatarefusal), told with the command that takes its line out.
    void ReportsClosed(const std::string& label, const std::string& rerun, const std::string& changed,
                       const std::string& options, const std::vector<ReportFileState>& before,
                       const GameSettings& dataFolder, int runsBefore);
    // After the quarter, the game or its options changed: the status line says why Print Reports
    // is off, or loses a reason it gave that is no longer true. Alone, the reason takes the whole
    // line; otherwise it follows what the line says.
    void ShowPrintOffReason(bool alone = true);
    // The banks and quarters whose decisions in the game's file now differ from those the last
    // successful run replayed ("Bank 1 in 2.3, Bank 2 in 2.3"); "" when none do or the file
    // cannot be read.
    std::string DecisionsChangedSinceRun() const;
    // The game's options in the settings file that now differ from those the last successful run
    // used, as a Run would read them ("the banks in play, Bank 2's name, the game's name, the
    // economy, the starting position, competitive mode"); "" when none do. The players and print
    // options, which no report shows, are not among them. now, when given, learns the settings as
    // read for it.
    std::string OptionsChangedSinceRun(GameSettings* now = nullptr) const;

    // Shared by the groups.
    void ShowHeader();
    // The header and the game's entry in the list, as the game's files were last read.
    void ShowOpenGame();
    // What leads the advice of a command's line: the one command that lets this user write the
    // files whose owner, group or mode refused this command's writes (the settings file's, the
    // decision file's) and those of more, which goes last on the line, joined with the commands of
    // the line's other messages.
    WriteAdvice WriteCommandAdvice(const WriteAdvice& more = {}, bool decisions = true) const;
    // A command's line begins: nothing on it but the command of its refused writes (and more's);
    // without decisions, the decision file's, which goes with DecisionStatusNote.
    void NewLine(const WriteAdvice& more = {}, bool decisions = true);
    // What the last read or save of the decision file said, with its command: a note of the data
    // folder's refusal where that kept the file out, which leaves the line with its cause.
    LineMessage DecisionStatusNote() const;
    // The standing notes of the chosen game worked out from its files as they are now: the settings
    // file's damage and the game's settings notes, its decision file and data folder, the reason
    // Print Reports is off and the stale prints. A note whose cause is gone leaves the line with
    // its command; one newly found comes.
    void RenewStandingNotes();
    // What the settings file read as file says of itself: a game past the list's room, text the
    // program cannot read, a game section without a name.
    std::vector<LineMessage> SettingsFileNotes(const ProfileSnapshot& file) const;

    // Which printed quarters no longer show what a Run gives: asked for once the command's line is
    // shown, and its note added to the line when it is ready (at once where the host has no thread
    // to post to). A command that changes what the line is about forgets a check still on its way.
    void CheckStalePrints();
    void ForgetStalePrints() { stalePrints_.Forget(); }
    // Adds the check's note to the line, before the reason Print Reports is off and the command
    // line that end it, when the game it was asked for is still the one shown; what takes away the
    // entries the note names (advice) is joined into that command line. Returns whether the line
    // may have changed.
    bool ShowStalePrints(int game, const std::string& note, const WriteAdvice& advice);

    // Shows the status line before a long command goes on. The notes of what its saves find wait
    // for the line the command ends with, which would otherwise write over them.
    void RefreshNow();
    bool refreshing_ = false;

    GameState& gs_;
    MainWindowHost& host_;
    const SystemPrinterProfile* printers_;
    MainView view_;
    // The status line: the messages of the last command and the standing notes, said into view_.
    StatusLine line_{&view_.status, &view_.command};
    bool running_ = false;
    // The start opened no game because the settings file could not be read, or held no game the
    // program could read: once it can be read, the next refresh (the window activated again) starts
    // again, and the game opens, or the start says what holds now.
    bool unreadAtStart_ = false;
    // Whether the status line shows the refusal of the game's data folder or of its unreadable
    // decision file, which the window activated again looks at afresh.
    bool GameFileRefusalShown() const;
    // What the shown game's files hold that the teacher must know wherever the line is made anew
    // (at the start, on choosing the game, after the options): a quarter left before the highest
    // run, a missing, cut or unreadable decision file, a refused data folder; each with its command.
    static std::vector<LineMessage> GameFilesNotes(const GameState& gs);
    // Who asked for the game New Game is making: the first start (no game listed) or the teacher.
    enum class NewGameBy { None, FirstStart, Teacher } newGameBy_ = NewGameBy::None;
    // What goes on once the options of the game New Game made have closed.
    std::function<void()> afterNewGameOptions_;
    // The program folder this start made, while start-up runs (the first game's dialog tells it).
    std::string madeFolder_;
    // The status line's text of the last label typed into the period box (why it was refused, or
    // which quarter it took), until the next one goes.
    void PeriodSaid(const std::string& said);
    // What the last Run's line said of the quarters the game had been run to beyond the one it left
    // it at (RunFurtherNote), which the print of that run says again; "" when it said nothing.
    std::string runFurtherSaid_;
    // The decision form left the quarter here since this copy last read or saved the game's
    // quarter: another copy's run does not move it (FollowFileQuarter).
    bool quarterFromForm_ = false;
    // Last, so that its thread has stopped before anything it posts to goes.
    StalePrintsWorker stalePrints_;
};

}  // namespace tlx
