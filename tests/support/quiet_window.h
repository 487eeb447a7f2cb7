// The main window's host for tests, benchmarks and the kill loop: no window to show, no dialog to
// wait for. A test overrides what it wants to watch or to drive.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "commands/game_state.h"
#include "commands/main_commands.h"
#include "simulation/cycle_runner.h"

namespace tlx::test {

class QuietWindow : public MainWindowHost {
  public:
    void Refresh() override {}
    // Each page closes at once: the command goes on.
    void ShowDecisionForm(GameState&, std::function<void()> closed) override { closed(); }
    void ShowGameOptions(GameState&, std::function<void()> closed) override { closed(); }
    bool ShowReportDialog(GameState&, std::function<void()>) override { return false; }
    void ShowAbout(const GameState&) override {}
    void ShowMessage(const std::string&, const std::string&, std::function<void()> closed) override {
        if (closed) closed();
    }
    void SetBusy(bool) override {}
    void PumpEvents() override {}
    void StartIdleTimer() override {}
    void ExitProgram() override {}
};

// A window that tells a runner observer what the Run command lets it see: the command pumps the
// window's events after every completed quarter and starts the idle timer once the run is through.
class ObservingWindow : public QuietWindow {
  public:
    explicit ObservingWindow(const GameState& gs) : gs_(gs) {}
    // From the next Run on, observer hears of its quarters (none: nobody).
    void Observe(RunObserver* observer) {
        observer_ = observer;
        ended_ = false;
    }
    void PumpEvents() override {
        if (observer_ && !ended_) observer_->QuarterCompleted(gs_.model);
    }
    void StartIdleTimer() override {
        ended_ = true;
        if (observer_) observer_->RunCompleted(gs_.model);
    }

  private:
    const GameState& gs_;
    RunObserver* observer_ = nullptr;
    bool ended_ = false;
};

// The program as a teacher starts it on the settings file of the program folder (Startup, which
// opens the file's first game), with the window above.
class WindowProgram {
  public:
    WindowProgram() : gs_(MakeGameState()), window_(*gs_), commands_(*gs_, window_) { commands_.Startup(); }
    GameState& State() { return *gs_; }
    MainCommands& Commands() { return commands_; }
    // The Run button, with observer told of the run's quarters; the store stays the program's.
    void RunButton(RunObserver* observer = nullptr) {
        window_.Observe(observer);
        commands_.RunButton();
        window_.Observe(nullptr);
    }
    // The store as the program holds it, for a caller that goes on without the program.
    std::unique_ptr<GameState> TakeState() { return std::move(gs_); }

  private:
    std::unique_ptr<GameState> gs_;
    ObservingWindow window_;
    MainCommands commands_;
};

}  // namespace tlx::test
