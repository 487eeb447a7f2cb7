// The report dialog without the window: the copy cells of every page of every bank, the
// instructor and spreadsheet boxes, the counters, and the handlers of its controls and commands.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "printing/print_settings.h"
#include "state/model_state.h"

namespace tlx {

constexpr int kBankPages = 11;

struct ReportDialogModel {
    int banks = 0;                        // rows of cells, gnumberofbanks at set-up
    std::vector<std::string> vis;         // copy cells: index (b - 1) x 11 + (p - 1)
    std::vector<bool> visCountedDown;     // counted down to 0 by a run: in the dialog's own colours
    std::vector<std::string> bankLabels;  // "Bank 1" ..
    std::vector<std::string> pageLabels;  // "Page 1" .. "Page 11"
    std::string reportyrqtr = "Quarter 2.2";
    std::string total = "Total";  // numpages(0)
    std::string toGo;             // numpages(1), set during a run only
    bool printInstr = false;
    bool printInstr2 = false;
    bool createSpreadsheets = true;
    bool preview = false;  // read by nothing
    std::string resetCaption = "&Reset";
    bool buttonsEnabled = true;  // the four command buttons
    bool busy = false;           // hourglass pointer
    bool timerEnabled = true;
    bool closed = false;
    int16_t gtotalpages = 0;  // the cells' copies plus the ticked instructor pages
    std::string notice;       // what a command that did nothing tells the teacher; shown once, then cleared
    // Banks whose players are more copies than a cell takes, which start at the most it takes;
    // empty when there are none.
    std::string copiesNote;

    int CellIndex(int bank, int page) const { return (bank - 1) * kBankPages + (page - 1); }
};

// The whole number a caption begins with (0 when it begins with none).
int CaptionNumber(const std::string& caption);
// Sets a cell's caption as its number's decimal text (an empty caption becomes "0").
void SetCell(ReportDialogModel& m, int index, const std::string& caption);

// What the report dialog reads of the open game: the banks in play, their players and the period
// labels of the run the reports print, the quarter that run ran (the one the reports print, an
// index of the period tables), and the one-copy-per-player switch.
struct ReportDialogInput {
    const ModelState& model;
    int16_t cycle;
    const PrintSettings& settings;
};

// The caption of the quarter the reports print: "Quarter 2.3"; "Quarter" for a cycle outside the
// period tables.
std::string QuarterCaption(const CycleState& cycles, int cycle);

// Form_Load: SetupReportsForm and CountSelectedPages.
void ReportsFormLoad(const ReportDialogInput& game, ReportsReload& reload, ReportDialogModel& m);
// The quarter caption and every cell at the default copies of its bank; the reports-reload flag
// is cleared.
void SetupReportsForm(const ReportDialogInput& game, ReportsReload& reload, ReportDialogModel& m);
// Total of the cells plus the ticked instructor pages, into gtotalpages and the "Total" counter.
void CountSelectedPages(ReportDialogModel& m);
// The same for the cells of banks 1 to banks only (a print run prints no bank beyond the game's);
// returns the total as gtotalpages keeps it.
int16_t CountSelectedPages(ReportDialogModel& m, int banks);

// What Print says when nothing is chosen: it prints nothing and writes no file, not even the
// spreadsheet files.
inline const std::string kNothingChosen =
    "Nothing was printed and no file was written: no copies are chosen and no instructor report is "
    "ticked. Choose copies with a click or Space on a page's box, a bank or a page heading, by typing a "
    "number in a page's box, or with Reset; or tick an instructor report.";
// Whether Print has nothing to print: no cell of banks 1 to banks holds a copy and neither
// instructor box is ticked.
bool NothingChosen(const ReportDialogModel& m, int banks);

// A cell showing anything but 0 becomes 0, a cell showing 0 becomes 1.
void VisClick(ReportDialogModel& m, int index);
// All cells of bank index + 1: those at 0 or less become 1, the others 0.
void BankClick(ReportDialogModel& m, int index);
// The cell of page index + 1 of every bank, the same way.
void RptClick(ReportDialogModel& m, int index);
// A click (or Space) on the grid at row, column: row 0 holds the pages' headings, column 0 the
// banks' (the corner does nothing), the rest the cells.
void GridClick(ReportDialogModel& m, int row, int column);
// The most copies of one page a cell takes.
constexpr int kMaxCellCopies = 99;
// A number typed into cell index: the whole text must be a whole number from 0 to
// kMaxCellCopies (blanks around it aside). Taken, it is the cell's copies and the total is
// recounted; refused, nothing changes and why says so.
bool TypeCopies(ReportDialogModel& m, int index, const std::string& text, std::string* why);
// Reset alternates between clearing every cell and restoring the default copies.
void MenuResetClick(const ReportDialogInput& game, ReportsReload& reload, ReportDialogModel& m);
// The Reset button's caption for the state resetCaption holds, with R as its access key in
// every state: "&Reset" or "Ze&ro".
std::string ResetButtonCaption(const ReportDialogModel& m);
// The instructor boxes recount the total.
void PrintInstrClick(const ReportsReload& reload, ReportDialogModel& m);
// Close, File > Exit or the close box: the next load builds the cells anew.
void ReportsFormClose(ReportsReload& reload, ReportDialogModel& m);
// The timer, told whether the mouse moved over the main window since the last bank was printed:
// true when it stopped because it did (the caller then lets pending events run).
bool Timer1Timer(bool mouseMoved, ReportDialogModel& m);

// When a print run's progress is worth showing. A run reports after every page (about a hundred
// times in a second or less), and redrawing the dialog each time costs more than printing the
// pages; a person sees no difference between that and a redraw every 50 ms. The start and the end
// of a run (buttons held back or given back, hourglass on or off) are shown at once.
class ReportRefreshPacer {
  public:
    static constexpr long long kIntervalMs = 50;
    // True when the dialog should show the model now, at nowMs on a steady clock; a true answer
    // counts as shown.
    bool Due(long long nowMs, const ReportDialogModel& m);

  private:
    bool shown_ = false;
    long long lastMs_ = 0;
    bool buttonsEnabled_ = true;
    bool busy_ = false;
};

}  // namespace tlx
