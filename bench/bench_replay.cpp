// Cost of a full replay: a game of eight banks run from quarter 1.1 to 4.4, as the Run command
// does it (reset, run, settings written after every quarter into a scratch folder).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "gamefiles/decision_file.h"
#include "gamefiles/game_settings.h"
#include "platform/profile_file.h"
#include "platform/program_info.h"
#include "simulation/cycle_runner.h"
#include "state/game_state.h"
#include "state/period_tables.h"

namespace {

constexpr int kGame = 1;
constexpr int kBanks = 8;
constexpr int kLastCycle = 16;  // quarter 4.4

// A game of eight banks in a scratch folder: every bank decides in 2.2 .. 4.4 as it did in the last
// history quarter, with its rates a little apart from the others'.
std::unique_ptr<tlx::GameState> OpenBenchGame(const std::filesystem::path& folder) {
    using namespace tlx;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    SetProgramFolderForTesting(folder.string());
    const std::string ini = (folder / kSettingsFileName).string();
    const std::string sec = "DATA01";
    const std::pair<const char*, std::string> keys[] = {
        {"Name", "Benchmark"},
        {"DATADIRECTORY", folder.string()},
        {"CurrentCycle", std::to_string(kLastCycle)},
        {"HighCycle", "5"},
        {"Numberofbanks", std::to_string(kBanks)},
        {"Economy", "3"},
        {"Position", "1"},
        {"Competitive", "Y"},
        {"CompQuarter", "2.4"},
    };
    for (const auto& [key, value] : keys) WritePrivateProfileString(sec, key, value, ini);

    auto gs = MakeGameState();
    InitPeriodTables(*gs);
    gs->ginifile = ini;
    gs->ggamecount = 1;
    gs->ggamenum(1) = kGame;
    gs->ggameindex = 1;
    ReadGameSettings(*gs, 1);

    CreateDecisionFile(*gs, kGame);
    for (int c = 6; c <= kLastCycle; ++c) {
        for (int b = 1; b <= kBanks; ++b) {
            LoadBankDecisions(*gs, b, 2, 1);
            for (int k = 6; k <= 10; ++k) gs->d(b, k) = gs->d(b, k) + 0.0005 * (b - 1) + 0.0002 * (c % 3);
            StoreBankDecisions(*gs, b, gs->gcycleyear(c), gs->gcyclequarter(c));
        }
    }
    WriteDecisionFile(*gs, kGame);
    return gs;
}

void BM_ReplayEightBanksToFourPointFour(benchmark::State& state) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("tlx_bench_replay_" + std::to_string(::getpid()));
    auto gs = OpenBenchGame(folder);
    for (auto _ : state) {
        gs->gcurrentcycle = kLastCycle;
        tlx::ResetGameState(*gs);
        tlx::RunCycle(*gs);
        if (gs->grunfailed != 0) {
            state.SkipWithError(gs->grunmessage.c_str());
            break;
        }
        benchmark::DoNotOptimize(gs->oo(kBanks, 20));
    }
    tlx::SetProgramFolderForTesting("");
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ReplayEightBanksToFourPointFour)->Unit(benchmark::kMillisecond);

}  // namespace
