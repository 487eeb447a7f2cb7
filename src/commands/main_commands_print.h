// The report dialog over the open game's last run, without the window, and what its report files
// are named after.
#pragma once

#include <string>

#include "commands/game_state.h"
#include "printing/page_writer.h"
#include "printing/print_job.h"
#include "printing/report_dialog_logic.h"

namespace tlx {

// What the report files of a run are named after: its game's name when it ran and the label of the
// quarter it ran. The run result must hold a run.
ReportFileNaming ReportFileNamingOf(const RunResult& run);

// The report dialog over the open game's run result: its set-up (Form_Load), its Reset, and its
// Print command (MenuPrintClick), which prints the run result under the printer and font the
// game's settings name and writes the printed quarter, the game's printer, print settings and
// print outcome. Without a run result there is nothing to print: the dialog has no bank, and Print
// prints nothing and says why in the print outcome.
void ReportDialogLoad(GameState& gs, ReportDialogModel& dialog);
void ReportDialogReset(GameState& gs, ReportDialogModel& dialog);
void ReportDialogPrint(GameState& gs, ReportDialogModel& dialog, PrintJobContext& ctx);
// What the Print command says when there is no run result to print.
inline const std::string kNothingToPrint = "Nothing was printed: the game has no run to report; Run it first";

}  // namespace tlx
