// The main window's commands without the window: start-up, the game list, New Game, Enter
// Decisions, Run, Print Reports, Set Options, About, Exit, the Utilities messages and the period
// box. The Qt window binds its controls to MainCommands and implements MainWindowHost.
#pragma once

#include <string>
#include <vector>

#include "commands/game_state.h"
#include "decisions/decision_file_access.h"
#include "decisions/decision_state.h"
#include "gamefiles/new_game.h"
#include "gamefiles/open_game.h"
#include "platform/system_printer_profile.h"
#include "printing/page_writer.h"
#include "printing/print_job.h"
#include "printing/print_settings.h"
#include "printing/report_dialog_logic.h"
#include "state/model_state.h"

namespace tlx {

// Title of the program, shown in the main window's caption and its message boxes.
inline const std::string kProgramTitle = "Tellerix Bank Game XII";
// The status line's text before any command wrote to it: ten blanks.
inline const std::string kEmptyStatus = "          ";

// What the options dialog says when it opens for a game New Game has just made: that it is new,
// and what to set before Save and Return. firstStart: the settings file listed no game, so the
// program made this one itself at start-up. madeFolder: the program folder this start made
// (ProgramFolderMade), told first; empty when it was there.
std::string NewGameOptionsNote(const std::string& gameName, bool firstStart,
                               const std::string& madeFolder = "");
// What start-up says of the program folder it made: "the program folder <folder> did not exist
// and was made", and when TELLERIX_HOME named it, so.
std::string ProgramFolderMadeNote(const std::string& folder);

// A single-precision value in general number format: no trailing zeros (10, 10.5, 2.3).
std::string GeneralNumber(double value);
// Path of the settings file in the program folder.
std::string SettingsFilePath();

// What the report files of a run are named after: its game's name when it ran and the label of the
// quarter it ran. The run result must hold a run.
ReportFileNaming ReportFileNamingOf(const RunResult& run);

// The report dialog over the open game's run result: its set-up (Form_Load), its Reset, and its
// Print command (MenuPrintClick), which prints the run result under the printer and font the
// game's settings name and writes the printed quarter, the game's printer, print settings and
// print outcome. Without a run result there is nothing to print: the dialog has no bank, and Print
// prints nothing and says why in the print outcome.
void ReportDialogLoad(GameState& gs, ReportDialogModel& dialog);
void ReportDialogReset(GameState& gs, ReportDialogModel& dialog);
void ReportDialogPrint(GameState& gs, ReportDialogModel& dialog, PrintJobContext& ctx);
// What the Print command says when there is no run result to print.
inline const std::string kNothingToPrint = "Nothing was printed: the game has no run to report; Run it first";

// The developer switches of the command line, case counted: "kor" with "kor1".."kor5" set
// gdevflag1..5 (each true or false), "IDE" sets gdevide; without "kor" the flags are left alone.
// Returns true when "kor" was found (the developer sheet starts afresh then).
bool ReadDeveloperSwitches(DeveloperSwitches& switches, const std::string& commandLine);

// The period box: its text, a key typed into it and leaving it.
std::string PeriodBoxText(const CycleState& cycles);
// A quarter the box moves to is made current with all that follows from it (SetCurrentCycle).
// "+" and "-" step the current quarter between glowp and 5.1 and return true (the key is
// swallowed and the box rewritten); any other key returns false and goes into the box.
bool PeriodBoxKeyPress(ModelState& model, char key);
// Takes the typed label when it lies between glowp and 5.1 (a value between two labels selects the
// lower one); the box is then rewritten with PeriodBoxText. A text that is not wholly a number
// ("2,3"), or a quarter outside those limits, keeps the current quarter and returns why; a taken
// or emptied text returns "".
std::string PeriodBoxLostFocus(ModelState& model, const std::string& text);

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
    std::string status = kEmptyStatus;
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
    // The modal windows, shown with the main window hidden; each returns when it is closed.
    virtual void ShowDecisionForm(GameState& gs) = 0;
    virtual void ShowGameOptions(GameState& gs) = 0;
    // The options dialog for a game New Game has just made, saying so (NewGameOptionsNote).
    virtual void ShowNewGameOptions(GameState& gs, const std::string& note) {
        (void)note;
        ShowGameOptions(gs);
    }
    // Returns false when there is no report dialog to show. The dialog tells a print that failed
    // as it ends, naming every file that could not be written.
    virtual bool ShowReportDialog(GameState& gs) = 0;
    // The About box, not modal; it only reads the store.
    virtual void ShowAbout(const GameState& gs) = 0;
    virtual void ShowMessage(const std::string& title, const std::string& text) = 0;
    // Hourglass pointer on or off.
    virtual void SetBusy(bool busy) = 0;
    // Lets the window system handle pending events, user input excluded.
    virtual void PumpEvents() = 0;
    // The idle timer that the end of a successful run starts.
    virtual void StartIdleTimer() = 0;
    virtual void ExitProgram() = 0;
};

class MainCommands : private NewGameHost {
  public:
    // The printer profile is the program's (none: no printers); the game's printer list and
    // default printer are read from it with each game's settings.
    MainCommands(GameState& gs, MainWindowHost& host, const SystemPrinterProfile* printers = nullptr);

    const MainView& View() const { return view_; }

    // Start-up after the splash is shown: reset, settings file, period tables, game list (a first
    // game when there is none), the start-up game with its economy, header and quarter.
    void Startup();

    void NewGame();
    void EnterDecisions();
    // The button first rewrites the period box with the current quarter; the menu item does not.
    void RunButton();
    void FullCycle();
    void PrintReports();
    void SetOptions();
    void About();
    void Exit();
    // A list entry chosen by the user (list index from 0 of the list as shown). The list is read
    // again first: the game chosen is the one the entry showed, wherever it now stands.
    void ChooseGame(int listIndex);
    // The game list as the settings file holds it now, in the order start-up lists it: another
    // copy of the program may have made a game, or a game may have been removed by hand. The game
    // chosen stays chosen; when it is no longer listed no game is chosen and the status line says
    // so, and false is returned. A file that cannot be read now leaves the list as it was. The
    // window calls it whenever it is activated; the commands that use the list call it first.
    bool RefreshGames();
    // The chosen game's quarter as the settings file holds it now, when another copy of the
    // program has run or moved the game since this copy last read or wrote that quarter and this
    // copy still stands where it then was: the period box follows, and the status line says so,
    // so that what is entered next goes to the quarter the game stands at. A quarter the teacher
    // chose here (typed into the box, or the one the decision form showed last) stays. Returns
    // true when the quarter followed. The window calls it whenever it is activated, and Enter
    // Decisions before it opens the form.
    bool FollowFileQuarter();
    // The five Utilities items: "Archive", "Backup", "Import", "Export", "Remove".
    void Utility(const std::string& item);
    void PeriodKey(char key, bool* swallowed);
    // Returns false when the typed label was refused (the status line says why).
    bool PeriodLeave(const std::string& text);

    // A game is selected: the commands that act on a game may run.
    bool HasGame() const;
    bool Running() const { return running_; }
    bool GameCommandsEnabled() const { return HasGame() && !running_; }
    // There is a run result (GameState::run), and the game and the quarter after the one run are
    // those of the run. Options saved since leave it on: the print is the run's and says so.
    bool PrintEnabled() const;
    // Why Print Reports is off while a game is shown ("Print Reports waits for a run: ..."): no
    // run since the program started, or a failed one, a run of another game, or a quarter moved
    // away from the one after the run's; "" when it is on, or when no game is shown or a run is
    // going on.
    std::string PrintOffReason() const;

  private:
    void AppendAndSelectGame(const std::string& name, int position) override;
    void ShowGameOptions() override;
    void SelectGame(int listIndex);
    // Reads the game list from the settings file into the catalogue and the view, keeping
    // ggameindex on the game numbered keep (0 when it is not listed). False when the file cannot
    // be read: nothing changes then.
    bool ReadGameList(int keep);
    // What the status line says of game number, listed as name, that the file no longer lists.
    std::string GameGoneText(int number, const std::string& name) const;
    // The notes of the chosen game's settings (FileNotes::gsettingsnote) as choosing the game
    // would give them from the file as it is now, without changing the game in use; the notes
    // held already when the file cannot be read.
    std::string SettingsNotesNow() const;
    // The window once no game is chosen: no header, and no reason Print Reports is off.
    void ShowNoGame();
    // A start-up that opens no game: the line says why, and nothing is read or written for a game.
    void OpenNoGame(const std::string& why);
    // CreateNewGame with the notes of this attempt alone, and why it made no game when it made none.
    bool MakeNewGame();
    std::string NoNewGameReason() const;
    void ShowHeader();
    // The header and the game's entry in the list, as the game's files were last read.
    void ShowOpenGame();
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
    // options, which no report shows, are not among them.
    std::string OptionsChangedSinceRun() const;
    // The text with the settings or decision-file warnings after it, when there are any.
    static std::string WithNote(const std::string& text, const std::string& note);

    GameState& gs_;
    MainWindowHost& host_;
    const SystemPrinterProfile* printers_;
    MainView view_;
    bool running_ = false;
    // Who asked for the game New Game is making: the first start (no game listed) or the teacher.
    enum class NewGameBy { None, FirstStart, Teacher } newGameBy_ = NewGameBy::None;
    // The program folder this start made, while start-up runs (the first game's dialog tells it).
    std::string madeFolder_;
    std::string reasonShown_;  // the reason Print Reports is off that the status line gives, if any
    // The decision form left the quarter here since this copy last read or saved the game's
    // quarter: another copy's run does not move it (FollowFileQuarter).
    bool quarterFromForm_ = false;
};

}  // namespace tlx
