// A whole print run of the program's report pages after a run of the fixture game: every bank's
// job and file, the instructor jobs, and the same file whether a bank's pages were printed or
// only run silently.
#include <gtest/gtest.h>

#include "commands/run_game.h"
#include "platform/profile_file.h"
#include "platform/program_info.h"
#include "printing/pdf_naming.h"
#include "printing/print_job.h"
#include "printing/recording_device.h"
#include "reports/report_pages.h"
#include "support/print_everything.h"
#include "support/run_checks.h"

namespace tlx {
namespace {

TEST(PrintRunTest, ReportPagesOfARunGame) {
    test::FixtureGame game("print_run", {});
    auto gs = game.Run();
    ASSERT_EQ(gs->model.grunfailed, 0) << gs->model.grunmessage;
    gs->model.gcurrentcycle =
        static_cast<int16_t>(gs->model.glastruncycle + 1);  // as the main window leaves it
    SetProgramFolderForTesting(game.Folder().string());
    gs->catalogue.ggamename(1) = "Fixture";
    gs->catalogue.ggameindex = 1;
    KeepRunResult(*gs);

    const ReportPages pages = StandardReportPages();
    int written = 0;
    for (int p = 1; p <= kBankPages; ++p) written += pages.bank[static_cast<size_t>(p)] != nullptr;

    RegistryStore registry;
    test::QuietPrintHost host;
    auto printRun = [&](bool printBank2, RecordingDevice& device) {
        ReportDialogModel dialog;
        ReportDialogLoad(*gs, dialog);
        for (auto& c : dialog.vis) c = "0";
        // Bank 2 runs silently while a page of bank 1 is printed (a Print with nothing chosen at
        // all writes no file).
        if (!printBank2) dialog.vis[dialog.CellIndex(1, 1)] = "1";
        if (printBank2) {
            for (int p = 1; p <= kBankPages; ++p) dialog.vis[dialog.CellIndex(2, p)] = "1";
            dialog.printInstr = dialog.printInstr2 = true;
        }
        PrintJobContext ctx{device, registry, pages, host};
        ReportDialogPrint(*gs, dialog, ctx);
        EXPECT_EQ(gs->printOutcome.gprintfailed, 0) << gs->printOutcome.gprintproblem;
        std::string bytes;
        EXPECT_TRUE(ReadFileContents(
            PlaceGameFile(BankCsvFileName({"Fixture", gs->run.model->gcyclelabel(gs->run.cycle)}, 2)),
            &bytes));
        return bytes;
    };

    RecordingDevice silent;
    const std::string silentFile = printRun(false, silent);
    RecordingDevice printed;
    const std::string printedFile = printRun(true, printed);
    SetProgramFolderForTesting("");

    ASSERT_EQ(printed.documents.size(), 5u);
    EXPECT_EQ(printed.documents[0].sheets, 0);
    EXPECT_EQ(printed.documents[1].sheets, written);
    EXPECT_EQ(printed.documents[2].sheets, 0);
    // The instructor jobs: one sheet per page written.
    int firstGroup = 0, secondGroup = 0;
    for (int p = 1; p <= 7; ++p) (p <= 3 ? firstGroup : secondGroup) += pages.instructor[p] != nullptr;
    EXPECT_EQ(printed.documents[3].sheets, firstGroup);
    EXPECT_EQ(printed.documents[4].sheets, secondGroup);
    EXPECT_EQ(silentFile, printedFile);
    // Each job is named in the printer's queue as its PDF file is, telling bank and quarter apart.
    EXPECT_EQ(printed.documents[1].title, "Fixture Bank 2 Quarter 4-4");
    EXPECT_EQ(printed.documents[3].title, "Fixture Instructor pp1-3  Quarter 4-4");
    EXPECT_EQ(printed.documents[4].title, "Fixture Instructor pp4-7  Quarter 4-4");
    if (pages.bank[1]) {
        EXPECT_NE(printedFile.find("\"\xA0"
                                   "Bank no. 2 \x97 Period 4.4, Page 1\",\"\"\r\n"),
                  std::string::npos);
        EXPECT_NE(printedFile.find("\"\xA0Reserved 25\",\"\"\r\n"), std::string::npos);
    }
}

}  // namespace
}  // namespace tlx
