// The print run on the recording device: collation by passes, silent pages, counters, the
// comma-separated files, the PDF naming of each job and the failures a run reports.
#include "printing/print_job.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <utility>

#include "filesafety/write_failure.h"
#include "platform/default_printer.h"
#include "platform/profile_file.h"
#include "platform/program_info.h"
#include "platform/system_printer_profile.h"
#include "printing/pdf_naming.h"
#include "printing/print_primitives.h"
#include "printing/recording_device.h"
#include "state/period_tables.h"
#include "support/print_parts.h"
#include "support/test_paths.h"

namespace tlx {
namespace {

// Every call of a page: page (instructor pages as 100 + page), bank, printed or silent.
struct Call {
    int page, bank;
    bool printed;
};
std::vector<Call> calls;

// A bank page: header, one label and one amount at cell 10.
template <int P>
void BankPage(const ModelState&, PageWriter& pw, int16_t b) {
    calls.push_back({P, b, pw.gprinting != 0});
    pw.gpage = P;
    pw.gpagebank = b;
    pw.gpagetitle = "Title " + std::to_string(P);
    StartPage(pw);
    PrintText(pw, "P" + std::to_string(P), pw.grow, 0.5, 0, pw.gleft, 10);
    PrintAmount(pw, b * 100 + P, pw.grow, 2.9, 0, pw.gright, 10);
}

template <int P>
void InstructorPage(const ModelState&, PageWriter& pw, int16_t n) {
    calls.push_back({100 + P, n, pw.gprinting != 0});
    pw.gpage = P;
    pw.gpagebank = -1;
    pw.gpagetitle = "";
    StartPage(pw);
    PrintText(pw, "I" + std::to_string(P), pw.grow, 0.5, 0, pw.gleft, 0);
}

void FailingPage(const ModelState& model, PageWriter& pw, int16_t b) {
    calls.push_back({3, b, pw.gprinting != 0});
    StoreAmount(pw, model.oo(b, 1001), 10);  // outside the bank vector
}

// Page 3, which fails for bank 2 only.
void Bank2FailingPage(const ModelState& model, PageWriter& pw, int16_t b) {
    if (b == 2)
        FailingPage(model, pw, b);
    else
        BankPage<3>(model, pw, b);
}

ReportPages TestPages() {
    ReportPages p;
    p.bank = {nullptr,     BankPage<1>, BankPage<2>, BankPage<3>, BankPage<4>,  BankPage<5>,
              BankPage<6>, BankPage<7>, BankPage<8>, BankPage<9>, BankPage<10>, BankPage<11>};
    p.instructor = {nullptr,           InstructorPage<1>, InstructorPage<2>, InstructorPage<3>,
                    InstructorPage<4>, InstructorPage<5>, InstructorPage<6>, InstructorPage<7>};
    return p;
}

class TestHost : public PrintRunHost {
  public:
    void PumpEvents() override { ++pumps; }
    void Sleep(int ms) override { sleeps.push_back(ms); }
    void BankPrinted() override { ++banksPrinted; }
    int pumps = 0;
    int banksPrinted = 0;
    std::vector<int> sleeps;
};

// A device that, like the program's PDF printer, takes the waiting file name when a job starts.
class NamingDevice : public RecordingDevice {
  public:
    NamingDevice(const SystemPrinterProfile& printers, RegistryStore& reg) : printers_(printers), reg_(reg) {}
    std::string DeviceName() const override {
        const std::string d = GetSystemDefaultPrinter(printers_);
        return d.empty() ? "Recorder" : d;
    }
    void BeginDocument() override {
        RecordingDevice::BeginDocument();
        if (DeviceName() == kPdfPrinterName) taken.push_back(TakeNextPdfFileName(reg_));
    }
    std::vector<std::string> taken;

  private:
    const SystemPrinterProfile& printers_;
    RegistryStore& reg_;
};

// A device that, like the program's Qt printer, writes its jobs out after they end and tells how
// each went only when the run waits for them: the failures are set per job by the test.
class LaterDevice : public RecordingDevice {
  public:
    void EndDocumentLater() override {
        EndDocument();
        pending.push_back(failures.count(ended) ? failures.at(ended) : std::string{});
        ++ended;
    }
    std::vector<std::string> FinishDocuments() override {
        ++finishes;
        return std::exchange(pending, {});
    }
    std::map<int, std::string> failures;  // by job, counted from 0
    std::vector<std::string> pending;
    int ended = 0, finishes = 0;
};

class PrintJobTest : public ::testing::Test {
  protected:
    void SetUp() override {
        calls.clear();
        dir_ = test::ScratchDir("print_job");
        SetProgramFolderForTesting(dir_.string());
        test::PrintParts& parts = *parts_;
        parts.model.gcurrentcycle = 7;
        for (int c = -1; c <= 25; ++c) parts.model.gcyclelabel(c) = 2.3f;
        parts.print.gonecopyperplayer = "N";
    }
    void TearDown() override { SetProgramFolderForTesting(""); }

    // The dialog for n banks with every cell at 0.
    void Dialog(int banks) {
        parts_->model.gnumberofbanks = static_cast<int16_t>(banks);
        ReportsFormLoad({parts_->model, cycle_, parts_->print}, parts_->reportsReload, dialog_);
        for (auto& c : dialog_.vis) c = "0";
    }
    void Run(PrintDevice& device) {
        PrintJobContext ctx{device, registry_, pages_, host_, printers_};
        PrintReports(Input(), Writes(), dialog_, ctx);
    }
    PrintRunInput Input() const { return PrintRunInput{parts_->model, cycle_, choice_, "Game"}; }
    PrintRunWrites Writes() { return PrintRunWrites{parts_->printer, parts_->printOutcome}; }
    // The pages drawn in a document, in order.
    static std::vector<std::string> Drawn(const RecordingDevice::Document& d) {
        std::vector<std::string> out;
        for (const auto& t : d.texts)
            if (t.text.size() <= 3 && (t.text[0] == 'P' || t.text[0] == 'I')) out.push_back(t.text);
        return out;
    }

    std::filesystem::path dir_;
    std::unique_ptr<test::PrintParts> parts_ = test::MakePrintParts();
    int16_t cycle_ = 6;           // the quarter printed
    ReportPrinterChoice choice_;  // the printer and font the settings name
    ReportDialogModel dialog_;
    RegistryStore registry_;
    ReportPages pages_ = TestPages();
    TestHost host_;
    RecordingDevice device_;
    SystemPrinterProfile* printers_ = nullptr;  // the program's printer profile, when a test has one
};

// The quarter the pages were handed, by page call.
std::vector<int> pageQuarters;
void QuarterPage(const ModelState& model, PageWriter& pw, int16_t b) {
    pageQuarters.push_back(pw.gprintcycle);
    BankPage<1>(model, pw, b);
}

// The run prints the quarter its input names (the quarter the run ran), not one worked out from
// the model's current quarter: the pages, their headings, the files and the dialog's caption.
TEST_F(PrintJobTest, TheRunPrintsTheQuarterItIsGiven) {
    InitPeriodTables(parts_->model);
    parts_->model.gcurrentcycle = 12;  // 3.4
    cycle_ = 6;                        // 2.2
    pageQuarters.clear();
    pages_.bank[1] = QuarterPage;
    Dialog(1);
    dialog_.vis[dialog_.CellIndex(1, 1)] = "1";
    Run(device_);
    EXPECT_EQ(pageQuarters, std::vector<int>{6});
    EXPECT_EQ(dialog_.reportyrqtr, "Quarter 2.2");
    EXPECT_TRUE(std::filesystem::exists(dir_ / "Game Bank 1 Quarter 2-2.csv"));
    ASSERT_EQ(device_.documents.size(), 1u);
    bool heading = false;
    for (const auto& t : device_.documents[0].texts)
        heading = heading || t.text == "Bank no. 1 \xE2\x80\x94 Period 2.2, Page 1";
    EXPECT_TRUE(heading);
    EXPECT_EQ(parts_->printOutcome.gprintfailed, 0) << parts_->printOutcome.gprintproblem;
}

TEST_F(PrintJobTest, NoCopiesRunsEveryPageSilentlyAndStillWritesTheFile) {
    Dialog(1);
    Run(device_);
    ASSERT_EQ(calls.size(), 11u);
    for (int p = 1; p <= 11; ++p) {
        EXPECT_EQ(calls[p - 1].page, p);
        EXPECT_FALSE(calls[p - 1].printed);
    }
    ASSERT_EQ(device_.documents.size(), 1u);
    EXPECT_EQ(device_.documents[0].sheets, 0);
    EXPECT_EQ(dialog_.total, "Total\n0");
    EXPECT_EQ(dialog_.gtotalpages, 0);
    EXPECT_EQ(parts_->printOutcome.gprintfailed, 0);
    const auto csv = dir_ / "Game Bank 1 Quarter 2-3.csv";
    ASSERT_TRUE(std::filesystem::exists(csv));
    std::string bytes;
    ASSERT_TRUE(ReadFileContents(PlaceGameFile(csv.string()), &bytes));
    EXPECT_NE(bytes.find("\"\xA0P11\",\"111.000\"\r\n"), std::string::npos);
}

// Each run starts with empty export grids: a cell an earlier run stored and this one does not is
// not in this run's file.
TEST_F(PrintJobTest, ARunsFileHoldsOnlyWhatItsOwnPagesStored) {
    Dialog(1);
    Run(device_);
    pages_.bank[5] = nullptr;  // page 5 now stores nothing
    Dialog(1);
    Run(device_);
    std::string bytes;
    ASSERT_TRUE(ReadFileContents(PlaceGameFile((dir_ / "Game Bank 1 Quarter 2-3.csv").string()), &bytes));
    EXPECT_NE(bytes.find("\"\xA0P4\",\"104.000\"\r\n"), std::string::npos);
    EXPECT_EQ(bytes.find("P5"), std::string::npos);
    EXPECT_EQ(bytes.find("Title 5"), std::string::npos);
}

void NamedBankPage(const ModelState& model, PageWriter& pw, int16_t b) {
    BankPage<1>(model, pw, b);
    PrintText(pw, model.gbankname(b) + " Statements", pw.grow, 0.5, 0, pw.gleft, 10);
}

// A bank name whose letters the CSV files' code page lacks is written there with "?": the run
// says which names and how, and says nothing when no CSV file is written.
TEST_F(PrintJobTest, NamesTheCsvFilesCannotHoldAreTold) {
    pages_.bank[1] = NamedBankPage;
    parts_->model.gbankname(1) =
        "\xC5\x81"
        "a\xC5\x84"
        "cut";                                   // Łańcut
    parts_->model.gbankname(2) = "Caf\xC3\xA9";  // in the code page
    for (const bool spreadsheets : {true, false}) {
        Dialog(2);
        dialog_.createSpreadsheets = spreadsheets;
        dialog_.vis[dialog_.CellIndex(1, 1)] = "1";
        Run(device_);
        EXPECT_EQ(parts_->printOutcome.gprintcsvnote,
                  spreadsheets ? "the CSV files write \"\xC5\x81"
                                 "a\xC5\x84"
                                 "cut\" as \"?a?cut\": the "
                                 "Windows-1252 code page they are written in lacks letters of that name"
                               : "");
    }
}

TEST_F(PrintJobTest, NoFileWithoutCreateSpreadsheets) {
    Dialog(1);
    dialog_.createSpreadsheets = false;
    Run(device_);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "Game Bank 1 Quarter 2-3.csv"));
}

TEST_F(PrintJobTest, CopiesAreCollatedByPasses) {
    struct Case {
        std::vector<std::pair<int, int>> copies;  // page, copies
        std::vector<std::string> sheets;
        int passes;
    } cases[] = {
        {{{1, 2}, {5, 1}}, {"P1", "P5", "P1"}, 2},
        {{{3, 1}}, {"P3"}, 1},
        {{{11, 3}, {2, 1}}, {"P2", "P11", "P11", "P11"}, 3},
    };
    for (const Case& c : cases) {
        calls.clear();
        device_.documents.clear();
        Dialog(1);
        for (auto [page, n] : c.copies) dialog_.vis[dialog_.CellIndex(1, page)] = std::to_string(n);
        Run(device_);
        ASSERT_EQ(device_.documents.size(), 1u);
        EXPECT_EQ(Drawn(device_.documents[0]), c.sheets);
        EXPECT_EQ(device_.documents[0].sheets, static_cast<int>(c.sheets.size()));
        EXPECT_EQ(calls.size(), static_cast<size_t>(11 * c.passes));
        EXPECT_EQ(dialog_.toGo, "To Go\n0");
        for (size_t i = 0; i < dialog_.vis.size(); ++i) {
            EXPECT_EQ(dialog_.vis[i], "0");
            EXPECT_TRUE(dialog_.visCountedDown[i]);
        }
    }
}

TEST_F(PrintJobTest, TwoCopiesOfEveryPage) {
    Dialog(1);
    for (auto& c : dialog_.vis) c = "2";
    Run(device_);
    std::vector<std::string> expected;
    for (int k = 0; k < 2; ++k)
        for (int p = 1; p <= 11; ++p) expected.push_back("P" + std::to_string(p));
    EXPECT_EQ(Drawn(device_.documents.at(0)), expected);
    EXPECT_EQ(dialog_.total, "Total\n22");
    EXPECT_EQ(dialog_.toGo, "To Go\n0");
    // A second run from the same dialog prints nothing.
    Run(device_);
    EXPECT_EQ(device_.documents.at(1).sheets, 0);
}

TEST_F(PrintJobTest, EveryBankIsAJobWithItsOwnValues) {
    Dialog(3);
    dialog_.vis[dialog_.CellIndex(2, 4)] = "1";
    Run(device_);
    ASSERT_EQ(device_.documents.size(), 3u);
    EXPECT_EQ(device_.documents[0].sheets, 0);
    EXPECT_EQ(Drawn(device_.documents[1]), std::vector<std::string>{"P4"});
    EXPECT_EQ(device_.documents[2].sheets, 0);
    for (int b = 1; b <= 3; ++b) {
        std::string bytes;
        ASSERT_TRUE(ReadFileContents(
            PlaceGameFile((dir_ / ("Game Bank " + std::to_string(b) + " Quarter 2-3.csv")).string()),
            &bytes));
        for (int p = 1; p <= 11; ++p)
            EXPECT_NE(
                bytes.find("\"\xA0P" + std::to_string(p) + "\",\"" + std::to_string(b * 100 + p) + ".000\""),
                std::string::npos)
                << b << " " << p;
    }
    // The windows watch the mouse anew after each bank.
    EXPECT_EQ(host_.banksPrinted, 3);
}

TEST_F(PrintJobTest, InstructorJobs) {
    struct Case {
        bool first, second;
        std::vector<std::vector<std::string>> jobs;
    } cases[] = {
        {false, true, {{"I4", "I5", "I6", "I7"}}},
        {true, false, {{"I1", "I2", "I3"}}},
        {true, true, {{"I1", "I2", "I3"}, {"I4", "I5", "I6", "I7"}}},
    };
    for (const Case& c : cases) {
        device_.documents.clear();
        calls.clear();
        Dialog(1);
        dialog_.printInstr = c.first;
        dialog_.printInstr2 = c.second;
        CountSelectedPages(dialog_);
        Run(device_);
        ASSERT_EQ(device_.documents.size(), 1 + c.jobs.size());
        for (size_t j = 0; j < c.jobs.size(); ++j) {
            const auto& doc = device_.documents[j + 1];
            EXPECT_EQ(Drawn(doc), c.jobs[j]);
            EXPECT_EQ(doc.sheets, static_cast<int>(c.jobs[j].size()));  // no break before the first
        }
        for (const Call& call : calls)
            if (call.page > 100) {
                EXPECT_TRUE(call.printed && call.bank == 1);
            }
        EXPECT_EQ(dialog_.toGo, "To Go\n0");
    }
}

TEST_F(PrintJobTest, PdfPrinterNamesEveryJob) {
    device_.SetDeviceName(kPdfPrinterName);
    Dialog(2);
    dialog_.vis[dialog_.CellIndex(1, 1)] = "1";
    dialog_.vis[dialog_.CellIndex(2, 1)] = "1";
    dialog_.printInstr = true;
    // The recorder never takes a name: each naming waits the whole minute for the last one.
    Run(device_);
    EXPECT_EQ(host_.sleeps.size(), 120u);
    EXPECT_EQ(TakeNextPdfFileName(registry_), (dir_ / "Game Instructor pp1-3  Quarter 2-3.pdf").string());
    RegValue v;
    EXPECT_EQ(GetRegValue(registry_, "HKCU", kPdfDriverDataKey, "ShowDlg", "D", int32_t{0}, v), kRegOk);
}

TEST_F(PrintJobTest, ABankWithoutCopiesMakesTheNextWait) {
    device_.SetDeviceName(kPdfPrinterName);
    Dialog(2);
    dialog_.vis[dialog_.CellIndex(2, 1)] = "1";
    Run(device_);
    // Bank 1 names a file no page uses; bank 2 waits 60 pauses of a second, then names its own.
    EXPECT_EQ(host_.sleeps, std::vector<int>(60, 1000));
    EXPECT_EQ(TakeNextPdfFileName(registry_), (dir_ / "Game Bank 2 Quarter 2-3.pdf").string());
}

TEST_F(PrintJobTest, NoPdfNameWhenOnlyInstructorPagesRemain) {
    device_.SetDeviceName(kPdfPrinterName);
    Dialog(1);
    dialog_.printInstr2 = true;
    Run(device_);
    // The bank prints nothing and is not named; the instructor job is.
    EXPECT_TRUE(host_.sleeps.empty());
    EXPECT_EQ(TakeNextPdfFileName(registry_), (dir_ / "Game Instructor pp4-7  Quarter 2-3.pdf").string());
}

TEST_F(PrintJobTest, APrinterNameDifferingInCaseIsNotThePdfPrinter) {
    device_.SetDeviceName("pdf file");
    Dialog(1);
    dialog_.vis[0] = "1";
    Run(device_);
    EXPECT_FALSE(registry_.KeyExists(RegistryRoot::CurrentUser, kPdfOutputKey));
    EXPECT_FALSE(registry_.KeyExists(RegistryRoot::CurrentUser, kPdfDriverDataKey));
}

TEST_F(PrintJobTest, TheFirstBankIsNamedWhenTheGamesPrinterIsNotTheDefault) {
    FixedPrinterCatalog catalog({"Laser"}, "Laser");
    SystemPrinterProfile profile(catalog);
    printers_ = &profile;
    parts_->printer.gdefaultprinter = "Laser";
    choice_.printer = kPdfPrinterName;
    NamingDevice dev(profile, registry_);
    Dialog(2);
    for (auto& c : dialog_.vis) c = "1";
    Run(dev);
    ASSERT_EQ(dev.taken.size(), 2u);
    EXPECT_EQ(dev.taken[0], (dir_ / "Game Bank 1 Quarter 2-3.pdf").string());
    EXPECT_EQ(dev.taken[1], (dir_ / "Game Bank 2 Quarter 2-3.pdf").string());
    EXPECT_TRUE(host_.sleeps.empty());
    // The user's default is the program's default again after the run.
    EXPECT_EQ(GetSystemDefaultPrinter(profile), "Laser");
}

TEST_F(PrintJobTest, AFailingPageStopsTheRunAndSaysWhere) {
    pages_.bank[3] = FailingPage;
    Dialog(2);
    dialog_.vis[0] = "1";
    Run(device_);
    EXPECT_NE(parts_->printOutcome.gprintfailed, 0);
    EXPECT_NE(parts_->printOutcome.gprintproblem.find("bank 1, page 3"), std::string::npos)
        << parts_->printOutcome.gprintproblem;
    ASSERT_EQ(device_.documents.size(), 1u);  // the open job is dropped, not finished
    EXPECT_TRUE(device_.documents[0].aborted);
    EXPECT_FALSE(device_.open);
    EXPECT_EQ(calls.back().page, 3);
}

TEST_F(PrintJobTest, PrinterAndFileFailuresAreReportedAndTheRunGoesOn) {
    device_.error = "The printer refused the job";
    Dialog(2);
    SetProgramFolderForTesting((dir_ / "no" / "such").string());
    Run(device_);
    EXPECT_NE(parts_->printOutcome.gprintfailed, 0);
    EXPECT_EQ(parts_->printOutcome.gprintproblem, "The printer refused the job");
    EXPECT_EQ(device_.documents.size(), 2u);
    EXPECT_EQ(calls.size(), 22u);

    device_.error.clear();
    Run(device_);
    EXPECT_NE(parts_->printOutcome.gprintproblem.find("Game Bank 1 Quarter 2-3.csv"), std::string::npos)
        << parts_->printOutcome.gprintproblem;
}

TEST_F(PrintJobTest, ACommandIsHeldBackWhileARunIsUnderWay) {
    Dialog(1);
    dialog_.vis[0] = "1";
    PrintJobContext ctx{device_, registry_, pages_, host_};
    dialog_.buttonsEnabled = false;
    MenuPrintClick(Input(), Writes(), dialog_, ctx);
    EXPECT_TRUE(calls.empty());
    dialog_.buttonsEnabled = true;
    MenuPrintClick(Input(), Writes(), dialog_, ctx);
    EXPECT_EQ(calls.size(), 11u);
    EXPECT_TRUE(dialog_.buttonsEnabled);
    EXPECT_FALSE(dialog_.busy);
}

// Print with nothing chosen prints nothing and writes no file, not even the spreadsheet files
// that the silent pages would fill; the outcome and the dialog's notice say so. Anything chosen
// (a copy of a bank the run prints, an instructor report) prints as before.
TEST_F(PrintJobTest, PrintWithNothingChosenWritesNothingAndSaysSo) {
    struct Case {
        const char* name;
        int cell;  // the cell given a copy, -1: none
        bool instr1, instr2;
        int modelBanks;  // the run's banks; the dialog has rows for two
        bool prints;
    };
    const Case cases[] = {
        {"every cell at 0", -1, false, false, 2, false},
        {"a copy only in a bank the run does not hold", 11, false, false, 1, false},
        {"one copy", 11, false, false, 2, true},
        {"the first instructor report", -1, true, false, 2, true},
        {"the second instructor report", -1, false, true, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        calls.clear();
        RecordingDevice device;
        Dialog(2);
        parts_->model.gnumberofbanks = static_cast<int16_t>(c.modelBanks);
        if (c.cell >= 0) dialog_.vis[static_cast<size_t>(c.cell)] = "1";
        dialog_.printInstr = c.instr1;
        dialog_.printInstr2 = c.instr2;
        ASSERT_TRUE(dialog_.createSpreadsheets);
        parts_->printOutcome.gprintunwritten = {"an earlier print's file"};
        PrintJobContext ctx{device, registry_, pages_, host_};
        MenuPrintClick(Input(), Writes(), dialog_, ctx);
        const bool anyFile = !std::filesystem::is_empty(dir_);
        if (c.prints) {
            EXPECT_FALSE(calls.empty());
            EXPECT_TRUE(anyFile);
            EXPECT_EQ(parts_->printOutcome.gprintfailed, 0) << parts_->printOutcome.gprintproblem;
            EXPECT_EQ(dialog_.notice, "");
            continue;
        }
        EXPECT_TRUE(calls.empty());
        EXPECT_TRUE(device.documents.empty());
        EXPECT_FALSE(anyFile) << "no PDF and no spreadsheet file";
        EXPECT_EQ(parts_->printOutcome.gprintfailed, -1);
        EXPECT_EQ(PrintFailureStatus(parts_->printOutcome), kNothingChosen);
        EXPECT_TRUE(parts_->printOutcome.gprintunwritten.empty());
        EXPECT_EQ(dialog_.notice, kNothingChosen);
        EXPECT_TRUE(dialog_.buttonsEnabled);
        EXPECT_FALSE(dialog_.busy);
    }
}

TEST_F(PrintJobTest, UnwrittenPagesPrintNothing) {
    pages_ = ReportPages{};
    Dialog(1);
    for (auto& c : dialog_.vis) c = "1";
    dialog_.printInstr = dialog_.printInstr2 = true;
    Run(device_);
    EXPECT_EQ(device_.documents.size(), 3u);
    for (const auto& d : device_.documents) EXPECT_EQ(d.sheets, 0);
    EXPECT_EQ(dialog_.toGo, "To Go\n0");
    EXPECT_EQ(parts_->printOutcome.gprintfailed, 0);
}

// A job's failure that the printer tells only when the run has ended is still reported before
// the failures that came after the job, as the run met them: bank 1's PDF before its CSV file.
TEST_F(PrintJobTest, AJobWrittenLaterIsReportedInTheOrderOfTheRun) {
    LaterDevice later;
    later.failures[0] = "Could not write Game Bank 1 Quarter 2-3.pdf: No space left on device";
    later.failures[1] = "Could not write Game Bank 2 Quarter 2-3.pdf: No space left on device";
    Dialog(2);
    for (auto& c : dialog_.vis) c = "1";
    SetProgramFolderForTesting((dir_ / "no" / "such").string());  // the CSV files fail at once
    Run(later);
    EXPECT_EQ(later.finishes, 1);
    EXPECT_EQ(later.ended, 2);
    EXPECT_NE(parts_->printOutcome.gprintfailed, 0);
    EXPECT_EQ(parts_->printOutcome.gprintproblem, later.failures[0]);

    // Without the first job's failure the bank's CSV file comes next, before bank 2's PDF.
    later.failures.erase(0);
    later.ended = 0;
    Dialog(2);
    for (auto& c : dialog_.vis) c = "1";
    Run(later);
    EXPECT_NE(parts_->printOutcome.gprintproblem.find("Game Bank 1 Quarter 2-3.csv"), std::string::npos)
        << parts_->printOutcome.gprintproblem;

    // All jobs written: no failure left over from the last run.
    later.failures.clear();
    later.ended = 0;
    SetProgramFolderForTesting(dir_.string());
    Dialog(2);
    Run(later);
    EXPECT_EQ(parts_->printOutcome.gprintfailed, 0) << parts_->printOutcome.gprintproblem;
    EXPECT_EQ(parts_->printOutcome.gprintproblem, "");
}

// A page that stops the run still waits for the jobs already handed over, and a failure of one of
// them comes before the page's own.
TEST_F(PrintJobTest, ARunStoppedByAPageWaitsForTheJobsBeforeIt) {
    LaterDevice later;
    later.failures[0] = "The printer refused the job";
    pages_.bank[3] = Bank2FailingPage;
    Dialog(2);
    dialog_.vis[dialog_.CellIndex(2, 1)] = "1";
    Run(later);
    EXPECT_EQ(later.finishes, 1);
    EXPECT_EQ(later.ended, 1);  // bank 1; bank 2's job is dropped
    ASSERT_EQ(later.documents.size(), 2u);
    EXPECT_TRUE(later.documents[1].aborted);
    EXPECT_EQ(parts_->printOutcome.gprintproblem, "The printer refused the job");
}

// A print that failed for a bank gives that bank's cells back at the copies chosen, so that
// Print again prints it without Reset; the banks that printed keep their cells counted down, and
// a bank the run never reached keeps its copies as it had them.
TEST_F(PrintJobTest, ABankThatFailedKeepsItsCopiesForAnotherPrint) {
    struct Case {
        const char* name;
        std::map<int, std::string> jobFailures;  // by job, counted from 0
        bool csvFails;
        bool pageFails;          // bank 2's page 3 stops the run
        std::vector<bool> kept;  // by bank: the cells hold the copies chosen again
    };
    const Case cases[] = {
        {"pdf of bank 2",
         {{1, "Could not write Game Bank 2 Quarter 2-3.pdf: No space left on device"}},
         false,
         false,
         {false, true, false}},
        {"csv files", {}, true, false, {true, true, true}},
        {"page of bank 2", {}, false, true, {false, true, true}},
        {"instructor pages",
         {{3, "Could not write the instructor's pages"}},
         false,
         false,
         {false, false, false}},
        {"nothing", {}, false, false, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LaterDevice later;
        later.failures = c.jobFailures;
        pages_.bank[3] = c.pageFails ? Bank2FailingPage : BankPage<3>;
        SetProgramFolderForTesting(c.csvFails ? (dir_ / "no" / "such").string() : dir_.string());
        Dialog(3);
        dialog_.printInstr = true;
        for (int b = 1; b <= 3; ++b)
            for (int p = 1; p <= kBankPages; ++p)
                dialog_.vis[dialog_.CellIndex(b, p)] = std::to_string(b + p % 2);
        const std::vector<std::string> chosen = dialog_.vis;
        Run(later);
        EXPECT_EQ(parts_->printOutcome.gprintfailed != 0, std::string(c.name) != "nothing");
        for (int b = 1; b <= 3; ++b)
            for (int p = 1; p <= kBankPages; ++p) {
                const size_t cell = static_cast<size_t>(dialog_.CellIndex(b, p));
                // The run never reached bank 3 when bank 2's page stopped it.
                const bool reached = !(c.pageFails && b == 3);
                EXPECT_EQ(dialog_.vis[cell], c.kept[b - 1] ? chosen[cell] : "0")
                    << "bank " << b << " page " << p;
                EXPECT_EQ(dialog_.visCountedDown[cell], reached && !c.kept[b - 1])
                    << "bank " << b << " page " << p;
            }
        EXPECT_TRUE(dialog_.printInstr);
    }
}

// The list of files a print could not write calls a file the old report only when an earlier
// print left it there.
TEST_F(PrintJobTest, OnlyAFileThatIsThereIsCalledTheOldReport) {
    const std::string there = (dir_ / "Game Bank 1 Quarter 2-3.pdf").string();
    const std::string missing = (dir_ / "Game Bank 2 Quarter 2-3.pdf").string();
    std::FILE* f = std::fopen(there.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    PrintOutcome outcome;
    outcome.gprintfailed = -1;
    outcome.gprintproblem = "Could not write " + there + ": No space left on device";
    outcome.gprintunwritten = {there, missing};
    EXPECT_EQ(UnwrittenFilesMessage(outcome),
              "2 files could not be written:\n\n" + there + " *\n" + missing +
                  "\n\nThe first reason: " + outcome.gprintproblem +
                  "\n\n* The file is still the report of an earlier print under the same name.");
    std::filesystem::remove(there);
    EXPECT_EQ(UnwrittenFilesMessage(outcome), "2 files could not be written:\n\n" + there + "\n" + missing +
                                                  "\n\nThe first reason: " + outcome.gprintproblem);
    // A folder that took the report's name holds no report: it is told as what it is.
    std::filesystem::create_directory(there);
    EXPECT_EQ(UnwrittenFilesMessage(outcome), "2 files could not be written:\n\n" + there +
                                                  " (a folder of that name is in the way)\n" + missing +
                                                  "\n\nThe first reason: " + outcome.gprintproblem);
}

// Reports a colleague printed first, which owner, group or mode keep this teacher from writing:
// the status line and the list end with one command line that lets this teacher write them all,
// each file named where it needs a command, and that command run by their owner lets the next
// print through, not only the first file's.
TEST_F(PrintJobTest, AColleaguesRefusedReportsEndWithOneCommandThatLetsTheNextPrintThrough) {
    const test::KnownTeachers& t = test::SystemTeachers();
    ASSERT_TRUE(t.made) << "the test accounts could not be made";
    struct Case {
        const char* name;
        std::vector<std::pair<bool, mode_t>> files;  // by bank: in A's own group (else the class's), mode
        std::string command;                         // with F1, F2, F3 for the files
    };
    const Case cases[] = {
        {"printed with umask 022", {{false, 0644}, {false, 0644}, {false, 0644}}, "chmod g+rw F1 F2 F3"},
        {"in A's own group", {{true, 0664}, {true, 0664}, {true, 0664}}, "chgrp tlxclass F1 F2 F3"},
        {"each its own way",
         {{false, 0644}, {true, 0664}, {true, 0644}},
         "chgrp tlxclass F2 F3 && chmod g+rw F1 F3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dialog(3);
        Run(device_);
        ASSERT_EQ(parts_->printOutcome.gprintfailed, 0) << parts_->printOutcome.gprintproblem;
        test::Share(dir_, 0, t.classGroup, 02775);
        std::vector<std::pair<std::string, std::string>> files;
        for (int b = 1; b <= 3; ++b) {
            const auto file = dir_ / ("Game Bank " + std::to_string(b) + " Quarter 2-3.csv");
            const auto& [own, mode] = c.files[static_cast<size_t>(b - 1)];
            test::Share(file, t.a.uid, own ? t.a.gid : t.classGroup, mode);
            files.emplace_back("F" + std::to_string(b), "'" + file.string() + "'");
        }
        const std::string command = test::FillIn(c.command, files);
        auto print = [&] {
            Dialog(3);
            Run(device_);
            return PrintFailureStatus(parts_->printOutcome) + "\n" +
                   UnwrittenFilesMessage(parts_->printOutcome);
        };
        std::string said;
        ASSERT_TRUE(test::AsUser(t.b, dir_, print, &said));
        const std::string status = said.substr(0, said.find('\n'));
        const std::string message = said.substr(said.find('\n') + 1);
        const std::string advice =
            "their owner tlxteacha or the administrator can let this user write them with: ";
        const std::string ending = "; 3 files could not be written; " + advice + command;
        ASSERT_GE(status.size(), ending.size()) << status;
        EXPECT_EQ(status.substr(status.size() - ending.size()), ending) << status;
        // The first file's own command is not said besides: it would let one file through.
        EXPECT_EQ(status.find("can let this user write"), status.rfind("can let this user write")) << status;
        const std::string last = "\n\nT" + advice.substr(1) + command;
        ASSERT_GE(message.size(), last.size()) << message;
        EXPECT_EQ(message.substr(message.size() - last.size()), last) << message;

        // The owner runs the command as it stands.
        ASSERT_TRUE(test::AsUser(
            t.a, dir_,
            [&] {
                const int code = std::system(command.c_str());
                return std::to_string(WIFEXITED(code) ? WEXITSTATUS(code) : -1);
            },
            &said));
        EXPECT_EQ(said, "0");
        ASSERT_TRUE(test::AsUser(t.b, dir_, print, &said));
        EXPECT_EQ(said, "\n");
    }
}

}  // namespace
}  // namespace tlx
