// Opening a large settings file: the main window's start-up (the game list, the file's check, the
// chosen game's header and settings) over a file of 99 games with long notes, at several sizes, so
// that the time can be seen to grow in proportion to the size; and the profile text's own reading
// of it with a key lookup in every section.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "commands/game_state.h"
#include "commands/main_commands.h"
#include "platform/profile_file.h"
#include "platform/program_info.h"

namespace {

namespace fs = std::filesystem;

// A settings file of about megabytes MB: the common section, then 99 games, each with its keys and
// notes of 200-character lines, as a teacher keeps a term's remarks in a game's section.
std::string LargeSettingsFile(int megabytes) {
    const size_t target = static_cast<size_t>(megabytes) << 20;
    const size_t perGame = target / 99;
    std::string out = "[DATA]\r\nPattern=07\r\nPRINTER=PDF File\r\n\r\n";
    const std::string note(200, 'n');
    for (int n = 1; n <= 99; ++n) {
        const std::string nn = (n < 10 ? "0" : "") + std::to_string(n);
        const size_t start = out.size();
        out += "[Data" + nn + "]\r\nInstructor=Instructor\r\nAssistant=Assistant\r\nCourse=Course\r\n";
        out += "Section=Section\r\nName=Game " + nn + "\r\nPrintdate=N\r\nPrintHeader=Y\r\n";
        out += "Competitive=Y\r\nCompQuarter=2.4\r\nPrintReverse=N\r\nPrintCover=N\r\nOneCopyPerPlayer=Y\r\n";
        out += "BreakUpByBank=Y\r\nNumberofBanks=8\r\nCurrentCycle=12\r\nHighCycle=12\r\nEconomy=3\r\n";
        out += "Position=2\r\nAutoFutures=Y\r\n";
        for (int b = 1; b <= 8; ++b)
            out += "Bank" + std::to_string(b) + "=Bank" + std::to_string(b) + "\r\nBank" + std::to_string(b) +
                   "Players=3\r\n";
        for (int k = 1; out.size() - start < perGame; ++k)
            out += "Note" + std::to_string(k) + "=" + note + "\r\n";
        out += "\r\n";
    }
    return out;
}

class QuietHost : public tlx::MainWindowHost {
  public:
    void Refresh() override {}
    void ShowDecisionForm(tlx::GameState&, std::function<void()> closed) override { closed(); }
    void ShowGameOptions(tlx::GameState&, std::function<void()> closed) override { closed(); }
    bool ShowReportDialog(tlx::GameState&, std::function<void()>) override { return false; }
    void ShowAbout(const tlx::GameState&) override {}
    void ShowMessage(const std::string&, const std::string&, std::function<void()> closed) override {
        if (closed) closed();
    }
    void SetBusy(bool) override {}
    void PumpEvents() override {}
    void StartIdleTimer() override {}
    void ExitProgram() override {}
};

struct LargeFileFolder {
    explicit LargeFileFolder(int megabytes)
        : folder(fs::temp_directory_path() /
                 ("tlx_bench_settings_" + std::to_string(::getpid()) + "_" + std::to_string(megabytes))) {
        fs::create_directories(folder);
        bytes = LargeSettingsFile(megabytes);
        std::ofstream(folder / "GAMEINI.TLX", std::ios::binary) << bytes;
        tlx::SetProgramFolderForTesting(folder.string());
    }
    ~LargeFileFolder() {
        tlx::SetProgramFolderForTesting("");
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    fs::path folder;
    std::string bytes;
};

// The main window's start-up over the file: what the teacher waits for before the window shows
// (the splash's own three seconds aside).
void BM_StartupWithLargeSettingsFile(benchmark::State& state) {
    const LargeFileFolder files(static_cast<int>(state.range(0)));
    auto gs = tlx::MakeGameState();
    QuietHost host;
    tlx::MainCommands commands(*gs, host, nullptr);
    for (auto _ : state) {
        commands.Startup();
        if (commands.View().games.size() != 99) {
            state.SkipWithError(("the game list holds " + std::to_string(commands.View().games.size()) +
                                 " games: " + commands.View().status)
                                    .c_str());
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(files.bytes.size()));
    state.SetComplexityN(state.range(0));
}
// The program reads no game file larger than 4 MiB (it says the file is too large instead), so the
// largest start-up measured is of about 3 MB, the notes' last lines included.
BENCHMARK(BM_StartupWithLargeSettingsFile)
    ->ArgName("MB")
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Complexity(benchmark::oN);

// The profile text alone: reading the bytes and finding a key of every game's section.
void BM_ProfileTextRead(benchmark::State& state) {
    const std::string bytes = LargeSettingsFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const tlx::ProfileText text(bytes);
        int found = 0;
        std::string value;
        for (int n = 1; n <= 99; ++n)
            found += text.Find("DATA" + std::string(n < 10 ? "0" : "") + std::to_string(n), "CurrentCycle",
                               &value);
        benchmark::DoNotOptimize(found);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ProfileTextRead)
    ->ArgName("MB")
    ->Arg(1)
    ->Arg(8)
    ->Arg(32)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
