// A whole game of the end-to-end fixtures (eight banks, 1.1 to 4.4) in both modes: the model
// replay, which writes no settings, the Run command as the program runs it (the settings file
// written as the run passes the highest quarter and after it), one settings write on its own, and
// the memory the game state takes. A replaced operator new counts the heap allocations of each.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "../tests/endtoend/fixture_games.h"
#include "commands/game_state.h"
#include "commands/run_game.h"
#include "platform/profile_file.h"
#include "run_command.h"
#include "simulation/cycle_runner.h"

namespace {
std::atomic<long> g_allocations{0};
std::atomic<long> g_allocatedBytes{0};
}  // namespace

// The replacements pair malloc with free; GCC cannot see that they match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    g_allocatedBytes.fetch_add(static_cast<long>(size), std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using tlx::endtoend::FixtureGame;
using tlx::endtoend::FixtureVariant;

std::filesystem::path BenchFolder(const FixtureVariant& setup) {
    return std::filesystem::temp_directory_path() /
           ("tlx_bench_game_" + std::to_string(::getpid()) + "_" + setup.Name());
}

FixtureVariant Setup(bool competitive) {
    FixtureVariant setup;
    setup.economy = 3;
    setup.competitive = competitive;
    return setup;
}

// The time between completed quarters is summed (the input stage, the model steps and the
// runner's checks of quarters 1.2 to 4.4); the model's run writes no settings.
class MemoryProfile : public tlx::RunObserver {
  public:
    void QuarterCompleted(const tlx::ModelState&) override {
        const auto now = std::chrono::steady_clock::now();
        if (quarters_ > 0) quarterSeconds += std::chrono::duration<double>(now - last_).count();
        ++quarters_;
        last_ = now;
    }
    void RunCompleted(const tlx::ModelState&) override { quarters_ = 0; }
    double quarterSeconds = 0;

  private:
    int quarters_ = 0;
    std::chrono::steady_clock::time_point last_;
};

// Reset and run to 4.4: the model's run, which writes no settings.
void ReplayGame(benchmark::State& state, bool competitive, tlx::RunObserver* observer) {
    const FixtureVariant setup = Setup(competitive);
    FixtureGame game(BenchFolder(setup), setup);
    auto gs = game.Open();
    long allocations = 0;
    for (auto _ : state) {
        const long before = g_allocations.load();
        gs->model.gcurrentcycle = tlx::endtoend::kLastCycle;
        tlx::ResetGameState(*gs);
        tlx::RunGame(*gs, observer);
        allocations += g_allocations.load() - before;
        if (gs->model.grunfailed != 0) {
            state.SkipWithError(gs->model.grunmessage.c_str());
            break;
        }
        benchmark::DoNotOptimize(gs->model.oo(8, 20));
    }
    state.counters["allocs_per_run"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    tlx::SetProgramFolderForTesting("");
    std::filesystem::remove_all(game.Folder());
}

void BM_ModelReplay(benchmark::State& state) {
    MemoryProfile memory;
    ReplayGame(state, state.range(0) != 0, &memory);
    state.counters["us_per_quarter"] = benchmark::Counter(
        memory.quarterSeconds * 1e6 / (tlx::endtoend::kLastCycle - 1), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ModelReplay)->ArgName("competitive")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The Run command as the teacher starts it for a new quarter (tlx::bench::RunCommand): the reset,
// the replay and the settings writes of the run, "HighCycle" as the run passes it and
// "CurrentCycle" after it, each of which replaces the settings file and waits for the disk.
void BM_ProgramRun(benchmark::State& state) {
    const FixtureVariant setup = Setup(state.range(0) != 0);
    FixtureGame game(BenchFolder(setup), setup);
    {
        tlx::bench::RunCommand run(game);
        long allocations = 0;
        for (auto _ : state) {
            run.PrepareNextQuarter();
            const long before = g_allocations.load();
            try {
                state.SetIterationTime(run.Run());
            } catch (const std::exception& e) {
                state.SkipWithError(e.what());
                break;
            }
            allocations += g_allocations.load() - before;
        }
        state.counters["allocs_per_run"] =
            benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    }
    std::filesystem::remove_all(game.Folder());
}
BENCHMARK(BM_ProgramRun)
    ->ArgName("competitive")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// One write of the current quarter, replacing the settings file: the Run command makes one after
// the run, and one per quarter beyond the game's highest.
void BM_SettingsWrite(benchmark::State& state) {
    const FixtureVariant setup = Setup(false);
    FixtureGame game(BenchFolder(setup), setup);
    int cycle = 1;
    for (auto _ : state) {
        const bool ok = tlx::WritePrivateProfileString(game.Section(), "CurrentCycle", std::to_string(cycle),
                                                       game.SettingsFile());
        if (!ok) {
            state.SkipWithError("settings write failed");
            break;
        }
        cycle = cycle % 16 + 1;
    }
    tlx::SetProgramFolderForTesting("");
    std::filesystem::remove_all(game.Folder());
}
BENCHMARK(BM_SettingsWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the Run command does before the replay: the reset of the whole game state.
void BM_ResetGameState(benchmark::State& state) {
    auto gs = tlx::MakeGameState();
    for (auto _ : state) {
        tlx::ResetGameState(*gs);
        benchmark::DoNotOptimize(gs.get());
    }
}
BENCHMARK(BM_ResetGameState)->Unit(benchmark::kMicrosecond);

// The game state's size: the struct itself, and what making one allocates in all.
void BM_GameStateMemory(benchmark::State& state) {
    long bytes = 0, allocations = 0;
    for (auto _ : state) {
        const long b0 = g_allocatedBytes.load(), a0 = g_allocations.load();
        auto gs = tlx::MakeGameState();
        bytes = g_allocatedBytes.load() - b0;
        allocations = g_allocations.load() - a0;
        benchmark::DoNotOptimize(gs.get());
    }
    state.counters["sizeof_GameState_MiB"] = static_cast<double>(sizeof(tlx::GameState)) / (1 << 20);
    state.counters["allocated_MiB"] = static_cast<double>(bytes) / (1 << 20);
    state.counters["allocations"] = static_cast<double>(allocations);
}
BENCHMARK(BM_GameStateMemory)->Unit(benchmark::kMillisecond);

}  // namespace
