// The main window's host for tests, benchmarks and the kill loop: no window to show, no dialog to
// wait for. A test overrides what it wants to watch or to drive.
#pragma once

#include <string>

#include "commands/main_commands.h"

namespace tlx::test {

class QuietWindow : public MainWindowHost {
  public:
    void Refresh() override {}
    void ShowDecisionForm(GameState&) override {}
    void ShowGameOptions(GameState&) override {}
    bool ShowReportDialog(GameState&) override { return false; }
    void ShowAbout(const GameState&) override {}
    void ShowMessage(const std::string&, const std::string&) override {}
    void SetBusy(bool) override {}
    void PumpEvents() override {}
    void StartIdleTimer() override {}
    void ExitProgram() override {}
};

}  // namespace tlx::test
