// The report dialog's cells, counters and handlers.
#include "printing/report_dialog_logic.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "state/game_limits.h"
#include "state/period_tables.h"

namespace tlx {

namespace {

// The value ReportsFormClose stores in the reload flag; SetupReportsForm sets any nonzero flag
// back to 0.
constexpr int16_t kTrue = -1;

// One copy per player, as many as a cell takes.
std::string DefaultCopies(const ReportDialogInput& game, int bank) {
    // The player count is used only when the switch is "Y" and the bank has at least one player,
    // and it is capped at kMaxCellCopies: 3 players give "3" and 120 give "99". Every other case
    // gives "1".
    if (game.settings.gonecopyperplayer == "Y" && game.model.gplayers(bank) >= 1)
        return std::to_string(std::min<int>(game.model.gplayers(bank), kMaxCellCopies));
    return "1";
}

// The cells of a bank or page flipped together: 0 or less becomes 1, anything else 0.
void Flip(ReportDialogModel& m, int index) {
    // This reads vis unchecked, so callers must keep the index inside the grid. A cell at "0" or
    // "-2" becomes "1", and one at "3" becomes "0".
    SetCell(m, index, CaptionNumber(m.vis[static_cast<size_t>(index)]) <= 0 ? "1" : "0");
}

}  // namespace

std::string QuarterCaption(const CycleState& cycles, int cycle) {
    const std::string label = CycleLabelText(cycles, cycle);
    // An empty cycle label leaves the bare word "Quarter" with no trailing blank.
    return label.empty() ? "Quarter" : "Quarter " + label;
}

int CaptionNumber(const std::string& caption) {
    size_t i = caption.find_first_not_of(" \t");
    // An empty or all-blank caption gives 0.
    if (i == std::string::npos) return 0;
    bool negative = false;
    // Only one sign is taken. "-12" gives -12, while "- 3" gives 0 because no digit follows the
    // sign directly.
    if (caption[i] == '+' || caption[i] == '-') negative = caption[i++] == '-';
    long long n = 0;
    while (i < caption.size() && std::isdigit(static_cast<unsigned char>(caption[i]))) {
        // Reading stops at the first non-digit, so "12ab" gives 12. The cap is applied at each
        // step, so n * 10 cannot overflow, and "99999999" gives 1000000.
        n = std::min<long long>(n * 10 + (caption[i] - '0'), 1000000);
        ++i;
    }
    return static_cast<int>(negative ? -n : n);
}

void SetCell(ReportDialogModel& m, int index, const std::string& caption) {
    // at() throws std::out_of_range for an index outside vis. The cell always ends up as plain
    // decimal text, so " 07x" is stored as "7".
    m.vis.at(static_cast<size_t>(index)) = std::to_string(CaptionNumber(caption));
}

void SetupReportsForm(const ReportDialogInput& game, ReportsReload& reload, ReportDialogModel& m) {
    m.reportyrqtr = QuarterCaption(game.model, game.cycle);
    // The cells and row labels follow the banks in play (at most eight).
    m.banks = std::clamp<int>(game.model.gnumberofbanks, 0, kMaxBanks);
    if (reload.greportsreload) reload.greportsreload = 0;
    // The cells are rebuilt as banks × kBankPages, so 3 banks give 33 cells. They start at "0"
    // until the loop below fills in the defaults.
    m.vis.assign(static_cast<size_t>(m.banks * kBankPages), "0");
    // The countdown marks are reset so they stay one per cell.
    m.visCountedDown.assign(m.vis.size(), false);
    m.copiesNote.clear();
    for (int b = 1; b <= m.banks; ++b) {
        for (int p = 1; p <= kBankPages; ++p) SetCell(m, m.CellIndex(b, p), DefaultCopies(game, b));
        // Each sentence of the note is for a bank whose players exceed what a cell takes. The
        // sentences are joined with single blanks.
        if (game.settings.gonecopyperplayer == "Y" && game.model.gplayers(b) > kMaxCellCopies)
            m.copiesNote += (m.copiesNote.empty() ? "" : " ") + std::string("Bank ") + std::to_string(b) +
                            " has " + std::to_string(game.model.gplayers(b)) +
                            " players, more than a box takes: " + "its pages start at " +
                            std::to_string(kMaxCellCopies) + " copies.";
    }
    m.bankLabels.clear();
    for (int b = 1; b <= m.banks; ++b) m.bankLabels.push_back("Bank " + std::to_string(b));
    m.pageLabels.clear();
    for (int p = 1; p <= kBankPages; ++p) m.pageLabels.push_back("Page " + std::to_string(p));
}

void CountSelectedPages(ReportDialogModel& m) {
    CountSelectedPages(m, m.banks);
}

int16_t CountSelectedPages(ReportDialogModel& m, int banks) {
    long long total = 0;
    for (int b = 1; b <= std::min(banks, m.banks); ++b)
        for (int p = 1; p <= kBankPages; ++p)
            total += CaptionNumber(m.vis[static_cast<size_t>(m.CellIndex(b, p))]);
    // The two instructor boxes add a fixed 3 and 4 pages. For example, 2 banks with every cell at
    // 1 give 22, and with both boxes ticked the total is 29, shown as "Total\n29".
    if (m.printInstr) total += 3;
    if (m.printInstr2) total += 4;
    // The total is clamped to the int16_t range, so a very large sum cannot wrap.
    m.gtotalpages = static_cast<int16_t>(std::clamp<long long>(total, -32768, 32767));
    m.total = "Total\n" + std::to_string(m.gtotalpages);
    return m.gtotalpages;
}

bool NothingChosen(const ReportDialogModel& m, int banks) {
    // A ticked instructor box alone is enough to print.
    if (m.printInstr || m.printInstr2) return false;
    for (int b = 1; b <= std::min(banks, m.banks); ++b)
        for (int p = 1; p <= kBankPages; ++p)
            if (CaptionNumber(m.vis[static_cast<size_t>(m.CellIndex(b, p))]) > 0) return false;
    return true;
}

void ReportsFormLoad(const ReportDialogInput& game, ReportsReload& reload, ReportDialogModel& m) {
    SetupReportsForm(game, reload, m);
    CountSelectedPages(m);
}

void VisClick(ReportDialogModel& m, int index) {
    // Unlike Flip, this turns a negative cell into 0, not 1.
    SetCell(m, index, CaptionNumber(m.vis.at(static_cast<size_t>(index))) != 0 ? "0" : "1");
    CountSelectedPages(m);
}

void BankClick(ReportDialogModel& m, int index) {
    if (index < 0 || index >= m.banks) return;
    for (int p = 1; p <= kBankPages; ++p) Flip(m, m.CellIndex(index + 1, p));
    CountSelectedPages(m);
}

void RptClick(ReportDialogModel& m, int index) {
    if (index < 0 || index >= kBankPages) return;
    for (int b = 1; b <= m.banks; ++b) Flip(m, m.CellIndex(b, index + 1));
    CountSelectedPages(m);
}

void GridClick(ReportDialogModel& m, int row, int column) {
    // Row 0 at column 0 calls RptClick(-1), which returns at once, so the corner does nothing. Row
    // 2, column 3 maps to cell (2-1) × 11 + 2 = 13.
    if (row == 0)
        RptClick(m, column - 1);
    else if (column == 0)
        BankClick(m, row - 1);
    else
        VisClick(m, (row - 1) * kBankPages + column - 1);
}

bool TypeCopies(ReportDialogModel& m, int index, const std::string& text, std::string* why) {
    if (index < 0 || index >= static_cast<int>(m.vis.size())) return false;
    const size_t first = text.find_first_not_of(" \t");
    const size_t last = text.find_last_not_of(" \t");
    // Blanks and tabs are trimmed from both ends. An all-blank text becomes empty and is refused.
    const std::string number = first == std::string::npos ? "" : text.substr(first, last - first + 1);
    // The limit of six characters keeps std::stoi within int. "007" passes this check, while "-1"
    // and "1.5" fail it.
    const bool digits = !number.empty() && number.size() <= 6 &&
                        std::all_of(number.begin(), number.end(),
                                    [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
    // The digit check comes first, so std::stoi only ever sees digits.
    if (!digits || std::stoi(number) > kMaxCellCopies) {
        if (why)
            *why = "Copies must be a whole number from 0 to " + std::to_string(kMaxCellCopies) + ": \"" +
                   text + "\" was not taken.";
        return false;
    }
    SetCell(m, index, number);
    CountSelectedPages(m);
    return true;
}

std::string ResetButtonCaption(const ReportDialogModel& m) {
    return m.resetCaption == "Zero" ? "Ze&ro" : "&Reset";
}

void MenuResetClick(const ReportDialogInput& game, ReportsReload& reload, ReportDialogModel& m) {
    // The initial caption "&Reset" is not "Reset", so the first click zeroes the cells. Clicks
    // then alternate between restoring the defaults and zeroing.
    if (m.resetCaption != "Reset") {
        for (size_t i = 0; i < m.vis.size(); ++i) SetCell(m, static_cast<int>(i), "0");
        CountSelectedPages(m);
        m.resetCaption = "Reset";
    } else {
        // This also clears the reload flag and rebuilds the copies note.
        SetupReportsForm(game, reload, m);
        CountSelectedPages(m);
        m.resetCaption = "Zero";
    }
}

void PrintInstrClick(const ReportsReload& reload, ReportDialogModel& m) {
    // When the reload flag is set and there is more than one bank, the total is left as it was.
    if (reload.greportsreload && m.banks > 1) return;
    CountSelectedPages(m);
}

void ReportsFormClose(ReportsReload& reload, ReportDialogModel& m) {
    reload.greportsreload = kTrue;
    m.closed = true;
}

bool Timer1Timer(bool mouseMoved, ReportDialogModel& m) {
    if (!mouseMoved) return false;
    m.timerEnabled = false;
    return true;
}

bool ReportRefreshPacer::Due(long long nowMs, const ReportDialogModel& m) {
    const bool stateChanged = m.buttonsEnabled != buttonsEnabled_ || m.busy != busy_;
    // A change in the buttons or the busy state is shown at once. Otherwise, after a show at 1000
    // ms, a call at 1030 returns false and one at 1050 returns true.
    if (shown_ && !stateChanged && nowMs - lastMs_ < kIntervalMs) return false;
    shown_ = true;
    lastMs_ = nowMs;
    buttonsEnabled_ = m.buttonsEnabled;
    busy_ = m.busy;
    return true;
}

}  // namespace tlx
