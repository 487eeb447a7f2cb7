// Print Reports and the report dialog over the last run: when printing is on and why it is off,
// what changed since the run, and which report files the print wrote.
#include "commands/main_commands_print.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "commands/game_state.h"
#include "commands/main_commands.h"
#include "commands/printer_ops.h"
#include "commands/run_game.h"
#include "decisions/decision_file_access.h"
#include "decisions/decision_state.h"
#include "filesafety/class_folder.h"
#include "filesafety/program_folder_hold.h"
#include "gamefiles/decision_file.h"
#include "gamefiles/game_settings.h"
#include "gamefiles/history_presets.h"
#include "gamefiles/options_settings.h"
#include "printing/pdf_naming.h"
#include "state/economy.h"
#include "state/game_limits.h"
#include "state/period_tables.h"

namespace tlx {

// The report files a print run of the shown quarter may write, as they stood: the PDF files of
// the banks and the instructor pages, and the banks' comma-separated files.
struct ReportFileState {
    std::string path;
    bool pdf = false;
    bool exists = false;  // a report file believed to be one a print wrote (LookAtName)
    struct timespec written {};
    std::uintmax_t size = 0;
};

namespace {

std::vector<ReportFileState> ReportFileStates(const RunResult& run) {
    const ReportFileNaming naming = ReportFileNamingOf(run);
    std::vector<ReportFileState> files;
    for (int b = 1; b <= kMaxBanks; ++b) {
        files.push_back({BankPdfFileName(naming, b), true});
        files.push_back({BankCsvFileName(naming, b), false});
    }
    for (int group = 1; group <= 2; ++group) files.push_back({InstructorPdfFileName(naming, group), true});
    for (ReportFileState& f : files) {
        // As it stands at its name: a colleague's link there is not followed to what it leads to.
        const FoundAtName found = LookAtName(f.path);
        f.exists = found.believed;
        if (!f.exists) continue;
        f.written = found.st.st_mtim;
        f.size = static_cast<std::uintmax_t>(found.st.st_size);
    }
    return files;
}

// Where the files that the report dialog wrote went ("the PDF and CSV files are in <folder>"), so
// that the teacher can find them; empty when it wrote none.
std::string WrittenReportFilesNote(const RunResult& run, const std::vector<ReportFileState>& before) {
    const std::vector<ReportFileState> after = ReportFileStates(run);
    bool pdf = false, csv = false;
    std::string folder;
    for (size_t i = 0; i < after.size() && i < before.size(); ++i) {
        const ReportFileState &a = after[i], &b = before[i];
        if (!a.exists || (b.exists && a.written.tv_sec == b.written.tv_sec &&
                          a.written.tv_nsec == b.written.tv_nsec && a.size == b.size))
            continue;
        (a.pdf ? pdf : csv) = true;
        if (folder.empty()) folder = std::filesystem::path(a.path).parent_path().string();
    }
    if (!pdf && !csv) return "";
    const std::string kinds = pdf && csv ? "PDF and CSV files" : pdf ? "PDF files" : "CSV files";
    return "the " + kinds + " are in " + folder;
}

// Shows each notice in turn, the next once the one before is acknowledged, then goes on.
void TellInTurn(MainWindowHost& host, std::vector<std::string> notices, std::function<void()> then) {
    if (notices.empty()) {
        then();
        return;
    }
    const std::string first = notices.front();
    notices.erase(notices.begin());
    host.ShowMessage(kProgramTitle, first, [&host, rest = std::move(notices), then = std::move(then)] {
        TellInTurn(host, rest, then);
    });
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

std::string MainCommands::OptionsChangedSinceRun(GameSettings* read) const {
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
    const std::string unread = ReadOpenGame(*now);
    gs_.fileNotes.finishNotes.Add(now->fileNotes.finishNotes);
    if (!unread.empty()) return "";
    if (read) *read = now->settings;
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
    if (!PrintEnabled()) return;
    // A folder put at the program folder's path since the program read it holds another game: its
    // decisions and options are no changes since the run, and no report belongs in it.
    if (const std::string moved = MovedFolderRefusal(gs_.settings.ginifile); !moved.empty()) {
        NewLine();
        line_.Add("Nothing was printed and no file was written: " + moved);
        return;
    }
    if (!RereadGames(false)) return;
    // A check under way could read the files this print writes half written.
    ForgetStalePrints();
    const RunResult& run = gs_.run;
    const std::string label = CycleLabelText(*run.model, run.cycle);
    line_.Say("Running Reports " + label);
    RefreshNow();
    std::vector<ReportFileState> before = ReportFileStates(run);
    gs_.fileNotes.ClearSettingsWriteFailure();
    // The reports are the run's; decisions saved since would leave them at odds with the file. A
    // Run from the period box as it stands replays the quarter after theirs, so the advice names
    // the quarter printed.
    const std::string rerun = "type " + label + " in the Period box and Run it";
    std::vector<std::string> notices;
    const auto tellChanged = [&](const std::string& what, const std::string& used) {
        notices.push_back(what + ". The reports print the " + used +
                          " the run used; to bring them up to date, " + rerun + ".");
    };
    // So are the reports' banks, names and figures, whatever options were saved since.
    GameSettings now;
    const std::string options = OptionsChangedSinceRun(&now);
    // A data folder the settings file names now that is not used is not looked into: the print
    // prints the run, which read none of it, and the line tells the refusal.
    // (The settings as this copy last read them where they could not be read now.)
    const GameSettings& dataFolder = now.ginifile.empty() ? gs_.settings : now;
    const std::string changed = dataFolder.gdatarefusal.empty() ? DecisionsChangedSinceRun() : "";
    if (!changed.empty()) tellChanged("The decisions of " + changed + " changed since the run", "decisions");
    if (!options.empty()) tellChanged("The game's options changed since the run: " + options, "options");
    // The notices are read before the report dialog opens; the line tells the print once it closes.
    const int runsBefore = gs_.printOutcome.gprintruns;
    // A Print with nothing chosen in an earlier page is no word of this one's.
    if (gs_.printOutcome.gprintproblem == kNothingChosen) gs_.printOutcome.gprintproblem.clear();
    TellInTurn(host_, std::move(notices),
               [this, label, rerun, changed, options, runsBefore, before = std::move(before), dataFolder] {
                   if (!host_.ShowReportDialog(
                           gs_, [this, label, rerun, changed, options, before, dataFolder, runsBefore] {
                               ReportsClosed(label, rerun, changed, options, before, dataFolder, runsBefore);
                           }))
                       line_.Say("Reports cannot be printed: this version has no report dialog");
               });
}

void MainCommands::ReportsClosed(const std::string& label, const std::string& rerun,
                                 const std::string& changed, const std::string& options,
                                 const std::vector<ReportFileState>& before, const GameSettings& dataFolder,
                                 int runsBefore) {
    const RunResult& run = gs_.run;
    // A page closed before any Print began (its close box, Escape, a Print that a held-back key
    // never started) printed nothing: what an earlier print left is not this one's.
    if (gs_.printOutcome.gprintruns == runsBefore) {
        const bool nothingChosen = gs_.printOutcome.gprintproblem == kNothingChosen;
        gs_.printOutcome.gprintfailed = 0;
        gs_.printOutcome.gprintproblem.clear();
        gs_.printOutcome.gprintunwritten.clear();
        gs_.printOutcome.writeAdvice = {};
        NewLine();
        line_.Add(nothingChosen ? "Nothing was printed and no file was written: no copies were chosen and no "
                                  "instructor report was ticked"
                                : "Nothing was printed and no file was written: the Reports page was closed "
                                  "without a Print");
        return;
    }
    // A page, printer or file that failed is reported, never a silent success. The PDF and CSV
    // files that were written are in the program folder, which the status line names. The report
    // dialog named every file that could not be written as its print ended.
    const std::string written = WrittenReportFilesNote(run, before);
    // The command that lets this teacher write the refused files goes last, after every note.
    WriteAdvice refused;
    std::string failure = PrintFailureStatus(gs_.printOutcome, &refused);
    // A last Print with nothing chosen tells only when no earlier Print of the dialog wrote files.
    if (gs_.printOutcome.gprintproblem == kNothingChosen && !written.empty()) failure.clear();
    // The dialog's advice on choosing copies no longer applies once it is closed.
    if (failure == kNothingChosen)
        failure =
            "Nothing was printed and no file was written: no copies were chosen and no instructor "
            "report was ticked";
    if (failure.empty()) refused = {};
    NewLine(refused);
    line_.Add(!failure.empty() ? failure : "Finished Running Reports " + label);
    // A printer named in the settings that this machine lacks: the reports went elsewhere.
    if (!written.empty() || !failure.empty())
        line_.Add(UninstalledPrinterNote(printers_, gs_.printer.gprintername));
    line_.Add(written);
    // A game's name that a file name cannot hold as it is: the teacher looking for the files is
    // told under what name they are.
    if (!written.empty() || !gs_.printOutcome.gprintunwritten.empty())
        line_.Add(FileNameChangeNote(run.gameName));
    line_.Add(gs_.printOutcome.gprintfontnote);
    line_.Add(gs_.printOutcome.gprintcsvnote);
    if (!changed.empty())
        line_.Add("the decisions changed since the run: to bring the reports up to date, " + rerun);
    if (!options.empty())
        line_.Add("the options changed since the run: to bring the reports up to date, " + rerun);
    // A reprint of an earlier quarter is printed right after its Run, whose line said how far the
    // game had been run: the print's line says it again, as the game still stands there.
    line_.Add(runFurtherSaid_, {}, LineNote::RunFurther);
    // The default printer that the settings file could not be told of.
    if (!gs_.fileNotes.gsettingswriteerror.empty())
        line_.Add(SettingsWriteFailure(gs_.settings, gs_.fileNotes) +
                  ", so the default printer was used but not saved as the game's printer");
    line_.Add(dataFolder.gdatarefusal, dataFolder.gdataadvice, LineNote::DataFolder);
    // A print of one quarter leaves the others as stale as they were: they stay named until printed.
    CheckStalePrints();
}

void MainCommands::ShowPrintOffReason(bool alone) {
    const std::string why = PrintOffReason();
    // A reason shown alone replaces the line and the command with it; otherwise a reason the line
    // gave goes, and the one that holds now follows what the line says, before its command.
    if (alone && !why.empty()) {
        line_.Say(why, {}, LineNote::PrintOff);
        return;
    }
    line_.Take(LineNote::PrintOff);
    line_.Add(why, {}, LineNote::PrintOff);
}

}  // namespace tlx
