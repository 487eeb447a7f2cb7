// The Run command as the teacher starts it, for the benchmarks: the main window's commands on a
// fixture game with a window host that does nothing, so a timed run is the command's own code
// (reset, replay, the settings writes of a run) and nothing copied from it.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "../tests/endtoend/fixture_games.h"
#include "../tests/support/quiet_window.h"
#include "../tests/support/window_queue.h"
#include "commands/game_state.h"
#include "commands/main_commands.h"
#include "platform/profile_file.h"
#include "platform/program_info.h"

namespace tlx::bench {

// A window that does nothing but, as the program's, has the check of printed reports worked out
// beside it: what the check posts waits until the benchmark settles the program.
class QuietHost : public test::QuietWindow {
  public:
    bool PostsToWindow() const override { return true; }
    void PostToWindow(std::function<void()> task) override { posted.Post(std::move(task)); }
    test::WindowQueue posted;
};

// The fixture game opened by the program's start-up, run to 4.4 by the Run command.
class RunCommand {
  public:
    explicit RunCommand(const endtoend::FixtureGame& game)
        : game_(game), gs_(MakeGameState()), commands_(*gs_, host_) {
        SetProgramFolderForTesting(game_.Folder().string());
        commands_.Startup();
        if (!commands_.HasGame())
            throw std::runtime_error("start-up opened no game: " + commands_.View().status);
    }
    ~RunCommand() {
        commands_.AwaitStalePrints();
        SetProgramFolderForTesting("");
    }

    // Waits for the check of printed reports the last command asked for and shows its note, as the
    // window would once it is ready; returns the seconds waited, which no command's time holds.
    double Settle() {
        const auto t0 = std::chrono::steady_clock::now();
        commands_.AwaitStalePrints();
        host_.posted.RunPosted();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }

    // The game as the teacher finds it before running its next quarter, 4.4, the first time: 4.3
    // was the highest quarter run. The run then writes "HighCycle" once (4.4) and the main window
    // "CurrentCycle" once (5.1), as every Run of a new quarter does. The game is chosen again so
    // that its settings are read from the file as they stand.
    void PrepareNextQuarter() {
        const std::string file = game_.SettingsFile(), section = game_.Section();
        WritePrivateProfileString(section, "CurrentCycle", std::to_string(endtoend::kLastCycle), file);
        WritePrivateProfileString(section, "HighCycle", std::to_string(endtoend::kLastCycle - 1), file);
        commands_.ChooseGame(0);
    }

    // The Run command (the menu item's, without the button's period-box rewrite); returns its wall
    // time in seconds. Throws when the run did not finish.
    double Run() {
        const auto t0 = std::chrono::steady_clock::now();
        commands_.FullCycle();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const std::string& status = commands_.View().status;
        if (status.rfind("Finished Running Cycle 4.4", 0) != 0 || !commands_.PrintEnabled())
            throw std::runtime_error("the run did not finish: " + status);
        // What a run of a new quarter writes is in the file.
        const std::string file = game_.SettingsFile(), section = game_.Section();
        if (GetPrivateProfileString(section, "HighCycle", "", file) != std::to_string(endtoend::kLastCycle) ||
            GetPrivateProfileString(section, "CurrentCycle", "", file) !=
                std::to_string(endtoend::kLastCycle + 1))
            throw std::runtime_error("the run did not write HighCycle and CurrentCycle");
        return seconds;
    }

    GameState& State() { return *gs_; }
    MainCommands& Commands() { return commands_; }

  private:
    const endtoend::FixtureGame& game_;
    QuietHost host_;
    std::unique_ptr<GameState> gs_;
    MainCommands commands_;
};

}  // namespace tlx::bench
