// A whole print run on the program's Qt print device: every page of the eight banks of an
// end-to-end fixture game (quarter 4.4) and both instructor jobs, written as PDF files through
// the built-in PDF printer. Reports the wall time of a run (median of the repetitions) and, where
// the kernel lets a process count its own instructions, the instructions of a run; where it does
// not (no hardware counters, as in many virtual machines), the label says so.
//
//   BM_PrintEightBanks      the run alone, on a host that shows nothing
//   BM_PrintThroughDialog   the run as the teacher starts it: the report dialog shown, every page
//                           of the game's 1, 4 or 8 banks, both instructor jobs and the spreadsheet
//                           files, its Print button pressed; the dialog's own host shows the
//                           counters and cells and the window repaints while the run goes on.
//                           The process has printed before, so this is a later print.
//   BM_FreshProgramPrint    the first print after start-up, as the teacher's first print of the
//                           day: each measurement is a new process that starts Qt, runs the game
//                           and prints through the dialog (the time is of that print); it then
//                           prints three more times (later_ms, their median), with the processor
//                           time of all its threads for each (first_cpu_ms, later_cpu_ms), and
//                           reports its peak memory (peak_MiB). heap:1 sets the heap as the program does
//                           before Qt starts (platform/heap_tuning.h), heap:0 leaves the C library's
//                           defaults, so both are measured in one sitting.
//
//   bench_print                        the benchmark (Google Benchmark flags apply, except
//                                      that each benchmark here fixes its own repetitions of one
//                                      iteration); the process sets its heap as the program does
//   bench_print --glibc-heap           the same with the C library's default heap settings
//   bench_print --keep=DIR [options]   one run, the PDF files kept in DIR, for comparing pages
//     --fontsize=N  report font size (settings key "fontsize"; default: none, i.e. 10 points)
//     --economy=E --cycle=C --long-names   which fixture game is printed
//   bench_print --once [options]       one run and nothing else (for valgrind --tool=callgrind)
//   bench_print --fresh-print=BANKS    one measurement of BM_FreshProgramPrint: prints
//                                      "fresh-print FIRST_S LATER_S FIRST_CPU_S LATER_CPU_S PEAK_KIB"
#include <benchmark/benchmark.h>
#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QApplication>
#include <QPushButton>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "../tests/endtoend/fixture_games.h"
#include "../tests/support/print_everything.h"
#include "commands/game_state.h"
#include "commands/run_game.h"
#include "platform/heap_tuning.h"
#include "platform/profile_file.h"
#include "platform/program_info.h"
#include "platform/registry_store.h"
#include "printing/print_job.h"
#include "printing/report_dialog_logic.h"
#include "reports/report_pages.h"
#include "ui/qt_print_device.h"
#include "ui/report_dialog.h"

namespace {

using tlx::endtoend::FixtureGame;
using tlx::endtoend::FixtureVariant;

struct Options {
    int economy = 3;
    int cycle = tlx::endtoend::kLastCycle;
    int fontSize = 0;  // 0: the key is not written
    int banks = tlx::endtoend::kTeams;
    bool longNames = false;
    std::string keep;
    bool once = false;
    bool glibcHeap = false;
    int freshPrintBanks = 0;  // > 0: this process is one measurement of BM_FreshProgramPrint
};

Options g_options;

using InstructionCounterFn = std::function<void()>;

// The fixture game run to the chosen quarter, ready to print as the report dialog finds it.
class PrintGame {
  public:
    explicit PrintGame(const Options& o)
        : folder_(std::filesystem::temp_directory_path() /
                  ("tlx_bench_print_" + std::to_string(::getpid()) + "_" + std::to_string(o.banks))),
          game_(folder_, Setup(o)) {
        if (o.longNames)
            for (int b = 1; b <= o.banks; ++b)
                tlx::WritePrivateProfileString(game_.Section(), "Bank" + std::to_string(b), LongBankName(b),
                                               game_.SettingsFile());
        if (o.fontSize > 0)
            tlx::WritePrivateProfileString("DATA", "fontsize", std::to_string(o.fontSize),
                                           game_.SettingsFile());
        gs_ = game_.Run(o.cycle);
        if (gs_->model.grunfailed) throw std::runtime_error(gs_->model.grunmessage);
        gs_->model.gcurrentcycle = static_cast<int16_t>(gs_->model.glastruncycle + 1);
        gs_->catalogue.ggamename(1) = "Bench";
        gs_->catalogue.ggameindex = 1;
        tlx::KeepRunResult(*gs_);
    }
    ~PrintGame() {
        tlx::SetProgramFolderForTesting("");
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    static std::string LongBankName(int b) {
        std::string name = "First Commercial Savings and Trust Bank " + std::to_string(b);
        name.resize(40, 'x');
        return name;
    }

    // Every page of every bank and both instructor jobs, on the PDF printer.
    void PrintAll() {
        tlx::SetProgramFolderForTesting(folder_.string());
        tlx::RegistryStore registry;
        tlx::ui::QtPrintDevice device(nullptr, registry);
        tlx::test::PrintEveryReport(*gs_, device, registry, false, pages_);
        if (gs_->printOutcome.gprintfailed) throw std::runtime_error(gs_->printOutcome.gprintproblem);
    }

    // The same run from the report dialog, as its Print button starts it; returns its wall time in
    // seconds (the dialog is made, filled and shown before the clock starts).
    double PrintThroughDialog(InstructionCounterFn start, InstructionCounterFn stop) {
        tlx::SetProgramFolderForTesting(folder_.string());
        tlx::RegistryStore registry;
        tlx::ui::QtPrintDevice device(nullptr, registry);
        tlx::ui::ReportDialog dialog(*gs_, device, registry, pages_);
        tlx::ReportDialogModel& model = dialog.Model();
        for (auto& c : model.vis) c = "1";
        model.printInstr = model.printInstr2 = true;
        model.createSpreadsheets = true;
        tlx::CountSelectedPages(model);
        dialog.Refresh();
        dialog.show();
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        auto* print = dialog.findChild<QPushButton*>("Command1_0");
        if (!print) throw std::runtime_error("the dialog has no Print button");
        start();
        const auto t0 = std::chrono::steady_clock::now();
        print->click();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        stop();
        if (gs_->printOutcome.gprintfailed) throw std::runtime_error(gs_->printOutcome.gprintproblem);
        if (model.toGo != "To Go\n0") throw std::runtime_error("the run did not count down to 0");
        dialog.Exit();
        return seconds;
    }

    std::vector<std::filesystem::path> PdfFiles() const {
        std::vector<std::filesystem::path> files;
        for (const auto& e : std::filesystem::directory_iterator(folder_))
            if (e.path().extension() == ".pdf") files.push_back(e.path());
        return files;
    }

  private:
    static FixtureVariant Setup(const Options& o) {
        FixtureVariant s;
        s.economy = o.economy;
        s.banks = o.banks;
        return s;
    }
    std::filesystem::path folder_;
    FixtureGame game_;
    std::unique_ptr<tlx::GameState> gs_;
    const tlx::ReportPages pages_ = tlx::StandardReportPages();
};

// The instructions this process and the threads it starts run in user space, where the kernel allows counting
// them.
class InstructionCounter {
  public:
    InstructionCounter() {
        perf_event_attr attr;
        std::memset(&attr, 0, sizeof attr);
        attr.type = PERF_TYPE_HARDWARE;
        attr.size = sizeof attr;
        attr.config = PERF_COUNT_HW_INSTRUCTIONS;
        attr.disabled = 1;
        attr.exclude_kernel = 1;
        attr.exclude_hv = 1;
        // The print's worker threads draw most of the pages: count them too. Their counts are added
        // when they end, which they do when the print device that started them goes.
        attr.inherit = 1;
        fd_ = static_cast<int>(::syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
    }
    ~InstructionCounter() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool Works() const { return fd_ >= 0; }
    void Start() {
        if (fd_ < 0) return;
        ::ioctl(fd_, PERF_EVENT_IOC_RESET, 0);
        ::ioctl(fd_, PERF_EVENT_IOC_ENABLE, 0);
    }
    double Stop() {
        if (fd_ < 0) return 0;
        ::ioctl(fd_, PERF_EVENT_IOC_DISABLE, 0);
        long long n = 0;
        if (::read(fd_, &n, sizeof n) != sizeof n) return 0;
        return static_cast<double>(n);
    }

  private:
    int fd_ = -1;
};

void ReportInstructions(benchmark::State& state, const InstructionCounter& counter, double instructions) {
    if (counter.Works() && instructions > 0)
        state.counters["instructions"] = benchmark::Counter(instructions, benchmark::Counter::kAvgIterations);
    else
        state.SetLabel("instructions not counted: no hardware counters here");
}

void BM_PrintEightBanks(benchmark::State& state) {
    PrintGame game(g_options);
    InstructionCounter counter;
    double instructions = 0;
    for (auto _ : state) {
        counter.Start();
        game.PrintAll();
        instructions += counter.Stop();
    }
    ReportInstructions(state, counter, instructions);
}
BENCHMARK(BM_PrintEightBanks)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);

void BM_PrintThroughDialog(benchmark::State& state) {
    Options o = g_options;
    o.banks = static_cast<int>(state.range(0));
    PrintGame game(o);
    InstructionCounter counter;
    double instructions = 0;
    for (auto _ : state) {
        const double seconds =
            game.PrintThroughDialog([&] { counter.Start(); }, [&] { instructions += counter.Stop(); });
        state.SetIterationTime(seconds);
    }
    ReportInstructions(state, counter, instructions);
}
BENCHMARK(BM_PrintThroughDialog)
    ->ArgName("banks")
    ->Arg(1)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(7);

// The processor time of this process and all its threads so far, in seconds.
double ProcessCpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// One measurement of BM_FreshProgramPrint, as a new process of this program reports it: the wall
// and processor seconds of the first print and the medians of the three later ones, and the
// process's peak memory.
struct FreshPrint {
    double first = 0, later = 0, firstCpu = 0, laterCpu = 0;
    long peakKiB = 0;
};

FreshPrint MeasureInFreshProcess(int banks, bool glibcHeap) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string command = "'" + self + "' --fresh-print=" + std::to_string(banks) +
                          " --economy=" + std::to_string(g_options.economy) +
                          " --cycle=" + std::to_string(g_options.cycle);
    if (g_options.fontSize > 0) command += " --fontsize=" + std::to_string(g_options.fontSize);
    if (g_options.longNames) command += " --long-names";
    if (glibcHeap) command += " --glibc-heap";
    FILE* out = ::popen(command.c_str(), "r");
    if (!out) throw std::runtime_error("cannot start " + command);
    FreshPrint r;
    bool found = false;
    char line[256];
    while (std::fgets(line, sizeof line, out))
        if (std::sscanf(line, "fresh-print %lf %lf %lf %lf %ld", &r.first, &r.later, &r.firstCpu, &r.laterCpu,
                        &r.peakKiB) == 5)
            found = true;
    const int status = ::pclose(out);
    if (status != 0 || !found) throw std::runtime_error("the measuring process failed: " + command);
    return r;
}

void BM_FreshProgramPrint(benchmark::State& state) {
    const int banks = static_cast<int>(state.range(0));
    const bool glibcHeap = state.range(1) == 0;
    double later = 0, firstCpu = 0, laterCpu = 0, peak = 0;
    for (auto _ : state) {
        FreshPrint m;
        try {
            m = MeasureInFreshProcess(banks, glibcHeap);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
        state.SetIterationTime(m.first);
        later += m.later * 1e3;
        firstCpu += m.firstCpu * 1e3;
        laterCpu += m.laterCpu * 1e3;
        peak += static_cast<double>(m.peakKiB) / 1024.0;
    }
    using C = benchmark::Counter;
    state.counters["later_ms"] = C(later, C::kAvgIterations);
    state.counters["first_cpu_ms"] = C(firstCpu, C::kAvgIterations);
    state.counters["later_cpu_ms"] = C(laterCpu, C::kAvgIterations);
    state.counters["peak_MiB"] = C(peak, C::kAvgIterations);
}
BENCHMARK(BM_FreshProgramPrint)
    ->ArgNames({"banks", "heap"})
    ->ArgsProduct({{1, 4, 8}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5);

// The measuring process of BM_FreshProgramPrint: the game set up and run, then the first print
// through the dialog and three more.
int FreshPrintChild() {
    Options o = g_options;
    o.banks = g_options.freshPrintBanks;
    PrintGame game(o);
    double cpu0 = 0, cpu = 0;
    auto start = [&] { cpu0 = ProcessCpuSeconds(); };
    // RUSAGE_SELF counts every thread of the process, the print workers included.
    auto stop = [&] { cpu = ProcessCpuSeconds() - cpu0; };
    const double first = game.PrintThroughDialog(start, stop);
    const double firstCpu = cpu;
    std::vector<double> later, laterCpu;
    for (int i = 0; i < 3; ++i) {
        later.push_back(game.PrintThroughDialog(start, stop));
        laterCpu.push_back(cpu);
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("fresh-print %.6f %.6f %.6f %.6f %ld\n", first, median(later), firstCpu, median(laterCpu),
                usage.ru_maxrss);
    return 0;
}

bool Flag(const char* arg, const char* name, std::string* value) {
    const size_t n = std::strlen(name);
    if (std::strncmp(arg, name, n) != 0) return false;
    if (arg[n] == '=') {
        *value = arg + n + 1;
        return true;
    }
    if (arg[n] == '\0') {
        value->clear();
        return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // Our own flags are taken out before Google Benchmark reads the rest.
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        std::string v;
        if (Flag(argv[i], "--keep", &v)) {
            g_options.keep = v;
        } else if (Flag(argv[i], "--once", &v)) {
            g_options.once = true;
        } else if (Flag(argv[i], "--fontsize", &v)) {
            g_options.fontSize = std::stoi(v);
        } else if (Flag(argv[i], "--economy", &v)) {
            g_options.economy = std::stoi(v);
        } else if (Flag(argv[i], "--cycle", &v)) {
            g_options.cycle = std::stoi(v);
        } else if (Flag(argv[i], "--long-names", &v)) {
            g_options.longNames = true;
        } else if (Flag(argv[i], "--glibc-heap", &v)) {
            g_options.glibcHeap = true;
        } else if (Flag(argv[i], "--fresh-print", &v)) {
            g_options.freshPrintBanks = std::stoi(v);
        } else {
            rest.push_back(argv[i]);
        }
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The heap as the program sets it, before Qt starts any thread.
    if (!g_options.glibcHeap) tlx::TuneHeapForPrinting();
    int qargc = 1;
    QApplication app(qargc, argv);

    if (g_options.freshPrintBanks > 0) {
        try {
            return FreshPrintChild();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
    }
    if (!g_options.keep.empty() || g_options.once) {
        PrintGame game(g_options);
        game.PrintAll();
        if (!g_options.keep.empty()) {
            std::filesystem::create_directories(g_options.keep);
            for (const auto& f : game.PdfFiles())
                std::filesystem::copy_file(f, std::filesystem::path(g_options.keep) / f.filename(),
                                           std::filesystem::copy_options::overwrite_existing);
        }
        return 0;
    }
    int bargc = static_cast<int>(rest.size());
    benchmark::Initialize(&bargc, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
