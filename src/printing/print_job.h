// The print run: every bank's eleven pages as one job, collated by passes with the pages of no
// copy left run silently, the bank's comma-separated file, then the two instructor jobs; each job
// becomes one PDF file on the PDF printer.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "filesafety/write_advice.h"
#include "platform/registry_store.h"
#include "platform/system_printer_profile.h"
#include "printing/page_writer.h"
#include "printing/print_device.h"
#include "printing/print_settings.h"
#include "printing/report_dialog_logic.h"
#include "state/model_state.h"

namespace tlx {

// A page procedure: a bank page takes the bank number, an instructor page the number 1. It reads
// the model state and writes only through the page writer.
using PageProc = void (*)(const ModelState& model, PageWriter& pw, int16_t n);

// The page procedures by page number; an empty entry is a page that prints and stores nothing.
// The program's own table is StandardReportPages (reports/report_pages.h).
struct ReportPages {
    std::array<PageProc, kBankPages + 1> bank{};  // 1..11
    std::array<PageProc, 8> instructor{};         // 1..7
};

// What the run needs of the windows around it.
class PrintRunHost {
  public:
    virtual ~PrintRunHost() = default;
    // Shows the dialog model's counters and cells, then lets pending events run (no user input).
    virtual void PumpEvents() {}
    // The pause of the PDF file naming.
    virtual void Sleep(int ms);
    // A bank's job and file are done: the windows start watching the mouse anew, so that the
    // dialog's timer sees only a move made after this bank.
    virtual void BankPrinted() {}
};

struct PrintJobContext {
    PrintDevice& device;
    RegistryStore& registry;
    const ReportPages& pages;
    PrintRunHost& host;
    // The program's printer profile, whose default printer the run switches to the game's printer
    // and back; none: the default is left alone.
    SystemPrinterProfile* printers = nullptr;
};

// What a print run reads: the model state of the run the pages print and the quarter that run
// ran, the printer and report font the game's settings name, and the name its files are named
// after.
struct PrintRunInput {
    const ModelState& model;     // what the pages print
    int16_t cycle;               // the quarter the pages print, an index of the period tables
    ReportPrinterChoice choice;  // the printer and report font the settings name
    std::string gameName;        // the run's game; empty when it had none
};

// The parts of the open game that a print run writes.
struct PrintRunWrites {
    PrinterChoice& printer;  // the game's printer, taken from the choice
    PrintOutcome& outcome;   // whether the run failed, its first problem and the files not written
};

// The print run of the report dialog's Print command for the input's quarter. It reads and counts down the
// dialog's cells. A page that fails (an index outside the state's bounds) stops the run and drops its open
// job; a printer or file failure is noted and the run goes on; either sets gprintfailed with the first
// problem in gprintproblem, first in the order of the run even where the printer writes its jobs out later;
// every PDF or comma-separated file that was not written is listed in gprintunwritten, in the order of the
// run. A bank whose job or file failed, or at which the run stopped, gets its cells back at the copies
// chosen, so another Print prints it again. The run returns when every job is written out.
void PrintReports(const PrintRunInput& input, PrintRunWrites writes, ReportDialogModel& dialog,
                  PrintJobContext& ctx);

// What the status line says of a failed print run: the first problem, and when more than one file
// could not be written, how many ("Could not write ...; 8 files could not be written"), then the
// one command line that lets this user write every file refused by its owner, group or mode (see
// RefusedFilesAdvice), whose command alone is put in command where given (empty for none). With
// advice given, what that line is for is put there instead, for a caller that adds notes and joins it
// with other refusals' commands, last. Empty when the run did not fail.
std::string PrintFailureStatus(const PrintOutcome& outcome, WriteAdvice* advice = nullptr,
                               std::string* command = nullptr);

// When more than one file could not be written: how many, each by its path, the first reason and,
// last, the command line that lets this user write them, for a message box; empty otherwise. A teacher who
// reprints only the first file named would hand out the old reports of the others under the same names: a
// file that is there (an earlier print's) is marked "*" and said to be the old report.
std::string UnwrittenFilesMessage(const PrintOutcome& outcome);

// The Print command: the four buttons disabled and the hourglass shown while PrintReports runs.
// With nothing chosen (NothingChosen) it prints nothing and writes no file: the outcome and the
// dialog's notice say so (kNothingChosen).
void MenuPrintClick(const PrintRunInput& input, PrintRunWrites writes, ReportDialogModel& dialog,
                    PrintJobContext& ctx);

}  // namespace tlx
