// Stale prints found from the files: each printed quarter's CSV files compared with what a replay
// of the quarter now prints, and the PDF files' times where no CSV file was written.
#include "commands/stale_prints.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "commands/run_game.h"
#include "filesafety/file_read.h"
#include "gamefiles/decision_file.h"
#include "gamefiles/history_presets.h"
#include "gamefiles/options_settings.h"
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
    std::vector<int> csvBanks;  // the banks whose CSV file is there
    bool olderPdf = false;      // a PDF file of the quarter older than the decision file
};

bool Earlier(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

bool RegularFile(const std::string& path, struct stat* st) {
    return ::stat(path.c_str(), st) == 0 && S_ISREG(st->st_mode);
}

QuarterFiles FilesOf(const ReportFileNaming& naming, const struct stat* decisions) {
    QuarterFiles files;
    struct stat st {};
    const auto pdf = [&](const std::string& path) {
        if (RegularFile(path, &st) && decisions && Earlier(st.st_mtim, decisions->st_mtim))
            files.olderPdf = true;
    };
    for (int b = 1; b <= kMaxBanks; ++b) {
        if (RegularFile(BankCsvFileName(naming, b), &st)) files.csvBanks.push_back(b);
        pdf(BankPdfFileName(naming, b));
    }
    for (int group = 1; group <= 2; ++group) pdf(InstructorPdfFileName(naming, group));
    return files;
}

// The open game read afresh as a Run reads it before its replay; none when it cannot be read.
std::unique_ptr<GameState> OpenedAsARunOpensIt(const GameState& gs) {
    auto opened = MakeGameState();
    InitPeriodTables(opened->model);
    opened->settings = gs.settings;
    opened->catalogue = gs.catalogue;
    opened->model.gcurrentcycle = gs.model.gcurrentcycle;
    ResetGameState(*opened);
    if (!ReadOpenGame(*opened).empty()) return nullptr;
    return opened;
}

// Whether the CSV files of the banks given hold what a print of the quarter writes now, from a
// replay of the game up to it as the Run command replays it (the decision image given, read once).
// False when one differs; true when all agree or the replay fails (nothing to compare with).
bool CsvFilesAgree(const GameState& opened, const DecisionTable& image, int cycle,
                   const std::vector<int>& banks, const ReportFileNaming& naming) {
    auto replay = std::make_unique<GameState>(opened);
    ModelState& model = replay->model;
    SetCurrentCycle(model, cycle);
    std::copy(image.gdecbuf.data(), image.gdecbuf.data() + kDecisionValues, replay->decisions.gdecbuf.data());
    LoadNewDec(replay->decisions, model.d);
    RunCycle(model, replay->decisions, nullptr);
    if (model.grunfailed != 0) return true;
    // The state the reports print: standing after the quarter run, with its labels and banks.
    const int16_t ran = model.gcurrentcycle;
    SetCurrentCycle(model, ran);
    model.ghighcycle = std::max(model.ghighcycle, ran);
    ++model.gcurrentcycle;

    // The pages of every bank, in the print's order, laid out silently: a bank's CSV file is what
    // the export grids hold once its pages are done.
    RecordingDevice device;
    PageWriter writer(device);
    writer.gprinting = 0;
    writer.gprintcycle = ran;
    writer.naming = naming;
    const ReportPages pages = StandardReportPages();
    const ReportPrinterChoice choice = ReadPrintChoice(replay->settings);
    const int inPlay = std::min<int>(model.gnumberofbanks, kMaxBanks);
    const int last = std::min(inPlay, banks.empty() ? 0 : banks.back());
    for (int b = 1; b <= last; ++b) {
        writer.gexportbank = static_cast<int16_t>(b);
        InitPrinter(writer, choice);
        for (int p = 1; p <= kBankPages; ++p)
            if (PageProc page = pages.bank[static_cast<size_t>(p)])
                page(model, writer, static_cast<int16_t>(b));
        if (std::find(banks.begin(), banks.end(), b) == banks.end()) continue;
        std::string bytes;
        uint64_t size = 0;
        if (!ReadFileHead(PlaceGameFile(BankCsvFileName(naming, b)), kLargestCsvFile, &bytes, &size, nullptr))
            continue;
        if (size != bytes.size() || bytes != BankExportText(writer.exports, b)) return false;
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

}  // namespace

StalePrints FindStalePrints(const GameState& gs) {
    StalePrints stale;
    // A data folder that is not used is not looked into: its refusal is told on its own.
    if (!gs.settings.gdatarefusal.empty()) return stale;
    const int index = gs.catalogue.ggameindex;
    if (index < gs.catalogue.ggamename.lo || index > gs.catalogue.ggamename.hi || index < 1) return stale;
    const std::string name = gs.catalogue.ggamename(index);
    struct stat decisions {};
    const bool decisionsThere =
        RegularFile(DecisionFilePath(gs.settings, gs.catalogue.ggamenumber), &decisions);
    std::vector<std::pair<int, QuarterFiles>> printed;
    for (int c = 1; c <= kLastDecidedCycle; ++c) {
        QuarterFiles files = FilesOf({name, gs.model.gcyclelabel(c)}, decisionsThere ? &decisions : nullptr);
        if (!files.csvBanks.empty() || files.olderPdf) printed.emplace_back(c, std::move(files));
    }
    if (printed.empty() || !decisionsThere) return stale;

    std::unique_ptr<GameState> opened;
    auto image = std::make_unique<DecisionTable>();
    DecisionStatus read;
    for (const auto& [cycle, files] : printed) {
        // Where no CSV file was written (printed without spreadsheets) only the times can tell.
        if (files.csvBanks.empty()) {
            stale.olderThanDecisions.push_back(cycle);
            continue;
        }
        if (!opened) {
            opened = OpenedAsARunOpensIt(gs);
            if (!opened) return {};
            ReadDecisionFile(opened->settings, *image, read, opened->catalogue.ggamenumber);
            // A file missing, cut short or unreadable is told as such; what a Run would give is not known.
            if (read.gdecread != DecisionFileRead::Read) return {};
        }
        if (!CsvFilesAgree(*opened, *image, cycle, files.csvBanks, {name, opened->model.gcyclelabel(cycle)}))
            stale.changed.push_back(cycle);
    }
    return stale;
}

std::string StalePrintsNote(const GameState& gs) {
    const StalePrints stale = FindStalePrints(gs);
    const CycleState& cycles = gs.model;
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
        const bool many = stale.olderThanDecisions.size() > 1;
        const std::string quarters = QuarterList(cycles, stale.olderThanDecisions);
        const std::string older =
            std::string(many ? "the reports of " : "the report of ") + quarters + (many ? " were" : " was") +
            " printed without CSV files, which would tell whether " + (many ? "their" : "its") +
            " figures changed, and " + (many ? "their" : "its") +
            " PDF files are older than the decision file's last change: where a decision of " +
            (many ? "such a quarter" : quarters) + " or before changed since, print " +
            (many ? "each" : "it") + " again" + (note.empty() ? how : "");
        note = note.empty() ? older : note + "; " + older;
    }
    return note;
}

}  // namespace tlx
