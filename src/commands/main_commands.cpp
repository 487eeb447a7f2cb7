// The main window's command logic: every status text, button rule and settings write of the
// commands, with the windows reached only through MainWindowHost.
#include "commands/main_commands.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "commands/game_state.h"
#include "commands/printer_ops.h"
#include "commands/run_game.h"
#include "decisions/decision_file_access.h"
#include "decisions/decision_validation.h"
#include "gamefiles/decision_file.h"
#include "gamefiles/game_catalogue.h"
#include "gamefiles/game_settings.h"
#include "gamefiles/history_presets.h"
#include "gamefiles/options_settings.h"
#include "gamefiles/settings_text.h"
#include "platform/developer_sheet.h"
#include "platform/profile_file.h"
#include "platform/program_info.h"
#include "platform/text_trim.h"
#include "printing/pdf_naming.h"
#include "simulation/cycle_runner.h"
#include "state/economy.h"
#include "state/game_limits.h"
#include "state/numeric.h"
#include "state/period_tables.h"
#include "state/scoped_flag.h"

namespace tlx {

namespace {

constexpr float kHighestPeriod = 5.1f;  // the label of kHighestStoredCycle, after the run of 4.4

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

// The report files a print run of the shown quarter may write, as they stood: the PDF files of
// the banks and the instructor pages, and the banks' comma-separated files.
struct ReportFileState {
    std::string path;
    bool pdf = false;
    bool exists = false;
    std::filesystem::file_time_type written{};
    std::uintmax_t size = 0;
};

std::vector<ReportFileState> ReportFiles(const RunResult& run) {
    const ReportFileNaming naming = ReportFileNamingOf(run);
    std::vector<ReportFileState> files;
    for (int b = 1; b <= kMaxBanks; ++b) {
        files.push_back({BankPdfFileName(naming, b), true});
        files.push_back({BankCsvFileName(naming, b), false});
    }
    for (int group = 1; group <= 2; ++group) files.push_back({InstructorPdfFileName(naming, group), true});
    for (ReportFileState& f : files) {
        std::error_code ec;
        f.exists = std::filesystem::is_regular_file(f.path, ec);
        if (!f.exists) continue;
        f.written = std::filesystem::last_write_time(f.path, ec);
        f.size = std::filesystem::file_size(f.path, ec);
    }
    return files;
}

// Where the files that the report dialog wrote went ("the PDF and CSV files are in <folder>"), so
// that the teacher can find them; empty when it wrote none.
std::string WrittenReportFilesNote(const RunResult& run, const std::vector<ReportFileState>& before) {
    const std::vector<ReportFileState> after = ReportFiles(run);
    bool pdf = false, csv = false;
    std::string folder;
    for (size_t i = 0; i < after.size() && i < before.size(); ++i) {
        const ReportFileState &a = after[i], &b = before[i];
        if (!a.exists || (b.exists && a.written == b.written && a.size == b.size)) continue;
        (a.pdf ? pdf : csv) = true;
        if (folder.empty()) folder = std::filesystem::path(a.path).parent_path().string();
    }
    if (!pdf && !csv) return "";
    const std::string kinds = pdf && csv ? "PDF and CSV files" : pdf ? "PDF files" : "CSV files";
    return "the " + kinds + " are in " + folder;
}

}  // namespace

ReportFileNaming ReportFileNamingOf(const RunResult& run) {
    return ReportFileNaming{run.gameName, run.model->gcyclelabel(run.cycle)};
}

void ReportDialogLoad(GameState& gs, ReportDialogModel& dialog) {
    if (!gs.run.Holds()) {
        dialog = ReportDialogModel{};
        CountSelectedPages(dialog);
        return;
    }
    ReportsFormLoad(ReportDialogInput{*gs.run.model, gs.run.cycle, gs.print}, gs.reportsReload, dialog);
}

void ReportDialogReset(GameState& gs, ReportDialogModel& dialog) {
    if (!gs.run.Holds()) return;
    MenuResetClick(ReportDialogInput{*gs.run.model, gs.run.cycle, gs.print}, gs.reportsReload, dialog);
}

void ReportDialogPrint(GameState& gs, ReportDialogModel& dialog, PrintJobContext& ctx) {
    if (!gs.run.Holds()) {
        gs.printOutcome = PrintOutcome{};
        gs.printOutcome.gprintfailed = -1;
        gs.printOutcome.gprintproblem = kNothingToPrint;
        return;
    }
    // A settings file that cannot take the default printer's name still prints with it; why it
    // was not named is kept for the status line.
    ReportPrinterChoice choice = ReadPrintChoice(gs.settings);
    if (choice.printer.empty())
        choice.printer = NameDefaultPrinter(gs.settings, gs.fileNotes, gs.printer.gdefaultprinter);
    const PrintRunInput input{*gs.run.model, gs.run.cycle, choice, gs.run.gameName};
    MenuPrintClick(input, PrintRunWrites{gs.printer, gs.printOutcome}, dialog, ctx);
}

std::string ProgramFolderMadeNote(const std::string& folder) {
    const char* named = std::getenv(kProgramHomeVariable);
    return "the program folder " + folder + " did not exist and was made" +
           (named && *named ? std::string(", as ") + kProgramHomeVariable + " names it" : std::string());
}

std::string NewGameOptionsNote(const std::string& gameName, bool firstStart, const std::string& madeFolder) {
    std::string folder;
    if (!madeFolder.empty()) {
        folder = ProgramFolderMadeNote(madeFolder) + ". ";
        folder[0] = 'T';
    }
    const std::string made =
        firstStart ? "The settings file lists no game yet, so a new game, " + gameName + ", was made."
                   : "A new game, " + gameName + ", was made.";
    return folder + made +
           " Set its name (Course Identification), its banks and their players (Bank Names) and its "
           "options, then Save and Return.";
}

std::string GeneralNumber(double value) {
    // As printf's "%.7g" writes it in the C locale, whatever locale the C library was left in: the
    // options write this text into the settings file.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 7);
    return std::string(buf, res.ptr);
}

std::string SettingsFilePath() {
    const std::string folder = ProgramFolder();
    if (!folder.empty() && folder.back() == '/') return folder + kSettingsFileName;
    return folder + "/" + kSettingsFileName;
}

bool ReadDeveloperSwitches(DeveloperSwitches& switches, const std::string& commandLine) {
    switches.gdevide = commandLine.find("IDE") != std::string::npos ? -1 : 0;
    if (commandLine.find("kor") == std::string::npos) return false;
    int16_t* flags[] = {&switches.gdevflag1, &switches.gdevflag2, &switches.gdevflag3, &switches.gdevflag4,
                        &switches.gdevflag5};
    for (int k = 1; k <= 5; ++k)
        *flags[k - 1] = commandLine.find("kor" + std::to_string(k)) != std::string::npos ? -1 : 0;
    return true;
}

std::string PeriodBoxText(const CycleState& cycles) {
    return CycleLabelText(cycles, cycles.gcurrentcycle);
}

bool PeriodBoxKeyPress(ModelState& model, char key) {
    const int c = model.gcurrentcycle;
    if (key == '+') {
        if (c < kLastTableCycle && model.gcyclelabel(c).f() < kHighestPeriod) SetCurrentCycle(model, c + 1);
        return true;
    }
    if (key == '-') {
        if (c > kFirstCycle && model.gcyclelabel(c).f() > model.glowp.f()) SetCurrentCycle(model, c - 1);
        return true;
    }
    return false;
}

std::string PeriodBoxLostFocus(ModelState& model, const std::string& text) {
    const CycleState& cycles = model;
    // Only a text that is wholly a number names a quarter: "2,3" is not 2 (which would pick 1.4).
    std::string hint;
    const std::optional<double> typed = ReadTypedNumber(text, &hint);
    const std::string kept = "; the quarter stays " + CycleLabelText(cycles, cycles.gcurrentcycle);
    if (!typed) {
        if (TrimBlanksAndTabs(text).empty()) return "";
        return "\"" + text + "\" is not a quarter" + (hint.empty() ? "" : " (" + hint + ")") + kept;
    }
    // A value beyond single precision is no quarter (and must not be narrowed).
    if (!std::isfinite(*typed) || std::fabs(*typed) > 1e30) return "\"" + text + "\" is not a quarter" + kept;
    const float v = static_cast<float>(*typed);
    if (v > kHighestPeriod || v < cycles.glowp.f())
        return "Quarter " + std::string(TrimBlanksAndTabs(text)) + " lies outside " +
               QuarterLabelText(cycles.glowp.f()) + " to " + QuarterLabelText(kHighestPeriod) + kept;
    for (int i = 2; i <= kLastTableCycle - 1; ++i) {
        if (cycles.gcyclelabel(i - 1).f() < v && v < cycles.gcyclelabel(i + 1).f()) {
            SetCurrentCycle(model, i);
            return "";
        }
    }
    return "";
}

std::vector<std::string> AboutTitleLines() {
    std::vector<std::string> lines(19, " ");
    lines.push_back(std::string(70, ' ') + "The Tellerix Bank Game XII ");
    return lines;
}

std::vector<std::string> AboutDiagnosticLines(const GameState& gs, const SystemPrinterProfile* printers) {
    const std::string indent(70, ' ');
    std::vector<std::string> lines(19, " ");
    lines.push_back(indent + ProgramFolder() + " " + ProgramFileName() + " Version " + ProgramVersion());
    lines.push_back(indent + "Data Directory='" + gs.settings.gdatadir + "'");
    lines.push_back(indent + "Decision='" + gs.decisions.gdecfile + "'");
    lines.push_back(indent + "Decision Error='" + gs.decisionStatus.gdecstatus + "'" + " Print Error='" +
                    std::to_string(gs.printOutcome.gprinterror) + "'");
    lines.push_back(indent + "Printer='" + GetSystemDefaultPrinter(printers) + "'");
    lines.push_back(indent + "Path='" + ProgramFolder() + "'" + " Current Quarter='" +
                    GeneralNumber(gs.model.gcyclelabel(gs.model.gcurrentcycle)) + "'");
    // Where the files are: the games' settings, and the reports (PDF and CSV) in the program folder.
    lines.push_back(indent + "Settings File='" + SettingsFilePath() + "'");
    lines.push_back(indent + "Reports (PDF, CSV)='" + ProgramFolder() + "'");
    return lines;
}

MainCommands::MainCommands(GameState& gs, MainWindowHost& host, const SystemPrinterProfile* printers)
    : gs_(gs), host_(host), printers_(printers) {}

std::string MainCommands::WithNote(const std::string& text, const std::string& note) {
    if (note.empty()) return text;
    if (text.empty() || text == kEmptyStatus) {
        // A note standing alone starts the line with a capital.
        std::string alone = note;
        if (alone[0] >= 'a' && alone[0] <= 'z') alone[0] = static_cast<char>(alone[0] - 'a' + 'A');
        return alone;
    }
    return text + "; " + note;
}

bool MainCommands::HasGame() const {
    return gs_.catalogue.ggameindex >= 1 && gs_.catalogue.ggameindex <= gs_.catalogue.ggamecount;
}

bool MainCommands::PrintEnabled() const {
    // The reports print the run's banks, names and figures: options saved since (here or by another
    // copy) leave them as they are, and the print says so (OptionsChangedSinceRun).
    const RunResult& run = gs_.run;
    // At the quarter after the run, or where the run left the game when the settings file kept
    // another quarter (another copy's, or the quarter run when it could not be written).
    return run.Holds() && !running_ && HasGame() && gs_.catalogue.ggamenumber == run.game &&
           (gs_.model.gcurrentcycle == run.cycle + 1 || gs_.model.gcurrentcycle == run.standsAt);
}

std::string MainCommands::PrintOffReason() const {
    // Every reason PrintEnabled() gives for a game shown, so that the button is never off unsaid.
    const RunResult& run = gs_.run;
    if (running_ || !HasGame() || PrintEnabled()) return "";
    // A game past the last quarter that can be run, or before the first, is not run as it stands:
    // the box must move first.
    const float at = gs_.model.gcyclelabel(gs_.model.gcurrentcycle).f();
    const std::string next =
        at > LastDecidedLabel(gs_.model).f()
            ? "Quarter " + QuarterLabelText(LastDecidedLabel(gs_.model)) +
                  " is the last that can be run, so the period box must go back to it first"
        : gs_.model.gcurrentcycle < 1
            ? "Quarter " + QuarterLabelText(FirstRunLabel(gs_.model)) +
                  " is the first that can be run, so the period box must go forward first"
            : "the next Run replays to Quarter " + CycleLabelText(gs_.model, gs_.model.gcurrentcycle);
    // The reports print a run of this sitting: a game run before the program started has none.
    if (!run.Holds())
        return "Print Reports waits for a run: " + next +
               (gs_.model.grunfailed != 0 ? ", the last run failed"
                                          : ", no run was made since the program started");
    if (gs_.catalogue.ggamenumber != run.game)
        return "Print Reports waits for a run: " + next + ", the last run was of " + run.gameName;
    return "Print Reports waits for a run: " + next + ", the last run ended with " +
           CycleLabelText(gs_.model, run.cycle);
}

void MainCommands::ShowOpenGame() {
    ShowHeader();
    if (HasGame())
        view_.games[gs_.catalogue.ggameindex - 1] = gs_.catalogue.ggamename(gs_.catalogue.ggameindex);
}

void MainCommands::ShowHeader() {
    view_.prof = gs_.settings.ginstructor;
    view_.asst = gs_.settings.gassistant;
    view_.course = gs_.settings.gcourse;
    view_.sect = gs_.settings.gsectionname;
}

void MainCommands::Startup() {
    ResetGameState(gs_);
    gs_.reportsReload.greportsreload = -1;
    gs_.settings.ginifile = SettingsFilePath();
    InitPeriodTables(gs_.model);
    gs_.fileNotes.gsettingsnote.clear();
    view_.games.clear();
    view_.selected = -1;
    gs_.catalogue.ggameindex = 0;
    gs_.run = RunResult{};
    // A folder this start made is told first, whatever follows: a mistyped TELLERIX_HOME makes a
    // new, empty folder, and its fresh game must not look like the class's games lost.
    madeFolder_ = ProgramFolderMade() ? ProgramFolder() : "";
    SetProgramFolderMade(false);
    const std::string folderNote = madeFolder_.empty() ? "" : ProgramFolderMadeNote(madeFolder_);

    // One read of the settings file for the whole start-up: the game list, the file's check and
    // the chosen game's header and settings take their keys from it (a large file read for each
    // took seconds).
    ProfileSnapshot file(gs_.settings.ginifile);
    // A settings file that is there but cannot be read (a link to a share that is not mounted)
    // holds the games all the same: no first game is made in its place and nothing is written.
    if (const std::string why = file.Read() ? "" : UnreadableReason(gs_.settings.ginifile); !why.empty()) {
        OpenNoGame((why.rfind(gs_.settings.ginifile, 0) == 0
                        ? why
                        : "The settings file " + gs_.settings.ginifile + " cannot be read (" + why + ")") +
                   "; no game is opened");
        return;
    }

    ScanGames(gs_.catalogue, file, gs_.print, gs_.fileNotes);
    // A file with no section the program knows (an unclosed "[DATA01", garbage) is not taken for
    // an empty one: it is said, and no game is added to it or read from it. A file that lists
    // games but also holds text it cannot read (a second game's header cut off) says so too, so
    // that no game leaves the list without a word; nothing is written into either.
    const std::string fileNote = SettingsFileNote(file, gs_.catalogue.ggamecount);
    if (gs_.catalogue.ggamecount < 1 && !fileNote.empty()) {
        OpenNoGame(fileNote + "; no game is opened");
        return;
    }
    std::string note = WithNote(WithNote(folderNote, gs_.fileNotes.gsettingsnote), fileNote);
    host_.PumpEvents();
    const int count = gs_.catalogue.ggamecount;
    for (int p = 1; p <= count; ++p) view_.games.push_back(GetGameName(gs_.catalogue, p));

    // No game: a first one is made, and its options dialog opens at once. When none could be made
    // there is no game to read or to write defaults for: the line says why, once.
    if (gs_.catalogue.ggamecount < 1) {
        newGameBy_ = NewGameBy::FirstStart;
        const bool made = MakeNewGame();
        newGameBy_ = NewGameBy::None;
        if (!made) {
            OpenNoGame(WithNote(note, NoNewGameReason()));
            madeFolder_.clear();
            return;
        }
        file.Reread();  // it holds the new game now
    }

    // The game that "Pattern" names, or else the first listed game (never an unlisted game 00); a
    // pattern that names none is told with the game opened in its place.
    std::string patternNote;
    const int chosen = StartupGamePosition(gs_.catalogue, gs_.print.gpattern, &patternNote);
    note = WithNote(note, patternNote);
    gs_.catalogue.ggameindex = static_cast<int16_t>(chosen);
    view_.selected = chosen - 1;

    ReadGameHeader(gs_.catalogue, gs_.settings, gs_.catalogue.ggameindex, file);
    ReadGameSettings(SettingsTargetOf(gs_), gs_.catalogue.ggameindex, file);
    ReadSystemPrinters(gs_.settings, gs_.printer, printers_);
    note = WithNote(note, gs_.fileNotes.gsettingsnote);
    LoadEconomy(gs_.model, gs_.model.geconomy);
    ShowHeader();
    view_.period = PeriodBoxText(gs_.model);
    // The temporary files of saves that were killed part-way, now that the data folder is known.
    RemoveLeftOverSaves(gs_.settings);
    reasonShown_ = PrintOffReason();
    view_.status = WithNote(WithNote(kEmptyStatus, note), reasonShown_);
    madeFolder_.clear();
}

void MainCommands::AppendAndSelectGame(const std::string& name, int position) {
    if (static_cast<int>(view_.games.size()) < position) view_.games.resize(position);
    view_.games[position - 1] = name;
    SelectGame(position - 1);
}

void MainCommands::ShowGameOptions() {
    if (!HasGame()) return;
    // A game just made has only the new-game values: its dialog says what to set.
    if (newGameBy_ != NewGameBy::None)
        host_.ShowNewGameOptions(gs_,
                                 NewGameOptionsNote(gs_.catalogue.ggamename(gs_.catalogue.ggameindex),
                                                    newGameBy_ == NewGameBy::FirstStart,
                                                    newGameBy_ == NewGameBy::FirstStart ? madeFolder_ : ""));
    else
        host_.ShowGameOptions(gs_);
    // The dialog reads the game's settings afresh and may have saved new ones: the header, the
    // game's name and its quarter are shown as they now stand.
    ShowHeader();
    if (HasGame())
        view_.games[gs_.catalogue.ggameindex - 1] = gs_.catalogue.ggamename(gs_.catalogue.ggameindex);
    view_.period = PeriodBoxText(gs_.model);
    // The line gives the notes of the settings as the file holds them now: a note of a setting
    // the dialog saved anew goes, and one of a setting another copy saved comes. The dialog's own
    // message already told a failed write (a printer choice's among them); the line repeats it.
    gs_.fileNotes.gsettingsnote = SettingsNotesNow();
    view_.status = WithNote(WithNote(kEmptyStatus, gs_.fileNotes.gsettingsnote),
                            SettingsWriteFailure(gs_.settings, gs_.fileNotes));
    // A reason printing is off that the line gave goes, or follows the dialog's note.
    ShowPrintOffReason(false);
}

std::string MainCommands::SettingsNotesNow() const {
    // Read as choosing the game reads it, into a store of its own: the quarter this copy shows
    // and the quarter it last found in the file stay as they are.
    const ProfileSnapshot file(gs_.settings.ginifile);
    if (!file.Read()) return gs_.fileNotes.gsettingsnote;  // nothing new is known of the settings
    auto now = MakeGameState();
    InitPeriodTables(now->model);
    now->settings = gs_.settings;
    now->catalogue = gs_.catalogue;
    // A write that failed in this command is told once, by the command.
    now->fileNotes.gsettingswriteerror = gs_.fileNotes.gsettingswriteerror;
    ReadGameHeader(now->catalogue, now->settings, now->catalogue.ggameindex, file);
    ReadGameSettings(SettingsTargetOf(*now), now->catalogue.ggameindex, file);
    return now->fileNotes.gsettingsnote;
}

void MainCommands::SelectGame(int listIndex) {
    if (listIndex < 0 || listIndex >= static_cast<int>(view_.games.size())) return;
    // What the status line said belongs to the game shown until now.
    if (listIndex + 1 != gs_.catalogue.ggameindex) view_.status = kEmptyStatus;
    view_.selected = listIndex;
    gs_.catalogue.ggameindex = static_cast<int16_t>(listIndex + 1);
    quarterFromForm_ = false;  // the game's quarter is read afresh
    const ProfileSnapshot file(gs_.settings.ginifile);
    ReadGameHeader(gs_.catalogue, gs_.settings, gs_.catalogue.ggameindex, file);
    ShowHeader();
    ReadGameSettings(SettingsTargetOf(gs_), gs_.catalogue.ggameindex, file);
    ReadSystemPrinters(gs_.settings, gs_.printer, printers_);
    view_.period = PeriodBoxText(gs_.model);
    // The decision form's rate limits come from the economy: it must be the chosen game's.
    LoadEconomy(gs_.model, gs_.model.geconomy);
    if (!gs_.fileNotes.gsettingsnote.empty()) view_.status = gs_.fileNotes.gsettingsnote;
    ShowPrintOffReason(false);
}

void MainCommands::ChooseGame(int listIndex) {
    if (running_) return;
    gs_.fileNotes.gsettingswriteerror.clear();
    if (listIndex < 0 || listIndex >= std::min<int>(view_.games.size(), gs_.catalogue.ggamecount)) return;
    // The entry stands for the game it showed, wherever the file now lists it: another copy may
    // have made a game before it, or the teacher removed it by hand.
    const int number = gs_.catalogue.ggamenum(listIndex + 1);
    const std::string name = view_.games[listIndex];
    if (!ReadGameList(HasGame() ? gs_.catalogue.ggamenumber : -1)) {
        SelectGame(listIndex);
        return;
    }
    for (int p = 1; p <= gs_.catalogue.ggamecount; ++p)
        if (gs_.catalogue.ggamenum(p) == number) {
            SelectGame(p - 1);
            return;
        }
    view_.status = GameGoneText(number, name);
    if (!HasGame()) ShowNoGame();
}

bool MainCommands::ReadGameList(int keep) {
    const ProfileSnapshot file(gs_.settings.ginifile);
    if (gs_.settings.ginifile.empty() || !file.Read()) return false;
    // The list as start-up makes it; the "Pattern" and notes that start-up takes with it are not
    // this list's business.
    GameCatalogue now;
    PrintSettings print;
    FileNotes notes;
    ScanGames(now, file, print, notes);
    int chosen = 0;
    for (int p = 1; p <= now.ggamecount && chosen == 0; ++p)
        if (now.ggamenum(p) == keep) chosen = p;
    gs_.catalogue.ggamename = now.ggamename;
    gs_.catalogue.ggamenum = now.ggamenum;
    gs_.catalogue.ggamecount = now.ggamecount;
    gs_.catalogue.ggameindex = static_cast<int16_t>(chosen);
    view_.games.clear();
    for (int p = 1; p <= now.ggamecount; ++p) view_.games.push_back(GetGameName(now, p));
    view_.selected = chosen - 1;
    return true;
}

bool MainCommands::RefreshGames() {
    if (running_) return true;
    if (!HasGame()) {
        ReadGameList(-1);
        return true;
    }
    const int number = gs_.catalogue.ggamenumber;
    const std::string name = view_.games[gs_.catalogue.ggameindex - 1];
    if (!ReadGameList(number) || HasGame()) return true;
    view_.status = GameGoneText(number, name);
    ShowNoGame();
    return false;
}

bool MainCommands::FollowFileQuarter() {
    if (running_ || !HasGame() || gs_.settings.ginifile.empty() || quarterFromForm_) return false;
    const ProfileSnapshot file(gs_.settings.ginifile);
    if (!file.Read()) return false;
    const std::optional<std::string> now = FindCurrentCycle(file.Text(), gs_.settings.gsection);
    // Unchanged since this copy read or wrote it, or left behind on purpose here.
    if (now == gs_.settings.gfilecurrentcycle ||
        gs_.model.gcurrentcycle != StoredCycle(gs_.settings.gfilecurrentcycle))
        return false;
    gs_.settings.gfilecurrentcycle = now;
    const int cycle = StoredCycle(now);
    if (cycle == gs_.model.gcurrentcycle) return false;
    // A run made here that could be printed still can: the game moved on from where it left it,
    // as when another copy's quarter was kept at the end of the run.
    if (PrintEnabled()) gs_.run.standsAt = static_cast<int16_t>(cycle);
    SetCurrentCycle(gs_.model, cycle);
    view_.period = PeriodBoxText(gs_.model);
    view_.status = "Another copy of the program moved the game to Quarter " + view_.period +
                   ", which the period box now shows";
    ShowPrintOffReason(false);
    return true;
}

std::string MainCommands::GameGoneText(int number, const std::string& name) const {
    const std::string text = "Game " + TwoDigits(number) + " (" + name +
                             ") is no longer listed: the settings file " + gs_.settings.ginifile +
                             " no longer names it; the list shows the games the file holds now";
    // A game whose header the program cannot read is not listed, as at start-up: the note says why.
    const ProfileSnapshot file(gs_.settings.ginifile);
    std::string note = SettingsFileNote(file, gs_.catalogue.ggamecount);
    if (!note.empty() && note[0] >= 'A' && note[0] <= 'Z') note[0] = static_cast<char>(note[0] - 'A' + 'a');
    return WithNote(text, note);
}

void MainCommands::ShowNoGame() {
    // Nothing on the window belongs to a game that is no longer listed.
    view_.prof.clear();
    view_.asst.clear();
    view_.course.clear();
    view_.sect.clear();
    reasonShown_.clear();
}

void MainCommands::NewGame() {
    if (running_) return;
    RefreshGames();
    gs_.fileNotes.gsettingswriteerror.clear();
    newGameBy_ = NewGameBy::Teacher;
    const bool made = MakeNewGame();
    newGameBy_ = NewGameBy::None;
    if (!made) view_.status = NoNewGameReason();
}

bool MainCommands::MakeNewGame() {
    gs_.fileNotes.gsettingsnote.clear();
    gs_.decisionStatus.gdecstatus.clear();
    return CreateNewGame(NewGamePartsOf(gs_), *this);
}

std::string MainCommands::NoNewGameReason() const {
    // The settings file's refusal says "No new game" itself; a decision file that could not be made
    // is the reason no game was made.
    if (!gs_.decisionStatus.gdecstatus.empty()) return "No new game: " + gs_.decisionStatus.gdecstatus;
    return gs_.fileNotes.gsettingsnote;
}

void MainCommands::OpenNoGame(const std::string& why) {
    RemoveLeftOverSaves(gs_.settings);
    LoadEconomy(gs_.model, gs_.model.geconomy);
    ShowHeader();
    view_.period = PeriodBoxText(gs_.model);
    view_.status = why;
}

void MainCommands::EnterDecisions() {
    if (!GameCommandsEnabled() || !RefreshGames()) return;
    // Decisions go to the quarter the game stands at: where another copy ran it on to, unless the
    // teacher chose a quarter here.
    const std::string followedTo = FollowFileQuarter() ? PeriodBoxText(gs_.model) : std::string();
    view_.status = "Entering Decisions " + CycleLabelText(gs_.model, gs_.model.gcurrentcycle);
    host_.Refresh();
    gs_.decisionStatus.gdecstatus.clear();
    gs_.fileNotes.gsettingswriteerror.clear();
    gs_.fileNotes.gsettingsnote.clear();
    // The form offers the banks and names the game's files hold now, whoever saved them, at the
    // quarter the period box shows; its rate limits follow the economy the file names.
    // A settings file that cannot be read leaves the form with what this copy read before.
    std::string unread = ReadOpenGame(gs_);
    if (!unread.empty()) unread += ", so the decision form showed the banks and names read before";
    LoadEconomy(gs_.model, gs_.model.geconomy);
    ShowOpenGame();
    host_.ShowDecisionForm(gs_);
    quarterFromForm_ = true;
    // The quarter the form showed last is the one the next Run replays to: the period box says so.
    view_.period = PeriodBoxText(gs_.model);
    reasonShown_ = PrintOffReason();
    std::string finished =
        "Finished Entering Decisions " + CycleLabelText(gs_.model, gs_.model.gcurrentcycle);
    if (!followedTo.empty())
        finished =
            WithNote(finished, "another copy of the program had moved the game to Quarter " + followedTo);
    for (const std::string* note : {&gs_.decisionStatus.gdecstatus, &gs_.fileNotes.gsettingsnote, &unread})
        finished = WithNote(finished, *note);
    view_.status = WithNote(finished, reasonShown_);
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
        host_.Refresh();
        WindowRunObserver observer(host_);
        saved = RunCommand(gs_, &observer);
    }
    // A decision file that is missing, unreadable, short or long is named after the outcome, whether
    // the run failed on it or got through: a missing one leaves the decisions empty but for the
    // history presets, and what a short one lacks reads as a new decision file holds it.
    if (!gs_.run.Holds()) {
        const std::string unsaved = gs_.fileNotes.gsettingswriteerror.empty()
                                        ? std::string()
                                        : SettingsWriteFailure(gs_.settings, gs_.fileNotes) +
                                              ", so the highest quarter run was not saved";
        view_.status = WithNote(WithNote(gs_.model.grunmessage, gs_.decisionStatus.gdecstatus), unsaved);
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
    view_.period = PeriodBoxText(gs_.model);
    view_.status = WithNote(WithNote(status, gs_.decisionStatus.gdecstatus), gs_.fileNotes.gsettingsnote);
    // Print Reports stays off after a run that another copy overtook (a quarter moved, banks
    // added meanwhile): the line says why, as it does wherever the button is off.
    ShowPrintOffReason(false);
}

std::string MainCommands::DecisionsChangedSinceRun() const {
    const RunResult& run = gs_.run;
    if (!run.Holds() || run.decisions.size() != static_cast<size_t>(kDecisionValues)) return "";
    // The file as a run would read it now, the history quarters set as every run sets them.
    auto now = std::make_unique<DecisionTable>();
    DecisionStatus status;
    ReadDecisionFile(gs_.settings, *now, status, run.game);
    if (!status.gdecstatus.empty()) return "";
    auto d = std::make_unique<DecisionValues>();
    LoadNewDec(*now, *d);
    std::string changed;
    for (int c = 1; c <= run.cycle; ++c) {
        const int year = gs_.model.gcycleyear(c), quarter = gs_.model.gcyclequarter(c);
        for (int bank = 1; bank <= std::min<int>(run.banks, kMaxBanks); ++bank) {
            const int start = DecisionBlockStart(year, quarter, bank);
            if (start < 0 || std::memcmp(now->gdecbuf.data() + start, run.decisions.data() + start,
                                         kBlockDecisions * sizeof(Single)) == 0)
                continue;
            if (!changed.empty()) changed += ", ";
            changed += "Bank " + std::to_string(bank) + " in " + std::to_string(year) + "." +
                       std::to_string(quarter);
        }
    }
    return changed;
}

std::string MainCommands::OptionsChangedSinceRun() const {
    const RunResult& run = gs_.run;
    if (!run.Holds() || !HasGame()) return "";
    // The options as the next Run would read them, into a store of their own: the working state
    // stays as the windows left it.
    auto now = MakeGameState();
    InitPeriodTables(now->model);
    now->settings = gs_.settings;
    now->catalogue = gs_.catalogue;
    now->model.gcurrentcycle = gs_.model.gcurrentcycle;
    // A file that cannot be read now tells nothing of the options.
    if (!ReadOpenGame(*now).empty()) return "";
    const ModelState& was = *run.model;
    const ModelState& is = now->model;
    std::vector<std::string> changed;
    const int banks = BanksInPlayAt(is, is.ggamebanks, run.cycle);
    if (banks != run.banks) changed.push_back("the banks in play");
    for (int k = 1; k <= std::min({banks, static_cast<int>(run.banks), kMaxBanks}); ++k)
        if (is.gbankname(k) != was.gbankname(k)) changed.push_back("Bank " + std::to_string(k) + "'s name");
    if (now->catalogue.ggamename(now->catalogue.ggameindex) != run.gameName)
        changed.push_back("the game's name");
    // As the run reads them: an economy other than 2..8 is the first, a position other than 1 the
    // second, and competitive mode is "Y" in either case, from its quarter on.
    if (EconomyInUse(is.geconomy) != EconomyInUse(was.geconomy)) changed.push_back("the economy");
    if ((is.gposition == 1) != (was.gposition == 1)) changed.push_back("the starting position");
    if (CompetitiveOn(is.gcompetitive) != CompetitiveOn(was.gcompetitive) ||
        (CompetitiveOn(is.gcompetitive) && is.gcompquarter.f() != was.gcompquarter.f()))
        changed.push_back("competitive mode");
    std::string list;
    for (const std::string& c : changed) list += (list.empty() ? "" : ", ") + c;
    return list;
}

void MainCommands::PrintReports() {
    if (!PrintEnabled() || !RefreshGames()) return;
    const RunResult& run = gs_.run;
    const std::string label = CycleLabelText(*run.model, run.cycle);
    view_.status = "Running Reports " + label;
    host_.Refresh();
    const std::vector<ReportFileState> before = ReportFiles(run);
    gs_.fileNotes.gsettingswriteerror.clear();
    // The reports are the run's; decisions saved since would leave them at odds with the file. A
    // Run from the period box as it stands replays the quarter after theirs, so the advice names
    // the quarter printed.
    const std::string rerun = "type " + label + " in the Period box and Run it";
    const std::string changed = DecisionsChangedSinceRun();
    if (!changed.empty())
        host_.ShowMessage(kProgramTitle, "The decisions of " + changed +
                                             " changed since the run. The reports print the decisions "
                                             "the run used; to bring them up to date, " +
                                             rerun + ".");
    // So are the reports' banks, names and figures, whatever options were saved since.
    const std::string options = OptionsChangedSinceRun();
    if (!options.empty())
        host_.ShowMessage(kProgramTitle, "The game's options changed since the run: " + options +
                                             ". The reports print the options the run used; to bring them "
                                             "up to date, " +
                                             rerun + ".");
    if (!host_.ShowReportDialog(gs_)) {
        view_.status = "Reports cannot be printed: this version has no report dialog";
        return;
    }
    // A page, printer or file that failed is reported, never a silent success. The PDF and CSV
    // files that were written are in the program folder, which the status line names. The report
    // dialog named every file that could not be written as its print ended.
    const std::string written = WrittenReportFilesNote(run, before);
    std::string failure = PrintFailureStatus(gs_.printOutcome);
    // A last Print with nothing chosen tells only when no earlier Print of the dialog wrote files.
    if (gs_.printOutcome.gprintproblem == kNothingChosen && !written.empty()) failure.clear();
    // The dialog's advice on choosing copies no longer applies once it is closed.
    if (failure == kNothingChosen)
        failure =
            "Nothing was printed and no file was written: no copies were chosen and no instructor "
            "report was ticked";
    view_.status = !failure.empty() ? failure : "Finished Running Reports " + label;
    // A printer named in the settings that this machine lacks: the reports went elsewhere.
    if (!written.empty() || !failure.empty())
        view_.status = WithNote(view_.status, UninstalledPrinterNote(printers_, gs_.printer.gprintername));
    view_.status = WithNote(view_.status, written);
    // A game's name that a file name cannot hold as it is: the teacher looking for the files is
    // told under what name they are.
    if (!written.empty() || !gs_.printOutcome.gprintunwritten.empty())
        view_.status = WithNote(view_.status, FileNameChangeNote(run.gameName));
    view_.status = WithNote(view_.status, gs_.printOutcome.gprintfontnote);
    if (!changed.empty())
        view_.status = WithNote(view_.status,
                                "the decisions changed since the run: to bring the reports up "
                                "to date, " +
                                    rerun);
    if (!options.empty())
        view_.status = WithNote(
            view_.status, "the options changed since the run: to bring the reports up to date, " + rerun);
    // The default printer that the settings file could not be told of.
    if (!gs_.fileNotes.gsettingswriteerror.empty())
        view_.status = WithNote(view_.status,
                                SettingsWriteFailure(gs_.settings, gs_.fileNotes) +
                                    ", so the default printer was used but not saved as the game's printer");
}

void MainCommands::SetOptions() {
    if (!GameCommandsEnabled() || !RefreshGames()) return;
    gs_.fileNotes.gsettingswriteerror.clear();
    ShowGameOptions();
}

void MainCommands::About() {
    host_.ShowAbout(gs_);
}

void MainCommands::Exit() {
    host_.ExitProgram();
}

void MainCommands::Utility(const std::string& item) {
    host_.ShowMessage(kProgramTitle, item + " inactive in this version");
}

void MainCommands::ShowPrintOffReason(bool alone) {
    const std::string why = PrintOffReason();
    // A reason the line still gives goes, alone or after what it followed, when it is no longer
    // true or is to be given again after what the line now says.
    if (!reasonShown_.empty() && (why != reasonShown_ || !alone)) {
        const std::string after = "; " + reasonShown_;
        if (view_.status == reasonShown_)
            view_.status = kEmptyStatus;
        else if (view_.status.size() > after.size() && view_.status.ends_with(after))
            view_.status.resize(view_.status.size() - after.size());
    }
    if (!why.empty()) view_.status = alone ? why : WithNote(view_.status, why);
    reasonShown_ = why;
}

void MainCommands::PeriodKey(char key, bool* swallowed) {
    *swallowed = key == '+' || key == '-';
    if (running_ || !HasGame()) return;
    if (PeriodBoxKeyPress(gs_.model, key)) {
        view_.period = PeriodBoxText(gs_.model);
        ShowPrintOffReason();
    }
}

bool MainCommands::PeriodLeave(const std::string& text) {
    if (running_ || !HasGame()) return true;
    const std::string refused = PeriodBoxLostFocus(gs_.model, text);
    view_.period = PeriodBoxText(gs_.model);
    if (!refused.empty()) {
        view_.status = refused;
        return false;
    }
    ShowPrintOffReason();
    return true;
}

}  // namespace tlx
