// A Run of the end-to-end fixture game (eight banks, 1.1 to 4.4) in a process that has started Qt,
// as the program is: the model alone, which writes no settings (to compare with
// BM_ModelReplay of bench_game, which never starts Qt), and the Run command as the program runs it
// (the settings file written). The application is made and a window shown and painted before the
// runs, and the wide vector registers are cleared after Qt's start-up as the program's main does.
// A counter says whether the upper halves of those registers were in use after Qt had started
// (1 or 0; -1 where the processor cannot tell). The teacher's commands with a term printed: the
// Run, the decision form opened and closed, and the start, with 0, 4 or 10 quarters of the eight
// banks printed (2.2 onwards, every page and the CSV files), in the teacher's own folder or a
// class's shared one, which the check of printed reports compares with what the game's files give
// now after each of them: each command's own time, the check being worked out beside the window
// (its time, waited for untimed, is the counter check_ms).
//
//   bench_app_run [--keep-vector-state]   the flag leaves the registers as Qt left them
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "../tests/endtoend/fixture_games.h"
#include "../tests/support/print_everything.h"
#include "commands/game_state.h"
#include "commands/run_game.h"
#include "gamefiles/game_catalogue.h"
#include "platform/profile_file.h"
#include "platform/registry_store.h"
#include "printing/recording_device.h"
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
            run.Settle();
        }
    }
    state.counters["upper_in_use_after_qt"] = g_upperInUseAfterQt;
    std::filesystem::remove_all(game.Folder());
}
BENCHMARK(BM_ProgramRunAfterQt)->Unit(benchmark::kMillisecond)->UseManualTime();

// The fixture game with its first `quarters` quarters from 2.2 on printed, as a teacher prints
// each after its Run: every page of every bank and both instructor jobs, with the CSV files, into
// the program folder (the game's folder).
void PrintTerm(const FixtureGame& game, int quarters) {
    for (int c = tlx::endtoend::kFirstDecidedCycle; c < tlx::endtoend::kFirstDecidedCycle + quarters; ++c) {
        auto gs = game.Run(c);
        if (gs->model.grunfailed != 0) throw std::runtime_error(gs->model.grunmessage);
        // The game's name from the settings, as the start lists it; the run's result stands after
        // the quarter run, as the Run command leaves it for the print.
        tlx::ReadGameHeader(gs->catalogue, gs->settings, 1);
        gs->catalogue.ggamename(1) = gs->settings.ggamename1;
        gs->model.gcurrentcycle = static_cast<int16_t>(gs->model.glastruncycle + 1);
        tlx::KeepRunResult(*gs);
        tlx::RecordingDevice device;
        tlx::RegistryStore registry;
        tlx::test::PrintEveryReport(*gs, device, registry, true);
    }
    // Eight CSV files a quarter, under the game's name (the check looks for no other).
    size_t csv = 0;
    for (const auto& entry : std::filesystem::directory_iterator(game.Folder())) {
        const std::string name = entry.path().filename().string();
        csv += entry.path().extension() == ".csv" && name.rfind(" Bank ", 0) != 0;
    }
    if (csv != static_cast<size_t>(quarters) * 8)
        throw std::runtime_error("the print wrote " + std::to_string(csv) + " CSV files");
}

std::filesystem::path TermFolder(int quarters) {
    return std::filesystem::temp_directory_path() /
           ("tlx_bench_term_" + std::to_string(::getpid()) + "_" + std::to_string(quarters));
}

// The game's folder made a class's shared folder: the folder the group's (set-group-ID) and every
// file in it one the group may write, as where the teachers of a class share a game. Any member's
// copy of a cut-off save then counts beside a game file, so its copies are looked for by listing
// the folder, which holds the term's reports.
void ShareWithTheGroup(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_all | fs::perms::set_gid);
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file())
            fs::permissions(entry.path(), fs::perms::group_write, fs::perm_options::add);
}

// A game of eight banks with the term printed, the program started on it.
struct PrintedTerm {
    FixtureGame game;
    std::unique_ptr<tlx::bench::RunCommand> run;
    // started: the program started on it in this process (the Run's and the form's benchmarks);
    // shared: in a class's shared folder (ShareWithTheGroup).
    PrintedTerm(int quarters, bool started, bool shared) : game(TermFolder(quarters), Economy3()) {
        PrintTerm(game, quarters);
        if (shared) ShareWithTheGroup(game.Folder());
        if (started) run = std::make_unique<tlx::bench::RunCommand>(game);
    }
    ~PrintedTerm() {
        run.reset();
        std::filesystem::remove_all(game.Folder());
    }
    static FixtureVariant Economy3() {
        FixtureVariant setup;
        setup.economy = 3;
        return setup;
    }
};

// The start of the program on the game, in a process of its own each time (a child of this one,
// after Qt's start), as a teacher's start finds nothing worked out before it: it runs before the
// Run's and the form's benchmarks, whose checks would have left their work to the children.
void BM_StartWithTermPrinted(benchmark::State& state) {
    PrintedTerm term(static_cast<int>(state.range(0)), false, state.range(1) != 0);
    double checks = 0;
    for (auto _ : state) {
        int pipe[2];
        if (::pipe(pipe) != 0) {
            state.SkipWithError("no pipe");
            break;
        }
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipe[0]);
            auto gs = tlx::MakeGameState();
            tlx::bench::QuietHost host;
            const auto t0 = std::chrono::steady_clock::now();
            tlx::MainCommands commands(*gs, host);
            commands.Startup();
            const auto t1 = std::chrono::steady_clock::now();
            commands.AwaitStalePrints();
            double seconds[2] = {
                std::chrono::duration<double>(t1 - t0).count(),
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count()};
            if (!commands.HasGame()) seconds[0] = -1;
            (void)!::write(pipe[1], seconds, sizeof seconds);
            ::_exit(0);
        }
        ::close(pipe[1]);
        double seconds[2] = {-1, 0};
        const bool read = ::read(pipe[0], seconds, sizeof seconds) == sizeof seconds;
        ::close(pipe[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!read || seconds[0] < 0) {
            state.SkipWithError("the start opened no game");
            break;
        }
        state.SetIterationTime(seconds[0]);
        checks += seconds[1];
    }
    state.counters["check_ms"] = benchmark::Counter(checks * 1000, benchmark::Counter::kAvgIterations);
}

// A teacher's command timed with the term printed: prepare readies the game before each time taken
// (untimed), command returns the command's time. The check of printed reports each asks for is
// worked out beside the window and waited for after the time is taken; its mean wall time is the
// counter check_ms.
template <typename Prepare, typename Command>
void TimeWithTermPrinted(benchmark::State& state, Prepare prepare, Command command) {
    PrintedTerm term(static_cast<int>(state.range(0)), true, state.range(1) != 0);
    double checks = 0;
    for (auto _ : state) {
        prepare(*term.run);
        term.run->Settle();
        try {
            state.SetIterationTime(command(*term.run));
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
        checks += term.run->Settle();
    }
    state.counters["check_ms"] = benchmark::Counter(checks * 1000, benchmark::Counter::kAvgIterations);
}

// Run A Cycle of 4.4, as BM_ProgramRunAfterQt.
void BM_RunWithTermPrinted(benchmark::State& state) {
    TimeWithTermPrinted(
        state, [](tlx::bench::RunCommand& run) { run.PrepareNextQuarter(); },
        [](tlx::bench::RunCommand& run) { return run.Run(); });
}

// Enter Decisions: the form opened and closed at once (nothing saved).
void BM_DecisionFormCloseWithTermPrinted(benchmark::State& state) {
    TimeWithTermPrinted(
        state, [](tlx::bench::RunCommand&) {},
        [](tlx::bench::RunCommand& run) {
            const auto t0 = std::chrono::steady_clock::now();
            run.Commands().EnterDecisions();
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            const std::string& status = run.Commands().View().status;
            if (status.rfind("Finished Entering Decisions", 0) != 0)
                throw std::runtime_error("the form did not close: " + status);
            return seconds;
        });
}

// 0, 4 and 10 quarters printed, in the teacher's own folder (shared:0) or a class's (shared:1),
// each command's own wall time.
void WithTermPrinted(benchmark::internal::Benchmark* b) {
    b->ArgNames({"printed", "shared"})
        ->ArgsProduct({{0, 4, 10}, {0, 1}})
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();
}
// Each start waits for its check in its child, untimed: a few starts are enough.
BENCHMARK(BM_StartWithTermPrinted)->Apply(WithTermPrinted)->Iterations(10);
BENCHMARK(BM_RunWithTermPrinted)->Apply(WithTermPrinted);
BENCHMARK(BM_DecisionFormCloseWithTermPrinted)->Apply(WithTermPrinted);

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
