// Printing a quarter's reports as the report dialog prints them with every bank page and both
// instructor jobs ticked, through a host that neither waits nor shows anything.
#pragma once

#include "commands/game_state.h"
#include "commands/main_commands.h"
#include "platform/registry_store.h"
#include "platform/system_printer_profile.h"
#include "printing/print_device.h"
#include "printing/print_job.h"
#include "printing/report_dialog_logic.h"
#include "reports/report_pages.h"

namespace tlx::test {

// A print run's host for tests and benchmarks: the pauses between jobs take no time.
class QuietPrintHost : public PrintRunHost {
  public:
    void Sleep(int) override {}
};

// Prints every report of the run result of gs on device (a replay of its own keeps its state as
// the run result first, KeepRunResult); the spreadsheet files too when asked. The run switches the
// default printer of the program's printer profile, when it is given one.
inline void PrintEveryReport(GameState& gs, PrintDevice& device, RegistryStore& registry, bool spreadsheets,
                             const ReportPages& pages = StandardReportPages(),
                             SystemPrinterProfile* printers = nullptr) {
    QuietPrintHost host;
    ReportDialogModel dialog;
    ReportDialogLoad(gs, dialog);
    for (auto& v : dialog.vis) v = "1";
    dialog.printInstr = dialog.printInstr2 = true;
    dialog.createSpreadsheets = spreadsheets;
    PrintJobContext ctx{device, registry, pages, host, printers};
    ReportDialogPrint(gs, dialog, ctx);
}

}  // namespace tlx::test
