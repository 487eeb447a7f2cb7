// The bank pages of the program's page table on the state of a real run: a silent pass (the one
// that fills the export grids of the banks not printed) draws nothing and stores what a printed
// pass of the same page stores.
#include "reports/report_pages.h"

#include <gtest/gtest.h>

#include <string>

#include "decisions/decision_numbers.h"
#include "printing/report_dialog_logic.h"
#include "reports/bank_page_test_common.h"
#include "state/indicators.h"

namespace tlx {
namespace {

using namespace test;

// What the run leaves out but a page prints when it is there: a municipal default this quarter
// (page 2's note) and futures sold (page 5's hedge lines).
void AddOptionalLines(ModelState& model, int16_t bank) {
    model.E(MuniDefaultEvent, 2) = 5;
    model.E(MuniDefaultEvent + 1, 2) = 0.2;
    model.d(bank, FuturesSold) = -1;
}

TEST(ReportPagesTest, SilentPassStoresWhatAPrintedPassStoresAndDrawsNothing) {
    const ReportPages pages = StandardReportPages();
    for (int page = 1; page <= kBankPages; ++page) {
        for (const int16_t bank : {int16_t{1}, int16_t{3}}) {
            SCOPED_TRACE("bank page " + std::to_string(page) + ", bank " + std::to_string(bank));
            ASSERT_NE(pages.bank[page], nullptr);
            RecordingDevice loud, quiet;
            PageWriter printedWriter{loud}, silentWriter{quiet};
            auto printed = PrintableParts(printedWriter, bank, true);
            auto silent = PrintableParts(silentWriter, bank, false);
            AddOptionalLines(printed->model, bank);
            AddOptionalLines(silent->model, bank);

            pages.bank[page](printed->model, printedWriter, bank);
            pages.bank[page](silent->model, silentWriter, bank);

            EXPECT_FALSE(loud.AllTexts().empty());
            EXPECT_EQ(CaptureExport(silentWriter, page, bank), CaptureExport(printedWriter, page, bank));
            EXPECT_TRUE(quiet.AllTexts().empty());
            EXPECT_TRUE(quiet.current.lines.empty());
            EXPECT_EQ(quiet.current.sheets, 0);
            EXPECT_EQ(silentWriter.grow, printedWriter.grow);
        }
    }
}

}  // namespace
}  // namespace tlx
