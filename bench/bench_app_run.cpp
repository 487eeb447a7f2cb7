// A Run of the end-to-end fixture game (eight banks, 1.1 to 4.4) in a process that has started Qt,
// as the program is: the model alone, which writes no settings (to compare with
// BM_ModelReplay of bench_game, which never starts Qt), and the Run command as the program runs it
// (the settings file written). The application is made and a window shown and painted before the
// runs, and the wide vector registers are cleared after Qt's start-up as the program's main does.
// A counter says whether the upper halves of those registers were in use after Qt had started
// (1 or 0; -1 where the processor cannot tell).
//
//   bench_app_run [--keep-vector-state]   the flag leaves the registers as Qt left them
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "../tests/endtoend/fixture_games.h"
#include "commands/game_state.h"
#include "commands/run_game.h"
#include "platform/profile_file.h"
#include "run_command.h"
#include "simulation/cycle_runner.h"

#if __has_include("platform/vector_state.h")
#include "platform/vector_state.h"
#define TLX_HAS_VECTOR_STATE 1
#endif

namespace {

using tlx::endtoend::FixtureGame;
using tlx::endtoend::FixtureVariant;

bool g_keepVectorState = false;
int g_upperInUseAfterQt = -1;

std::filesystem::path BenchFolder(const FixtureVariant& setup) {
    return std::filesystem::temp_directory_path() /
           ("tlx_bench_app_run_" + std::to_string(::getpid()) + "_" + setup.Name());
}

// The model's reset and run to 4.4, which writes no settings.
void BM_ModelReplayAfterQt(benchmark::State& state) {
    FixtureVariant setup;
    setup.economy = 3;
    FixtureGame game(BenchFolder(setup), setup);
    auto gs = game.Open();
    for (auto _ : state) {
        gs->model.gcurrentcycle = tlx::endtoend::kLastCycle;
        tlx::ResetGameState(*gs);
        tlx::RunGame(*gs);
        if (gs->model.grunfailed != 0) {
            state.SkipWithError(gs->model.grunmessage.c_str());
            break;
        }
        benchmark::DoNotOptimize(gs->model.oo(8, 20));
    }
    state.counters["upper_in_use_after_qt"] = g_upperInUseAfterQt;
    tlx::SetProgramFolderForTesting("");
    std::filesystem::remove_all(game.Folder());
}
BENCHMARK(BM_ModelReplayAfterQt)->Unit(benchmark::kMicrosecond);

// The Run command as the teacher starts it for a new quarter (tlx::bench::RunCommand): the reset,
// the replay, "HighCycle" written as the run passes it and "CurrentCycle" after it.
void BM_ProgramRunAfterQt(benchmark::State& state) {
    FixtureVariant setup;
    setup.economy = 3;
    FixtureGame game(BenchFolder(setup), setup);
    {
        tlx::bench::RunCommand run(game);
        for (auto _ : state) {
            run.PrepareNextQuarter();
            try {
                state.SetIterationTime(run.Run());
            } catch (const std::exception& e) {
                state.SkipWithError(e.what());
                break;
            }
        }
    }
    state.counters["upper_in_use_after_qt"] = g_upperInUseAfterQt;
    std::filesystem::remove_all(game.Folder());
}
BENCHMARK(BM_ProgramRunAfterQt)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--keep-vector-state") == 0)
            g_keepVectorState = true;
        else
            rest.push_back(argv[i]);
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qargc = 1;
    QApplication app(qargc, argv);
    // A window shown and painted, as the main window is before the teacher presses Run.
    QLabel window("Tellerix");
    window.resize(760, 560);
    window.show();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
#ifdef TLX_HAS_VECTOR_STATE
    g_upperInUseAfterQt = tlx::UpperVectorStateInUse();
    if (!g_keepVectorState) tlx::ClearUpperVectorState();
#endif
    int bargc = static_cast<int>(rest.size());
    benchmark::Initialize(&bargc, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
