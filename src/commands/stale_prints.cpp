// Stale prints found from the files: each printed quarter's CSV files compared with what a replay
// of the quarter now prints, and the PDF files' times where no CSV file was written. What a print of
// a quarter writes is kept, for this process, under everything that print is made from (the
// decisions up to the quarter, the game's setup and cycle tables, the report files' names and the
// printer's choice): a check where none of it changed compares the files with what is kept, and only
// a quarter whose inputs changed is replayed and laid out again.
#include "commands/stale_prints.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "commands/run_game.h"
#include "filesafety/game_file_spot.h"
#include "filesafety/report_files.h"
#include "gamefiles/decision_file.h"
#include "gamefiles/history_presets.h"
#include "gamefiles/options_settings.h"
#include "platform/program_info.h"
#include "printing/csv_export.h"
#include "printing/page_writer.h"
#include "printing/pdf_naming.h"
#include "printing/print_primitives.h"
#include "printing/recording_device.h"
#include "reports/report_pages.h"
#include "simulation/cycle_runner.h"
#include "state/game_limits.h"
#include "state/period_tables.h"

namespace tlx {

namespace {

// No CSV file of a print is anywhere near this; a larger one is not the program's.
constexpr size_t kLargestCsvFile = 4u << 20;

struct QuarterFiles {
    std::vector<int> csvBanks;          // the banks whose CSV file is there
    std::vector<std::string> csvTaken;  // what others put at CSV names, as the teacher is shown it
    WriteAdvice csvTakenAdvice;         // what removes them
    bool olderPdf = false;              // a PDF file of the quarter older than the decision file
};

bool Earlier(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// A report file's name in the program folder (the naming functions give whole paths).
std::string NameOf(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

QuarterFiles FilesOf(const ReportFiles& reports, const ReportFileNaming& naming,
                     const struct stat* decisions) {
    QuarterFiles files;
    struct stat st {};
    const auto pdf = [&](const std::string& path) {
        if (reports.Believed(NameOf(path), &st) && decisions && Earlier(st.st_mtim, decisions->st_mtim))
            files.olderPdf = true;
    };
    for (int b = 1; b <= kMaxBanks; ++b) {
        const std::string csv = NameOf(BankCsvFileName(naming, b));
        if (reports.Believed(csv, &st))
            files.csvBanks.push_back(b);
        else if (std::string taken = reports.NotBelieved(csv, &files.csvTakenAdvice); !taken.empty())
            files.csvTaken.push_back(std::move(taken));
        pdf(BankPdfFileName(naming, b));
    }
    for (int group = 1; group <= 2; ++group) pdf(InstructorPdfFileName(naming, group));
    return files;
}

// The open game read afresh as a Run reads it before its replay; none when it cannot be read.
std::unique_ptr<GameState> OpenedAsARunOpensIt(const StalePrintsAsk& ask) {
    auto opened = MakeGameState();
    InitPeriodTables(opened->model);
    opened->settings = ask.settings;
    opened->catalogue = ask.catalogue;
    opened->model.gcurrentcycle = ask.cycles.gcurrentcycle;
    ResetGameState(*opened);
    if (!ReadOpenGame(*opened).empty()) return nullptr;
    return opened;
}

// Everything a print of the quarter is made from, as bytes: equal keys give equal CSV files. The
// replay starts from the reset state and reads, of the game read, only the parts the reset keeps
// (the cycle tables, the game's setup, the developer switches) and the decisions of the quarters it
// runs and of the history years the presets fill; the pages read the model and the writer, which
// the file names and the printer's choice set. The current quarter the game was read at is set to
// the quarter's by the replay, and the highest quarter run is read by neither.
class PrintKey {
  public:
    PrintKey(const GameState& opened, const DecisionTable& image, int cycle, const ReportFileNaming& naming,
             const ReportPrinterChoice& choice) {
        const ModelState& m = opened.model;
        Add(cycle);
        Add(m.gcycleyear);
        Add(m.gcyclequarter);
        Add(m.gcyclelabel);
        Add(m.glowp);
        Add(m.glowd);
        Add(m.ggamebanks);
        Add(m.geconomy);
        Add(m.gposition);
        Add(m.gcompetitive);
        Add(m.gcompquarter);
        Add(m.gplayers);
        for (int b = m.gbankname.lo; b <= m.gbankname.hi; ++b) Add(m.gbankname(b));
        Add(static_cast<const DeveloperSwitches&>(m));
        Add(naming.game);
        Add(naming.quarter);
        Add(choice.printer);
        Add(choice.font);
        Add(choice.fontSize);
        const size_t values = DecisionValuesRead(m, cycle);
        bytes_.append(reinterpret_cast<const char*>(image.gdecbuf.data()), values * sizeof(Single));
    }
    const std::string& Bytes() const { return bytes_; }

  private:
    // The decision image from its start up to the last value a replay to cycle reads: those of the
    // quarters 1 .. cycle, and those of the history years that the presets are loaded into.
    static size_t DecisionValuesRead(const ModelState& m, int cycle) {
        int last = 0;
        const auto reach = [&](int year, int quarter) {
            for (int b = 1; b <= kMaxBanks; ++b)
                last = std::max(last, DecisionValueNumber(year, quarter, b, kDecisionsPerBank));
        };
        for (int year = 1; year <= 2; ++year)
            for (int quarter = 1; quarter <= 4; ++quarter) reach(year, quarter);
        for (int c = 1; c <= cycle; ++c) reach(m.gcycleyear(c), m.gcyclequarter(c));
        return static_cast<size_t>(last);
    }
    template <typename T>
    void Add(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        bytes_.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    void Add(const std::string& text) {
        Add(text.size());
        bytes_ += text;
    }
    std::string bytes_;
};

// What a print of a quarter writes to the CSV files, by bank (1 .. the banks in play); replayed
// marks a replay that got through (one that fails leaves nothing to compare with).
struct PrintedCsv {
    bool replayed = false;
    std::vector<std::string> bank;
};

// The CSV files of a print of the quarter, from a replay of the game up to it as the Run command
// replays it (the decision image given, read once) and every bank's pages laid out silently, in the
// print's order: a bank's CSV file is what the export grids hold once its pages are done.
PrintedCsv PrintOf(const GameState& opened, const DecisionTable& image, int cycle,
                   const ReportFileNaming& naming, const ReportPrinterChoice& choice) {
    PrintedCsv printed;
    auto replay = std::make_unique<GameState>(opened);
    ModelState& model = replay->model;
    SetCurrentCycle(model, cycle);
    std::copy(image.gdecbuf.data(), image.gdecbuf.data() + kDecisionValues, replay->decisions.gdecbuf.data());
    LoadNewDec(replay->decisions, model.d);
    RunCycle(model, replay->decisions, nullptr);
    if (model.grunfailed != 0) return printed;
    printed.replayed = true;
    // The state the reports print: standing after the quarter run, with its labels and banks.
    const int16_t ran = model.gcurrentcycle;
    SetCurrentCycle(model, ran);
    model.ghighcycle = std::max(model.ghighcycle, ran);
    ++model.gcurrentcycle;

    RecordingDevice device;
    PageWriter writer(device);
    writer.gprinting = 0;
    writer.gprintcycle = ran;
    writer.naming = naming;
    const ReportPages pages = StandardReportPages();
    const int inPlay = std::min<int>(model.gnumberofbanks, kMaxBanks);
    printed.bank.resize(static_cast<size_t>(std::max(inPlay, 0)) + 1);
    for (int b = 1; b <= inPlay; ++b) {
        writer.gexportbank = static_cast<int16_t>(b);
        InitPrinter(writer, choice);
        for (int p = 1; p <= kBankPages; ++p)
            if (PageProc page = pages.bank[static_cast<size_t>(p)])
                page(model, writer, static_cast<int16_t>(b));
        printed.bank[static_cast<size_t>(b)] = BankExportText(writer.exports, b);
    }
    return printed;
}

// The prints worked out in this process, under their keys. Only the quarters of one game are
// ever asked for at a time, so a handful of versions of each is plenty; the oldest go first. Checks
// on several threads share it: each print is handed out as a whole, and one worked out while
// another check used the same key is kept once.
class KeptPrints {
  public:
    // The print of the quarter, laid out here (*laidOut counts it) unless it is kept.
    std::shared_ptr<const PrintedCsv> Of(const GameState& opened, const DecisionTable& image, int cycle,
                                         const ReportFileNaming& naming, const ReportPrinterChoice& choice,
                                         int* laidOut) {
        PrintKey key(opened, image, cycle, naming, choice);
        if (auto kept = Find(key.Bytes())) return kept;
        ++*laidOut;
        // Laid out outside the lock: a check of another thread is not held up by this one's.
        auto printed = std::make_shared<const PrintedCsv>(PrintOf(opened, image, cycle, naming, choice));
        const std::lock_guard lock(mutex_);
        if (kept_.size() >= kMostKept)
            kept_.erase(std::min_element(kept_.begin(), kept_.end(),
                                         [](const Entry& a, const Entry& b) { return a.used < b.used; }));
        kept_.push_back({key.Bytes(), printed, ++uses_});
        return printed;
    }

  private:
    std::shared_ptr<const PrintedCsv> Find(const std::string& key) {
        const std::lock_guard lock(mutex_);
        for (Entry& e : kept_)
            if (e.key == key) {
                e.used = ++uses_;
                return e.printed;
            }
        return nullptr;
    }
    static constexpr size_t kMostKept = 64;
    struct Entry {
        std::string key;
        std::shared_ptr<const PrintedCsv> printed;
        uint64_t used = 0;
    };
    std::mutex mutex_;
    std::vector<Entry> kept_;
    uint64_t uses_ = 0;
};

KeptPrints& Kept() {
    static KeptPrints kept;
    return kept;
}

// Whether the CSV files of the banks given hold what a print of the quarter writes now. False when
// one differs; true when all agree or the replay fails (nothing to compare with). A bank beyond
// those in play, or a file that cannot be read, is not compared. *laidOut counts the print where it
// was laid out here, not kept.
bool CsvFilesAgree(const GameState& opened, const DecisionTable& image, const ReportPrinterChoice& choice,
                   int cycle, const std::vector<int>& banks, const ReportFileNaming& naming,
                   const ReportFiles& reports, int* laidOut) {
    const std::shared_ptr<const PrintedCsv> kept = Kept().Of(opened, image, cycle, naming, choice, laidOut);
    const PrintedCsv& printed = *kept;
    if (!printed.replayed) return true;
    for (const int b : banks) {
        if (static_cast<size_t>(b) >= printed.bank.size()) continue;
        std::string bytes;
        uint64_t size = 0;
        if (!reports.Read(NameOf(BankCsvFileName(naming, b)), kLargestCsvFile, &bytes, &size)) continue;
        if (size != bytes.size() || bytes != printed.bank[static_cast<size_t>(b)]) return false;
    }
    return true;
}

std::string QuarterList(const CycleState& cycles, const std::vector<int>& quarters) {
    std::string list;
    for (size_t i = 0; i < quarters.size(); ++i)
        list += (i == 0                     ? ""
                 : i + 1 == quarters.size() ? " and "
                                            : ", ") +
                CycleLabelText(cycles, quarters[i]);
    return list;
}

// What the note says of the quarters whose PDF files alone tell of them: those printed without CSV
// files, and, each on its own, a quarter where others' entries stand at its CSV files' names, which
// are named: its CSV files may well have been there before them.
std::string OlderPdfNote(const CycleState& cycles, const StalePrints& stale) {
    std::vector<int> without;
    std::string taken;
    for (const int cycle : stale.olderThanDecisions) {
        const auto at = std::find_if(stale.csvNamesTaken.begin(), stale.csvNamesTaken.end(),
                                     [cycle](const auto& q) { return q.first == cycle; });
        if (at == stale.csvNamesTaken.end()) {
            without.push_back(cycle);
            continue;
        }
        const std::string quarter = CycleLabelText(cycles, cycle);
        std::string entries;
        for (size_t i = 0; i < at->second.size(); ++i)
            entries += (i == 0 ? "" : i + 1 == at->second.size() ? " and " : ", ") + at->second[i];
        taken += std::string(taken.empty() ? "" : "; ") + "the PDF files of the report of " + quarter +
                 " are older than the decision file's last change, and at its CSV files' names stand " +
                 entries + ", no print of the class, so nothing tells whether its figures changed: where a " +
                 "decision of " + quarter + " or before changed since, print it again";
    }
    if (without.empty()) return taken;
    const bool many = without.size() > 1;
    const std::string quarters = QuarterList(cycles, without);
    const std::string older =
        std::string(many ? "the reports of " : "the report of ") + quarters + (many ? " were" : " was") +
        " printed without CSV files, which would tell whether " + (many ? "their" : "its") +
        " figures changed, and " + (many ? "their" : "its") +
        " PDF files are older than the decision file's last change: where a decision of " +
        (many ? "such a quarter" : quarters) + " or before changed since, print " + (many ? "each" : "it") +
        " again";
    return taken.empty() ? older : older + "; " + taken;
}

}  // namespace

StalePrintsAsk StalePrintsAskOf(const GameState& gs) {
    return {gs.settings, gs.catalogue, gs.model};
}

std::optional<StalePrints> FindStalePrints(const StalePrintsAsk& ask, const std::function<bool()>& givenUp) {
    StalePrints stale;
    // A data folder that is not used is not looked into: its refusal is told on its own.
    if (!ask.settings.gdatarefusal.empty()) return stale;
    const int index = ask.catalogue.ggameindex;
    if (index < ask.catalogue.ggamename.lo || index > ask.catalogue.ggamename.hi || index < 1) return stale;
    const std::string name = ask.catalogue.ggamename(index);
    const GameFileSpot decisions = PlaceGameFile(DecisionFilePath(ask.settings, ask.catalogue.ggamenumber));
    const bool decisionsThere = decisions.exists;
    const ReportFiles reports(ProgramFolder(), decisions);
    std::vector<std::pair<int, QuarterFiles>> printed;
    for (int c = 1; c <= kLastDecidedCycle; ++c) {
        QuarterFiles files =
            FilesOf(reports, {name, ask.cycles.gcyclelabel(c)}, decisionsThere ? &decisions.st : nullptr);
        if (!files.csvBanks.empty() || files.olderPdf) printed.emplace_back(c, std::move(files));
    }
    if (printed.empty() || !decisionsThere) return stale;

    std::unique_ptr<GameState> opened;
    ReportPrinterChoice choice;
    auto image = std::make_unique<DecisionTable>();
    DecisionStatus read;
    for (const auto& [cycle, files] : printed) {
        if (givenUp && givenUp()) return std::nullopt;
        // Where no CSV file was written (printed without spreadsheets) only the times can tell.
        if (files.csvBanks.empty()) {
            stale.olderThanDecisions.push_back(cycle);
            if (!files.csvTaken.empty()) {
                stale.csvNamesTaken.emplace_back(cycle, files.csvTaken);
                stale.takenAdvice.Add(files.csvTakenAdvice);
            }
            continue;
        }
        if (!opened) {
            opened = OpenedAsARunOpensIt(ask);
            if (!opened) return StalePrints{};
            // The printer's choice, read once with the game: every quarter's print is made with it.
            choice = ReadPrintChoice(opened->settings);
            ReadDecisionFile(opened->settings, *image, read, opened->catalogue.ggamenumber);
            // A file missing, cut short or unreadable is told as such; what a Run would give is not known.
            if (read.gdecread != DecisionFileRead::Read) return StalePrints{};
        }
        if (!CsvFilesAgree(*opened, *image, choice, cycle, files.csvBanks,
                           {name, opened->model.gcyclelabel(cycle)}, reports, &stale.laidOut))
            stale.changed.push_back(cycle);
    }
    return stale;
}

std::string StalePrintsText(const CycleState& cycles, const StalePrints& stale) {
    const std::string how =
        " (type the quarter in the period box, Run A Cycle, Print Reports, as the README's step 10 says)";
    std::string note;
    if (!stale.changed.empty()) {
        const bool many = stale.changed.size() > 1;
        note = std::string(many ? "the printed reports of " : "the printed report of ") +
               QuarterList(cycles, stale.changed) + (many ? " no longer show" : " no longer shows") +
               " what a Run gives now, as decisions or options changed since " +
               (many ? "they were" : "it was") + " printed: print " + (many ? "each" : "it") + " again" + how;
    }
    if (!stale.olderThanDecisions.empty()) {
        const std::string older = OlderPdfNote(cycles, stale) + (note.empty() ? how : "");
        note = note.empty() ? older : note + "; " + older;
    }
    return note;
}

std::string StalePrintsNote(const GameState& gs, WriteAdvice* advice) {
    const StalePrintsAsk ask = StalePrintsAskOf(gs);
    const StalePrints stale = FindStalePrints(ask).value_or(StalePrints{});
    if (advice) *advice = stale.takenAdvice;
    return StalePrintsText(ask.cycles, stale);
}

}  // namespace tlx
