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
#include "filesafety/advice_now.h"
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

bool MainCommands::ShowStalePrints(int game, const std::string& note, const WriteAdvice& advice) {
    if (!HasGame() || gs_.catalogue.ggamenumber != game ||
        (note.empty() && !line_.Gives(LineNote::StalePrints)))
        return false;
    // A line the command left as it was (the same game chosen again) may still give what an
    // earlier check found: the newer note takes its place, before the reason Print Reports is off
    // where that ends the line; what takes away the entries it names joins the line's command.
    line_.Place(LineNote::StalePrints, {{note, advice, LineNote::StalePrints}});
    return true;
}

WriteAdvice MainCommands::WriteCommandAdvice(const WriteAdvice& more, bool decisions) const {
    WriteAdvice all;
    if (!gs_.fileNotes.gsettingswriteerror.empty()) all.Add(gs_.fileNotes.gsettingswriteadvice);
    if (decisions) all.Add(gs_.decisionStatus.gdecwriteadvice);
    all.Add(more);
    // A refusal of an earlier command leads every line after it only while its cause stands.
    return StillNeeded(all);
}

void MainCommands::NewLine(const WriteAdvice& more, bool decisions) {
    line_.Clear();
    line_.AddAdvice(WriteCommandAdvice(more, decisions));
}

LineMessage MainCommands::DecisionStatusNote() const {
    // A data folder that is not used keeps the decision file out, and is what the status says.
    return {gs_.decisionStatus.gdecstatus, gs_.decisionStatus.gdecwriteadvice,
            gs_.settings.gdatarefusal.empty() ? LineNote::Said : LineNote::DataFolder};
}

const MainView& MainCommands::View() {
    // What the command's saves found of earlier saves that were cut off, whichever file they wrote,
    // is told once, on the line of the command that saved.
    if (!refreshing_) {
        InPlaceNotes found;
        for (InPlaceNotes* saved :
             {&gs_.fileNotes.finishNotes, &gs_.decisionStatus.finishNotes, &gs_.printOutcome.finishNotes}) {
            found.Add(*saved);
            *saved = {};
        }
        for (const std::string& note : found.lines) line_.Add(note);
        line_.AddAdvice(found.advice);
    }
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
