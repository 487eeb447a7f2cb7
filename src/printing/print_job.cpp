// The print job runner over the report dialog's cells, the page table and the print device.
#include "printing/print_job.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <exception>
#include <filesystem>
#include <thread>
#include <vector>

#include "filesafety/class_folder.h"
#include "filesafety/write_advice.h"
#include "messages/file_words.h"
#include "messages/sentence.h"
#include "messages/way_out.h"
#include "platform/printer_catalog.h"
#include "printing/csv_export.h"
#include "printing/page_composer.h"
#include "printing/pdf_naming.h"
#include "printing/print_primitives.h"
#include "state/scoped_flag.h"

namespace tlx {

void PrintRunHost::Sleep(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

namespace {

constexpr int16_t kTrue = -1;

class PrintRun {
  public:
    PrintRun(const PrintRunInput& input, PrintRunWrites writes, ReportDialogModel& dialog,
             PrintJobContext& ctx)
        : input_(input),
          writes_(writes),
          dialog_(dialog),
          ctx_(ctx),
          composer_(ctx.device),
          chosen_(dialog.vis) {}

    void Run() {
        writes_.outcome.writeAdvice = {};
        try {
            Passes();
        } catch (const std::exception& e) {
            Problem("Printing stopped at " + where_ + ": " + e.what(), {}, bank_);
            // The job is dropped rather than finished: a half-printed bank must not take the place
            // of the file an earlier run left whole.
            if (documentOpen_) {
                documentOpen_ = false;
                composer_.AbortDocument();
            }
        }
        // The printer may still be writing the last jobs out; the run is over when they are.
        const std::vector<std::string> written = composer_.FinishDocuments();
        writes_.outcome.finishNotes.Add(composer_.TakeFoundNotes());
        writes_.outcome.writeAdvice.Add(composer_.TakeWriteAdvice());
        try {
            RestoreDefaultPrinter(writes_.printer, ctx_.printers);
        } catch (const std::exception& e) {
            Problem(std::string("The default printer could not be restored: ") + e.what());
        }
        ReportFirstProblem(written);
        KeepCopiesNotPrinted(written);
    }

  private:
    // A problem of the run, or the job of that number (counted from 0), whose problem the printer
    // tells once it has written the job out; kept in the order they came about. file: the file
    // that is not written when it fails (a PDF file of the job, a comma-separated file); bank: the
    // bank whose reports it concerns, 0 for none.
    struct Outcome {
        int job = -1;
        std::string problem;
        std::string file;
        int bank = 0;
    };

    void Problem(const std::string& text, const std::string& file = {}, int bank = 0) {
        outcomes_.push_back({-1, text, file, bank});
    }

    // The text of an outcome: its problem, or its job's as the printer told it.
    const std::string& TextOf(const Outcome& o, const std::vector<std::string>& written) const {
        const size_t job = static_cast<size_t>(o.job);
        return o.job >= 0 && job < written.size() ? written[job] : o.problem;
    }

    // A bank whose job or file failed gets its copies back as they were chosen, so that another
    // Print prints it again without the teacher choosing them anew; the banks that printed keep
    // their counted-down cells.
    void KeepCopiesNotPrinted(const std::vector<std::string>& written) {
        for (const Outcome& o : outcomes_) {
            if (o.bank < 1 || o.bank > dialog_.banks || TextOf(o, written).empty()) continue;
            for (int p = 1; p <= kBankPages; ++p) {
                const size_t cell = static_cast<size_t>(dialog_.CellIndex(o.bank, p));
                if (cell >= chosen_.size() || cell >= dialog_.vis.size()) continue;
                dialog_.vis[cell] = chosen_[cell];
                dialog_.visCountedDown[cell] = false;
            }
        }
    }

    // The first problem in the order the run met them, whichever job the printer finished first,
    // and every file that was not written, in the same order.
    void ReportFirstProblem(const std::vector<std::string>& written) {
        PrintOutcome& outcome = writes_.outcome;
        outcome.gprintfailed = 0;
        outcome.gprintproblem.clear();
        outcome.gprintunwritten.clear();
        // A size the reports cannot print in, then a face this machine lacks.
        outcome.gprintfontnote = input_.choice.fontSizeNote;
        if (const std::string face = ctx_.device.FontNote(); !face.empty())
            outcome.gprintfontnote += (outcome.gprintfontnote.empty() ? "" : "; ") + face;
        std::vector<std::string> names = {input_.gameName};
        for (int b = 1; b <= input_.model.gnumberofbanks && b <= kMaxBanks; ++b)
            names.push_back(input_.model.gbankname(b));
        outcome.gprintcsvnote = CodePageNote(names, csvChanged_);
        for (const Outcome& o : outcomes_) {
            const std::string& text = TextOf(o, written);
            if (text.empty()) continue;
            if (outcome.gprintfailed == 0) {
                outcome.gprintproblem = text;
                outcome.gprintfailed = kTrue;
            }
            if (!o.file.empty()) outcome.gprintunwritten.push_back(o.file);
        }
    }

    // file: the PDF file the job writes on the PDF printer; bank: the bank it prints, 0 for the
    // instructor's pages.
    void EndDocument(const std::string& file, int bank) {
        documentOpen_ = false;
        composer_.EndDocumentLater();
        outcomes_.push_back({jobsEnded_++, {}, OnPdfPrinter() ? file : std::string(), bank});
    }

    void InitJob() {
        InitPrinter(writer_, input_.choice);
        documentOpen_ = true;
    }

    bool OnPdfPrinter() const { return ctx_.device.DeviceName() == kPdfPrinterName; }

    void ShowToGo() {
        dialog_.toGo = "To Go\n" + std::to_string(toGo_);
        ctx_.host.PumpEvents();
    }

    void Passes() {
        const ModelState& model = input_.model;
        writer_.gprinting = 0;
        writes_.outcome.gprintfailed = 0;
        writes_.outcome.gprintproblem.clear();
        where_ = "the start";
        writer_.gprintcycle = input_.cycle;
        writer_.naming = ReportFileNaming{input_.gameName, model.gcyclelabel(writer_.gprintcycle)};
        dialog_.reportyrqtr = QuarterCaption(model, writer_.gprintcycle);

        const int banks = std::min<int>(model.gnumberofbanks, dialog_.banks);
        toGo_ = CountSelectedPages(dialog_, banks);
        const int instructorCount = (dialog_.printInstr ? 3 : 0) + (dialog_.printInstr2 ? 4 : 0);

        // The job's printer is made the default before the first bank asks which printer it is,
        // so that the first bank's PDF file is named like every other.
        LoadPrinterSettings(writes_.printer, input_.choice, ctx_.printers);

        for (int b = 1; b <= banks; ++b) {
            bank_ = b;
            where_ = "bank " + std::to_string(b);
            writer_.gexportbank = static_cast<int16_t>(b);
            if (OnPdfPrinter()) {
                SetPdfDriverOptions(ctx_.registry);
                if (toGo_ - instructorCount > 0)
                    NameNextPdfFile(ctx_.registry, BankPdfFileName(writer_.naming, b), false, nullptr,
                                    [this](int millis) { ctx_.host.Sleep(millis); });
            }
            InitJob();
            bool repeat = true;
            while (repeat) {
                for (int p = 1; p <= kBankPages; ++p) {
                    where_ = "bank " + std::to_string(b) + ", page " + std::to_string(p);
                    const int cell = dialog_.CellIndex(b, p);
                    int copies = CaptionNumber(dialog_.vis[cell]);
                    if (copies > 0) {
                        --copies;
                        --toGo_;
                        writer_.gprinting = kTrue;
                    }
                    if (PageProc page = ctx_.pages.bank[static_cast<size_t>(p)])
                        page(model, writer_, static_cast<int16_t>(b));
                    SetCell(dialog_, cell, std::to_string(copies));
                    if (copies <= 0) dialog_.visCountedDown[cell] = true;
                    ShowToGo();
                    writer_.gprinting = 0;
                }
                repeat = false;
                for (int p = 1; p <= kBankPages; ++p)
                    if (CaptionNumber(dialog_.vis[dialog_.CellIndex(b, p)]) > 0) repeat = true;
            }
            where_ = "bank " + std::to_string(b);
            EndDocument(BankPdfFileName(writer_.naming, b), b);
            if (dialog_.createSpreadsheets) {
                std::string error;
                if (!WriteBankExportFile(writer_.exports, writer_.naming, b, &error, &csvChanged_,
                                         &writes_.outcome.finishNotes, &writes_.outcome.writeAdvice))
                    Problem(error, BankCsvFileName(writer_.naming, b), b);
            }
            ctx_.host.BankPrinted();
            dialog_.timerEnabled = true;
            ctx_.host.PumpEvents();
        }

        bank_ = 0;
        writer_.gprinting = kTrue;
        if (dialog_.printInstr) InstructorJob(1, 1, 3);
        if (dialog_.printInstr2) InstructorJob(2, 4, 7);
    }

    void InstructorJob(int group, int first, int last) {
        where_ = "the instructor's pages " + std::to_string(first) + "-" + std::to_string(last);
        if (OnPdfPrinter())
            NameNextPdfFile(
                ctx_.registry, InstructorPdfFileName(writer_.naming, group), true,
                [this] { ctx_.host.PumpEvents(); }, [this](int millis) { ctx_.host.Sleep(millis); });
        InitJob();
        for (int p = first; p <= last; ++p) {
            where_ = "instructor page " + std::to_string(p);
            if (PageProc page = ctx_.pages.instructor[static_cast<size_t>(p)]) page(input_.model, writer_, 1);
            --toGo_;
            ShowToGo();
        }
        where_ = "the instructor's pages " + std::to_string(first) + "-" + std::to_string(last);
        EndDocument(InstructorPdfFileName(writer_.naming, group), 0);
    }

    const PrintRunInput& input_;
    PrintRunWrites writes_;
    ReportDialogModel& dialog_;
    PrintJobContext& ctx_;
    PageComposer composer_;
    // The pages draw on the composer, which hands each finished sheet to the printer with no text
    // running into another. The writer's cursor carries from page to page and job to job; its
    // export grids start empty with the run.
    PageWriter writer_{composer_};
    int toGo_ = 0;
    bool documentOpen_ = false;
    int jobsEnded_ = 0;
    int bank_ = 0;  // the bank being printed, 0 before and after the banks
    std::vector<Outcome> outcomes_;
    std::vector<std::string> csvChanged_;  // the CSV files' fields written with "?"
    std::vector<std::string> chosen_;      // the copies chosen when Print was given
    std::string where_;
};

}  // namespace

void PrintReports(const PrintRunInput& input, PrintRunWrites writes, ReportDialogModel& dialog,
                  PrintJobContext& ctx) {
    ++writes.outcome.gprintruns;
    PrintRun(input, writes, dialog, ctx).Run();
}

void MenuPrintClick(const PrintRunInput& input, PrintRunWrites writes, ReportDialogModel& dialog,
                    PrintJobContext& ctx) {
    if (!dialog.buttonsEnabled) return;  // a run is under way
    dialog.notice.clear();
    // Every page would run silently, and every bank's spreadsheet file would be rewritten from
    // them: a Print with nothing chosen writes nothing at all and says so.
    if (NothingChosen(dialog, std::min<int>(input.model.gnumberofbanks, dialog.banks))) {
        writes.outcome.gprintfailed = kTrue;
        writes.outcome.gprintproblem = kNothingChosen;
        writes.outcome.gprintunwritten.clear();
        writes.outcome.writeAdvice = {};
        dialog.notice = kNothingChosen;
        return;
    }
    dialog.buttonsEnabled = false;
    {
        // Cleared on every way out, an exception included: a print that failed must not leave the
        // dialog counting itself busy with its buttons off for good.
        const ScopedFlag busy(dialog.busy, [&dialog] { dialog.buttonsEnabled = true; });
        ctx.host.PumpEvents();
        PrintReports(input, writes, dialog, ctx);
    }
    ctx.host.PumpEvents();
}

std::string PrintFailureStatus(const PrintOutcome& outcome, WriteAdvice* advice, std::string* command) {
    if (advice) *advice = {};
    if (command) command->clear();
    if (outcome.gprintfailed == 0 || outcome.gprintproblem.empty()) return "";
    // One command line for every file not written whose owner, group or mode refused it: a
    // teacher who ran the first file's command would have one file through a print.
    WriteAdvice refused = RefusedFilesAdvice(outcome.gprintunwritten);
    refused.Add(outcome.writeAdvice);
    const size_t n = outcome.gprintunwritten.size();
    const std::string status =
        n < 2 ? outcome.gprintproblem
              : outcome.gprintproblem + "; " + std::to_string(n) + " files could not be written";
    if (!advice) return status + SaidWayOut(refused, command);
    *advice = refused;
    return status;
}

std::string UnwrittenFilesMessage(const PrintOutcome& outcome) {
    const size_t n = outcome.gprintunwritten.size();
    if (n < 2) return "";
    std::string text = std::to_string(n) + " files could not be written:\n";
    // Only a file that a print could have written holds an earlier print's report, which the
    // teacher must not take for this one's; a folder of the report's name holds none, and must be
    // moved away; a colleague's link or pipe, or an outsider's file, at the name is theirs, and is
    // told as theirs. What stands there is looked at as it stands, no link followed.
    bool old = false;
    for (const std::string& file : outcome.gprintunwritten) {
        const FoundAtName found = LookAtName(file);
        const bool folder = found.there && S_ISDIR(found.st.st_mode);
        if (folder)
            text += "\n" + file + " (a folder of that name is in the way)";
        else if (found.believed)
            text += "\n" + file + " *";
        else if (found.there)
            text += "\n" + SaidFact(found.file) + " is in the way";
        else
            text += "\n" + file;
        old = old || found.believed;
    }
    text += "\n\nThe first reason: " + outcome.gprintproblem;
    if (old) text += "\n\n* The file is still the report of an earlier print under the same name.";
    // The commands, last and on one line, as a sentence of their own.
    WriteAdvice refused = RefusedFilesAdvice(outcome.gprintunwritten);
    refused.Add(outcome.writeAdvice);
    if (const std::string command = SaidWayOut(refused); command.size() > 2) {
        text += "\n\n" + AsSentence(command.substr(2));
    }
    return text;
}

}  // namespace tlx
