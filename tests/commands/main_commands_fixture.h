// A main window for the commands' tests that records what the commands showed, and a program made
// of a game state, that window and the commands over one program folder.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "commands/game_state.h"
#include "commands/main_commands.h"
#include "platform/profile_file.h"
#include "platform/program_info.h"
#include "platform/registry_store.h"
#include "printing/recording_device.h"
#include "state/period_tables.h"
#include "support/child_wait.h"
#include "support/print_everything.h"
#include "support/window_queue.h"

namespace tlx::test {

class FakeHost : public MainWindowHost {
  public:
    void Refresh() override {
        shown.push_back(commands->View().status);
        if (onRefresh) onRefresh();
    }
    // Each page closes at once: the command goes on.
    void ShowDecisionForm(GameState& gs, std::function<void()> closed) override {
        ++decisionForms;
        if (decisionCycle >= 0) SetCurrentCycle(gs.model, decisionCycle);  // as the form moves it
        if (onDecisions) onDecisions(gs);
        closed();
    }
    void ShowGameOptions(GameState& gs, std::function<void()> closed) override {
        ShowNewGameOptions(gs, "", std::move(closed));
    }
    void ShowNewGameOptions(GameState& gs, const std::string& note, std::function<void()> closed) override {
        ++optionDialogs;
        optionNotes.push_back(note);
        if (onOptions) onOptions(gs);
        closed();
    }
    bool ShowReportDialog(GameState& gs, std::function<void()> closed) override {
        ++reportDialogs;
        // onReport stands for the teacher's Print in the dialog: a print run started.
        if (hasReports && onReport) {
            ++gs.printOutcome.gprintruns;
            onReport(gs);
        }
        if (hasReports) closed();
        return hasReports;
    }
    void ShowAbout(const GameState&) override { ++aboutBoxes; }
    void ShowMessage(const std::string& title, const std::string& text,
                     std::function<void()> closed) override {
        messages.push_back(title + "|" + text);
        if (closed) closed();
    }
    void SetBusy(bool b) override { busy.push_back(b); }
    void PumpEvents() override { ++pumps; }
    void StartIdleTimer() override { ++timers; }
    void ExitProgram() override { ++exits; }
    // The check of printed reports is worked out beside the window, as in the program; its note
    // waits in posted until the test settles the program.
    bool PostsToWindow() const override { return true; }
    void PostToWindow(std::function<void()> task) override { posted.Post(std::move(task)); }
    WindowQueue posted;

    MainCommands* commands = nullptr;
    std::vector<std::string> shown, messages;
    std::vector<std::string> optionNotes;  // what each options dialog said it was for ("": nothing)
    std::vector<bool> busy;
    int decisionForms = 0, optionDialogs = 0, reportDialogs = 0, aboutBoxes = 0, pumps = 0, timers = 0,
        exits = 0;
    int decisionCycle = -1;
    bool hasReports = false;
    std::function<void(GameState&)> onReport;     // what the report dialog does
    std::function<void(GameState&)> onOptions;    // what the options dialog does
    std::function<void(GameState&)> onDecisions;  // what the decision form does
    std::function<void()> onRefresh;              // what showing the window does
};

struct Program {
    explicit Program(const std::filesystem::path& folder) {
        SetProgramFolder(folder.string());  // as the start sets it, and holds the folder
        host.commands = &commands;
    }
    ~Program() {
        commands.AwaitStalePrints();
        SetProgramFolder("");
    }
    // The check of printed reports the last command asked for worked out, and its note on the line.
    void Settle() {
        commands.AwaitStalePrints();
        host.posted.RunPosted();
    }
    std::unique_ptr<GameState> gsp = MakeGameState();
    GameState& gs = *gsp;
    FakeHost host;
    MainCommands commands{gs, host};
    // A child the test forks meanwhile is not made while the check works.
    QuietBeforeFork quiet{[this] { commands.AwaitStalePrints(); }};
};

// Prints the run result of gs as the report dialog opens on it, with the choices it opens with
// (changed by choose, where given), on device with pages: the dialog as the print left it.
inline ReportDialogModel PrintAsTheDialogOpens(
    GameState& gs, PrintDevice& device, const ReportPages& pages,
    const std::function<void(ReportDialogModel&)>& choose = nullptr) {
    RegistryStore registry;
    QuietPrintHost host;
    PrintJobContext ctx{device, registry, pages, host};
    ReportDialogModel dialog;
    ReportDialogLoad(gs, dialog);
    if (choose) choose(dialog);
    ReportDialogPrint(gs, dialog, ctx);
    return dialog;
}

// The report dialog, once host opens it, prints every report of the run with its CSV files on a
// device that only keeps the pages: a teacher's Print with every box ticked.
inline void PrintEverythingWhenAsked(FakeHost& host) {
    host.hasReports = true;
    host.onReport = [](GameState& gs) {
        RecordingDevice device;
        RegistryStore registry;
        PrintEveryReport(gs, device, registry, true);
    };
}

inline std::string Key(const std::filesystem::path& folder, const std::string& section,
                       const std::string& key) {
    return GetPrivateProfileString(section, key, "(missing)", (folder / "GAMEINI.TLX").string());
}

}  // namespace tlx::test
