// The frame of the seven instructor pages: identity and header, "Bank number", the column
// headings and spans for 1, 3 and 8 banks, labels once, values on their decimal point in every
// column, the average column, export cell 0 only, silent passes, no bank in play, and the pages
// after a real run.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "instructor_page_rig.h"
#include "platform/number_format.h"
#include "reports/run_page_parts.h"
#include "state/items.h"
#include "support/page_parts.h"
#include "support/run_checks.h"

namespace tlx {
namespace {

using test::InstructorPageInfo;
using test::InstructorPages;
using test::InstructorRig;
using test::PageParts;
using test::Tab;

// Every item of every bank positive and different from bank to bank, so that no guard holds.
void FillAllBanks(PageParts& parts, int n) {
    for (int m = 1; m <= n; ++m) {
        for (int k = 1; k <= 1000; ++k) parts.model.oo(m, k) = 1 + 0.5 * m + 0.01 * k;
        for (int k = 1; k <= 140; ++k) parts.model.dd(m, k) = 2 + 0.25 * m + 0.01 * k;
        for (int k = 1; k <= 18; ++k) parts.model.gstockfactor(k, m) = 0.5 + 0.125 * m + 0.01 * k;
        for (int k = 1; k <= 30; ++k) parts.model.gcompratio(k, m) = 0.25 * m - 0.01 * k;
    }
}

std::string PageName(const InstructorPageInfo& p) {
    return "I" + std::to_string(p.page);
}

// Rows (in rows of the sheet) that hold a label.
std::set<double> LabelRows(const InstructorRig& rig) {
    std::set<double> rows;
    for (const auto& t : rig.Texts())
        if (InstructorRig::IsLabel(t) && t.row > 9.5) rows.insert(t.row);
    return rows;
}

TEST(InstructorLayout, IdentityHeaderAndBankNumberRow) {
    for (const auto& p : InstructorPages()) {
        SCOPED_TRACE(PageName(p));
        InstructorRig rig(3);
        FillAllBanks(rig.parts, 3);
        rig.Print(p.print);
        EXPECT_EQ(rig.pw.gpage, p.page);
        EXPECT_EQ(rig.pw.gpagebank, -1);
        EXPECT_EQ(rig.pw.gpagetitle, p.title);
        const std::string heading =
            "Instructor's report \xE2\x80\x94 Period 2.3, Page " + std::to_string(p.page);
        EXPECT_EQ(rig.pw.exports.gexporthead(p.page, 4), heading);
        bool headingDrawn = false, productLine = false;
        for (const auto& t : rig.TextsAt(2)) {
            headingDrawn |= t.text == heading && std::fabs(InstructorRig::Right(t) - 7.5) < 1e-6;
            productLine |= t.text == "The Tellerix Bank Game, Version XII " && std::fabs(t.col - 0.5) < 1e-6;
        }
        EXPECT_TRUE(headingDrawn);
        EXPECT_TRUE(productLine);
        // Row 4 carries the title, centred on the page, or nothing visible on I1 and I2.
        std::string row4;
        for (const auto& t : rig.TextsAt(4)) row4 += t.text;
        EXPECT_EQ(row4, p.title);
        // "Bank number" once, bold, at tab stop 6 on row 9.
        int bankNumber = 0;
        for (const auto& t : rig.Texts())
            if (t.text == "Bank number") {
                ++bankNumber;
                EXPECT_DOUBLE_EQ(t.row, 9.0);
                EXPECT_NEAR(t.col, Tab(6), 1e-6);
                EXPECT_TRUE(t.font.bold);
            }
        EXPECT_EQ(bankNumber, 1);
        EXPECT_EQ(rig.dev.current.sheets, 1);
    }
}

// For 1, 3 and 8 banks: headings centred in their spans, values on their decimal point at the
// middle of the span, every label once, the same rows in every column, the average column right
// after the last bank, and nothing past the deepest row.
TEST(InstructorLayout, ColumnsForOneThreeAndEightBanks) {
    for (int n : {1, 3, 8}) {
        for (const auto& p : InstructorPages()) {
            SCOPED_TRACE(PageName(p) + " with " + std::to_string(n) + " banks");
            InstructorRig rig(n);
            FillAllBanks(rig.parts, n);
            rig.Print(p.print);

            for (int b = 1; b <= n + 1; ++b) {
                const std::string heading = b <= n ? std::to_string(b) : "TLX";
                const auto texts = rig.CellTexts(9.0, b);
                ASSERT_EQ(texts.size(), 1u) << "column " << b;
                EXPECT_EQ(texts[0]->text, heading);
                EXPECT_TRUE(texts[0]->font.bold);
                const double s = Tab((b - 1) * 8 + 21), e = Tab((b - 1) * 8 + 28);
                EXPECT_NEAR((texts[0]->col + InstructorRig::Right(*texts[0])) / 2, (s + e) / 2, 1e-6);
            }
            EXPECT_NEAR(test::ColumnMiddle(n + 1), n * 8 * 0.08 + 24.5 * 0.08, 1e-6);

            // Labels: one per row, each row once.
            const auto labels = LabelRows(rig);
            EXPECT_EQ(static_cast<int>(labels.size()), p.labelRows);
            int labelTexts = 0;
            for (const auto& t : rig.Texts())
                if (InstructorRig::IsLabel(t) && t.row > 9.5) ++labelTexts;
            EXPECT_EQ(labelTexts, p.labelRows);
            EXPECT_DOUBLE_EQ(*labels.begin(), 10.5);
            EXPECT_DOUBLE_EQ(*labels.rbegin(), p.deepestRow);
            EXPECT_FLOAT_EQ(rig.pw.grow, static_cast<float>(p.deepestRow));

            // Values: bank 1's rows are every bank's rows; each stands on its decimal point.
            int valueRows = 0, averaged = 0;
            for (double row : labels) {
                const auto first = rig.CellTexts(row, 1);
                if (first.empty()) {
                    for (int b = 2; b <= n + 1; ++b) EXPECT_TRUE(rig.CellTexts(row, b).empty()) << row;
                    continue;
                }
                ++valueRows;
                for (int b = 1; b <= n + 1; ++b) {
                    const auto texts = rig.CellTexts(row, b);
                    if (b == n + 1 && texts.empty()) continue;
                    ASSERT_EQ(texts.size(), 1u) << "row " << row << " column " << b;
                    ASSERT_NE(texts[0]->text.find('.'), std::string::npos) << texts[0]->text;
                    EXPECT_NEAR(InstructorRig::Point(*texts[0]), test::ColumnMiddle(b), 1e-6)
                        << "row " << row << " column " << b << ": " << texts[0]->text;
                    EXPECT_FALSE(texts[0]->font.bold);
                    if (b == n + 1) ++averaged;
                }
            }
            EXPECT_EQ(valueRows, p.valueRows);
            EXPECT_EQ(averaged, p.averagedRows);
            for (const auto& t : rig.Texts()) EXPECT_LE(t.row, 70.0);
        }
    }
}

// The heading face on section headings only, the plain face on every other label.
TEST(InstructorLayout, HeadingFace) {
    const std::map<int, std::set<std::string>> headings = {
        {1, {"Annualized growth rates %", "Pertinent ratios", "Interest income", "Interest expense"}},
        {2, {"Net change", "Stock pricing factors"}},
        {3,
         {"Performance Ratios", "Expense Control: PM Components", "Liabilities (Percent of Total Assets)"}},
        {4, {"Overhead Expenses (Percent of Total Revenue)", "Gross Income: AU Components"}},
        {5, {"Assets (Percent of Total Assets)"}},
        {6, {"Credit Risk Ratios", "Liquidity Risk Ratios"}},
        {7, {"Interest Rate Risk", "Capital Risk", "Operational Risk"}},
    };
    for (const auto& p : InstructorPages()) {
        SCOPED_TRACE(PageName(p));
        InstructorRig rig(2);
        FillAllBanks(rig.parts, 2);
        rig.Print(p.print);
        std::set<std::string> bold;
        for (const auto& t : rig.Texts())
            if (InstructorRig::IsLabel(t) && t.row > 9.5 && t.font.bold) bold.insert(t.text);
        EXPECT_EQ(bold, headings.at(p.page));
    }
}

// Nothing reaches the comma-separated files: values and labels go to cell 0 only, beside the
// header labels that every page start stores.
TEST(InstructorLayout, ExportCellZeroOnly) {
    for (const auto& p : InstructorPages()) {
        SCOPED_TRACE(PageName(p));
        InstructorRig rig(3);
        FillAllBanks(rig.parts, 3);
        rig.Print(p.print);
        for (int c = 1; c <= 400; ++c) {
            if (c != 2 && c != 4 && c != 5) {
                EXPECT_EQ(rig.pw.exports.gexporthead(p.page, c), "") << c;
            }
            for (int b = 0; b <= 8; ++b) EXPECT_EQ(rig.pw.exports.gexportcell(p.page, c, b), "") << c;
        }
        EXPECT_NE(rig.pw.exports.gexportcell(p.page, 0, 1), "");
    }
}

// A silent pass draws nothing and stores what a printed pass stores.
TEST(InstructorLayout, SilentPassStoresWithoutDrawing) {
    for (const auto& p : InstructorPages()) {
        SCOPED_TRACE(PageName(p));
        InstructorRig printed(3), silent(3, false);
        FillAllBanks(printed.parts, 3);
        FillAllBanks(silent.parts, 3);
        printed.Print(p.print);
        silent.Print(p.print);
        EXPECT_TRUE(silent.Texts().empty());
        EXPECT_EQ(silent.dev.current.sheets, 0);
        EXPECT_FALSE(printed.Texts().empty());
        for (int c : {0, 2, 4, 5})
            EXPECT_EQ(silent.pw.exports.gexporthead(p.page, c), printed.pw.exports.gexporthead(p.page, c));
        EXPECT_EQ(silent.pw.exports.gexportcell(p.page, 0, 1), printed.pw.exports.gexportcell(p.page, 0, 1));
        EXPECT_FLOAT_EQ(silent.pw.grow, printed.pw.grow);
    }
}

// With no bank in play the page shows its labels and the "TLX" heading over bank 1's span, and
// nothing to average.
TEST(InstructorLayout, NoBankInPlay) {
    for (const auto& p : InstructorPages()) {
        SCOPED_TRACE(PageName(p));
        InstructorRig rig(0);
        rig.Print(p.print);
        EXPECT_EQ(rig.Cell(9.0, 1), "TLX");
        EXPECT_EQ(static_cast<int>(LabelRows(rig).size()), p.labelRows);
        for (const auto& t : rig.Texts()) {
            if (t.row <= 9.5) continue;
            EXPECT_TRUE(InstructorRig::IsLabel(t)) << t.text << " at row " << t.row;
        }
    }
}

// The pages after a real run of a three-bank game: every cell a finite number, and every average
// the mean of the bank values printed above it (within the rounding of the printed figures).
TEST(InstructorLayout, PagesAfterARealRun) {
    test::FixtureOptions opts;
    opts.banks = 3;
    opts.currentCycle = 11;
    test::FixtureGame game("instructor_pages_run", opts);
    const auto state = test::RunPageParts(game);
    ASSERT_TRUE(test::RunSucceeded(state->model));
    ASSERT_EQ(state->model.gnumberofbanks, 3);
    for (const auto& p : InstructorPages()) {
        SCOPED_TRACE(PageName(p));
        InstructorRig rig(*state);
        rig.Print(p.print);
        EXPECT_EQ(rig.pw.exports.gexporthead(p.page, 4),
                  "Instructor's report \xE2\x80\x94 Period " +
                      FormatReportNumber(state->model.gcyclelabel(10), "0.0") + ", Page " +
                      std::to_string(p.page));
        int averaged = 0;
        for (double row : LabelRows(rig)) {
            if (rig.CellTexts(row, 1).empty()) continue;
            double sum = 0;
            int decimals = 0;
            for (int b = 1; b <= 3; ++b) {
                const std::string text = rig.Cell(row, b);
                ASSERT_EQ(text.find_first_not_of("-0123456789.%"), std::string::npos) << row << ": " << text;
                const auto point = text.find('.');
                decimals = static_cast<int>(text.size() - point - 1) - (text.back() == '%' ? 1 : 0);
                sum += std::strtod(text.c_str(), nullptr);
            }
            const std::string avg = rig.Cell(row, 4);
            if (avg == "<none>") continue;
            ++averaged;
            const double unit = std::pow(10.0, -decimals);
            EXPECT_NEAR(std::strtod(avg.c_str(), nullptr), sum / 3, unit * 1.01) << "row " << row;
        }
        EXPECT_EQ(averaged, p.averagedRows);
    }
}

}  // namespace
}  // namespace tlx
