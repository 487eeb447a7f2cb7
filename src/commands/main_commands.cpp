// What the main window's command groups share (the store, the window, the status line's notes
// and the game's header), and About, Exit and the Utilities messages. Every status text, button
// rule and settings write of the commands reaches the windows only through MainWindowHost.
#include "commands/main_commands.h"

#include <charconv>
#include <cstdint>
#include <functional>
#include <utility>

#include "commands/game_state.h"
#include "commands/stale_prints.h"
#include "filesafety/in_place_finish.h"
#include "gamefiles/game_settings.h"
#include "messages/way_out.h"
#include "platform/default_printer.h"
#include "platform/program_info.h"

namespace tlx {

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
    : gs_(gs),
      host_(host),
      printers_(printers),
      stalePrints_([this](std::function<void()> task) { host_.PostToWindow(std::move(task)); }) {}

void MainCommands::CheckStalePrints() {
    const int game = gs_.catalogue.ggamenumber;
    if (!host_.PostsToWindow()) {
        WriteAdvice advice;
        const std::string note = StalePrintsNote(gs_, &advice);
        ShowStalePrints(game, note, advice);
        return;
    }
    stalePrints_.Ask(StalePrintsAskOf(gs_), [this, game](const std::string& note, const WriteAdvice& advice) {
        if (ShowStalePrints(game, note, advice)) host_.Refresh();
    });
}

namespace {

// The note as WithNote puts it first on a line: with a capital.
std::string FirstOnLine(const std::string& note) {
    std::string first = note;
    if (first[0] >= 'a' && first[0] <= 'z') first[0] = static_cast<char>(first[0] - 'a' + 'A');
    return first;
}

// Whether the line still gives a note that WithNote put on it.
bool NoteOn(const std::string& status, const std::string& note) {
    if (note.empty()) return false;
    const std::string first = FirstOnLine(note);
    return status.find("; " + note) != std::string::npos || status == first ||
           status.starts_with(first + "; ");
}

// Takes a note that WithNote put on the line off it again: after a semicolon, or alone or first
// with a capital.
void TakeNote(std::string& status, const std::string& note) {
    if (note.empty()) return;
    if (const size_t at = status.find("; " + note); at != std::string::npos) {
        status.erase(at, note.size() + 2);
        return;
    }
    const std::string first = FirstOnLine(note);
    if (status == first) {
        status = kEmptyStatus;
    } else if (status.starts_with(first + "; ")) {
        status.erase(0, first.size() + 2);
        if (status[0] >= 'a' && status[0] <= 'z') status[0] = static_cast<char>(status[0] - 'a' + 'A');
    }
}

}  // namespace

bool MainCommands::ShowStalePrints(int game, const std::string& note, const WriteAdvice& advice) {
    if (!HasGame() || gs_.catalogue.ggamenumber != game || (note.empty() && staleShown_.empty()))
        return false;
    // The command line stays last and the reason Print Reports is off just before it, so that
    // either can be taken off the line again as it goes.
    const WriteAdvice command = TakeShownCommand();
    std::string status = view_.status;
    // A line the command left as it was (the same game chosen again) may still give what an
    // earlier check found: the newer note takes its place.
    TakeNote(status, staleShown_);
    staleShown_ = note;
    staleAdvice_ = advice;
    const std::string after = "; " + reasonShown_;
    bool reasonLast = false;
    if (!reasonShown_.empty() && status == reasonShown_) {
        status = kEmptyStatus;
        reasonLast = true;
    } else if (!reasonShown_.empty() && status.size() > after.size() && status.ends_with(after)) {
        status.resize(status.size() - after.size());
        reasonLast = true;
    }
    status = WithNote(status, note);
    if (reasonLast) status = WithNote(status, reasonShown_);
    EndWithCommand(status, command);
    return true;
}

void MainCommands::ShowWithWriteCommand(const std::string& text, const WriteAdvice& more) {
    WriteAdvice all;
    if (!gs_.fileNotes.gsettingswriteerror.empty()) all.Add(gs_.fileNotes.gsettingswriteadvice);
    all.Add(gs_.decisionStatus.gdecwriteadvice);
    all.Add(more);
    EndWithCommand(text, all);
}

void MainCommands::EndWithCommand(const std::string& text, const WriteAdvice& advice) {
    // What the note of stale prints names is taken away by the same one command as the line's own
    // refusals, for as long as the line gives that note.
    WriteAdvice all = advice;
    if (NoteOn(text, staleShown_)) all.Add(staleAdvice_);
    commandShown_ = SaidWayOut(all);
    adviceShown_ = commandShown_.empty() ? WriteAdvice{} : advice;
    view_.status = text + commandShown_;
}

WriteAdvice MainCommands::TakeShownCommand() {
    if (commandShown_.empty() || view_.status.size() <= commandShown_.size() ||
        !view_.status.ends_with(commandShown_))
        return {};
    view_.status.resize(view_.status.size() - commandShown_.size());
    return adviceShown_;
}

std::string MainCommands::WithNote(const std::string& text, const std::string& note) {
    if (note.empty()) return text;
    if (text.empty() || text == kEmptyStatus) {
        // A note standing alone starts the line with a capital.
        std::string alone = note;
        if (alone[0] >= 'a' && alone[0] <= 'z') alone[0] = static_cast<char>(alone[0] - 'a' + 'A');
        return alone;
    }
    // After a semicolon a note goes on the sentence: "The settings file ..." becomes "the settings
    // file ...". A command's name ("Print Reports") keeps its capitals.
    std::string joined = note;
    if (joined.starts_with("The ")) joined[0] = 't';
    return text + "; " + joined;
}

const MainView& MainCommands::View() {
    // What the command's saves found of earlier saves that were cut off, whichever file they wrote,
    // is told once, on the line of the command that saved.
    if (refreshing_) return view_;
    InPlaceNotes found;
    for (InPlaceNotes* saved :
         {&gs_.fileNotes.finishNotes, &gs_.decisionStatus.finishNotes, &gs_.printOutcome.finishNotes}) {
        found.Add(*saved);
        *saved = {};
    }
    if (found.lines.empty()) return view_;
    // The notes go before the command line the status line ends with, which stays last, joined
    // with the command the notes name.
    WriteAdvice all = TakeShownCommand();
    std::string status = view_.status;
    for (const std::string& note : found.lines) status = WithNote(status, note);
    all.Add(found.advice);
    EndWithCommand(status, all);
    return view_;
}

void MainCommands::RefreshNow() {
    refreshing_ = true;
    host_.Refresh();
    refreshing_ = false;
}

bool MainCommands::HasGame() const {
    return gs_.catalogue.ggameindex >= 1 && gs_.catalogue.ggameindex <= gs_.catalogue.ggamecount;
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

void MainCommands::About() {
    host_.ShowAbout(gs_);
}

void MainCommands::Exit() {
    host_.ExitProgram();
}

void MainCommands::Utility(const std::string& item) {
    // What the command would do is done by hand with the game's files: the README says how.
    host_.ShowMessage(kProgramTitle,
                      item +
                          " inactive in this version: a game is backed up, restored, moved and "
                          "removed by hand, with copies of its files, as the README's part "
                          "\"Backing up and restoring games\" says",
                      {});
}

}  // namespace tlx
