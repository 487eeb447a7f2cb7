// Bank page 10 on a hand-set state: heads and labels, the three tables' values and placements, the
// averages over the banks in play, the rows over the banks the last run simulated, silent passes.
#include <gtest/gtest.h>

#include <string>

#include "bank_page_rig.h"
#include "decisions/decision_numbers.h"
#include "reports/bank/page10.h"
#include "simulation/prepare_quarter.h"
#include "state/items.h"
#include "support/page_parts.h"

namespace tlx {
namespace {

using test::BankPageRig;
using test::MakePageParts;
using test::PageParts;

// Sets the banks in play and, separately, the SwitchBanks count of banks the last run simulated,
// so that tests can pull the two apart. Each bank m gets values built from m, so rows and averages
// can be traced by hand. For example, Total Cash is 10m + 0.5, which gives 10.5, 20.5 and 30.5 for
// three banks and an average of 20.5.
void FillBanks(PageParts& parts, int rows, int inPlay) {
    parts.model.gnumberofbanks = static_cast<int16_t>(inPlay);
    parts.model.gintparm(SwitchBanks) = static_cast<int16_t>(rows);
    for (int m = 0; m <= 8; ++m) parts.model.gbankname(m) = "Bank" + std::to_string(m);
    for (int m = 1; m <= 8; ++m) {
        parts.model.oo(m, BankNumber) = m;
        // Bank names are set for 0..8 but values only for 1..8.
        parts.model.gcompratio(1, m) = 10 * m + 0.5;
        parts.model.gcompratio(2, m) = 100 * m;
        // A negative series: bank 3 prints -4.5, and the three-bank average is (-1.5 - 3 - 4.5) /
        // 3 = -3.0.
        parts.model.oo(m, MunicipalSecurities) = -1.5 * m;
        // The .25 tail checks rounding to one decimal: bank 1 prints 1000.3.
        parts.model.oo(m, CommercialLoans) = 1000 * m + 0.25;
        parts.model.gcompratio(3, m) = 50;
        parts.model.oo(m, BankPremises) = 5;
        // 4000 + m gives 4003.0 for bank 3 and an average of 4002.0 over three banks.
        parts.model.oo(m, TotalResources) = 4000 + m;
        parts.model.oo(m, CommercialDemandDeposits) = 300;
        parts.model.oo(m, RegularCheckingDeposits) = 200;
        parts.model.gcompratio(4, m) = 40;
        parts.model.oo(m, MoneyMarketSavings) = 150;
        // Rates are stored as fractions and printed in percent: 0.0425 prints as 4.25.
        parts.model.d(m, MoneyMarketRate) = 0.0425;
        // Bank 3's 0.053 prints 5.30, and the three-bank average 0.052 prints 5.20.
        parts.model.oo(m, CDRate + 1) = 0.05 + 0.001 * m;
        parts.model.oo(m, PublicTimeDeposits) = 60;
        parts.model.gcompratio(5, m) = 25.5;
        parts.model.oo(m, FedFundsPurchased) = 0;
        parts.model.oo(m, FrbBorrowing) = 12.5;
        parts.model.oo(m, CapitalNotes) = 20;
        // 80 + m gives 83.0 for bank 3 and 82.0 on average.
        parts.model.oo(m, TotalEquity) = 80 + m;
    }
}

class Page10Test : public ::testing::Test {
  protected:
    // Fills the state first, then prints page 10 for bank 1, whose name appears in the export
    // head.
    void Print(int rows, int inPlay) {
        FillBanks(parts, rows, inPlay);
        PrintBankPage10(parts.model, rig.pw, 1);
    }
    // A value printed at row: right-aligned at stop e, or (s > 0) decimal point at the middle of
    // s..e.
    bool Placed(const char* text, double row, int s, int e) const {
        // Text must match exactly and sit within 1e-4 of the row. When s > 0 the position of the
        // first "." is tested against the midpoint of tabs s and e; otherwise the right edge is
        // tested against tab e.
        for (const auto& t : rig.dev.current.texts) {
            if (t.text != text || std::fabs(t.row - row) > 1e-4) continue;
            const double a = BankPageRig::Tab(s), b = BankPageRig::Tab(e);
            if (s > 0 ? std::fabs(rig.Point(t) - (a + b) / 2) < 1e-4 : std::fabs(rig.Right(t) - b) < 1e-4)
                return true;
        }
        return false;
    }
    // Member order matters here: state_ owns the parts, parts refers into it, and rig is built
    // from parts, so each must be declared after the one it uses.
    std::unique_ptr<PageParts> state_ = MakePageParts();
    PageParts& parts = *state_;
    // A character width of 5 makes each printed character 0.05 column units wide, which is what
    // Right and Point measure with.
    BankPageRig rig{parts, "bank_page10", 5};
};

TEST_F(Page10Test, HeadsLabelsAndUnderlines) {
    Print(3, 3);
    EXPECT_EQ(rig.pw.gpage, 10);
    EXPECT_EQ(rig.pw.gpagebank, 0);
    // Cell 5 of page 10's heads carries the title with bank 1's name from FillBanks.
    EXPECT_EQ(rig.pw.exports.gexporthead(10, 5), "Bank positions at end of period for Bank1");
    struct Line {
        const char* text;
        double row;
        int s, e;
    } lines[] = {
        {"Bank", 8, 6, 13},     {"No.", 9, 6, 13},      {"Total", 8, 13, 24},   {"Government", 7, 24, 35},
        {"Notes", 9, 24, 35},   {"Assets", 9, 79, 90},  {"Bank", 29, 6, 13},    {"Commercial", 28, 13, 24},
        {"Next", 27, 68, 79},   {"CD", 29, 68, 79},     {"Rate", 30, 68, 79},   {"TD's", 30, 79, 90},
        {"Bank", 49, 6, 13},    {"FRB", 48, 24, 35},    {"Borr-", 49, 24, 35},  {"owing", 50, 24, 35},
        {"Equity", 50, 46, 57}, {"Average", 14, 6, 13}, {"Average", 35, 6, 13}, {"Average", 55, 6, 13},
    };
    // Each heading word must be centred on its column span. The three tables' heads sit around
    // rows 7 to 9, 27 to 30 and 48 to 50.
    for (const Line& c : lines) {
        EXPECT_TRUE(rig.HasCentred(c.text, c.row, c.s, c.e)) << c.text << " at row " << c.row;
    }
    struct Label {
        int cell;
        const char* text;
    } labels[] = {
        {16, "Total Cash"},
        {26, "Government Bills and Notes"},
        {36, "State and Local"},
        {76, "Total Assets"},
        {86, "Commercial Demand Deposits"},
        {116, "M.M. Time Deposits"},
        {126, "Rate on MM's"},
        {136, "Next 6 Mo CD Rate"},
        {146, "Other TD's"},
        {156, "Fed Funds Bought"},
        {166, "FRB Borrowing"},
        {186, "Total Equity"},
    };
    // Label heads step by ten cells, one per column j, matching the 10j + 6 scheme that
    // BankRowsAndAverages relies on.
    for (const Label& l : labels) EXPECT_EQ(rig.pw.exports.gexporthead(10, l.cell), l.text) << l.cell;
    struct Rule {
        double row;
        int a, b;
    } rules[] = {{9, 7, 12}, {9, 14, 23}, {9, 80, 89}, {30, 7, 12}, {30, 69, 78}, {50, 7, 12}, {50, 47, 56}};
    // Each underline lies one row under its heading and runs from one stop inside the span to one
    // stop inside its end, for instance 7 to 12 within 6 to 13.
    for (const Rule& r : rules)
        EXPECT_TRUE(rig.HasUnderline(r.row, BankPageRig::Tab(r.a), BankPageRig::Tab(r.b)))
            << r.row << " " << r.a;
    // The whole page, all three tables, fits on a single sheet.
    EXPECT_EQ(rig.dev.current.sheets, 1);
}

// Cell 10j + 6 + m holds column j for bank m, and 10j + 15 holds that column's average. For
// example, cell 28 is column 2 for bank 2, which is 100 × 2 = 200.0.
TEST_F(Page10Test, BankRowsAndAverages) {
    Print(3, 3);
    struct Case {
        int cell;
        double row;
        const char* printed;
        const char* exported;
        int s, e;  // decimal point at the middle of s..e, or (s = 0) ending at e
    } cases[] = {
        {17, 10, "10.5", "10.5", 13, 24},
        {25, 14, "20.5", "20.5", 13, 24},
        {28, 11, "200.0", "200.0", 24, 35},
        // A negative value keeps its point at the middle of the span.
        {39, 12, "-4.5", "-4.5", 35, 46},
        {45, 14, "-3.0", "-3.0", 35, 46},
        {47, 10, "1000.3", "1000.3", 46, 57},
        {79, 12, "4003.0", "4003.0", 79, 90},
        {85, 14, "4002.0", "4002.0", 79, 90},
        {87, 31, "300.0", "300.0", 0, 21},
        {95, 35, "300.0", "300.0", 0, 21},
        {98, 33, "200.0", "200.0", 0, 34},
        {107, 31, "40.0", "40.0", 0, 45},
        {117, 31, "150.0", "150.0", 0, 54},
        // Rates in percent, exported in percent.
        {127, 31, "4.25", "4.25", 0, 67},
        {135, 35, "4.25", "4.25", 0, 67},
        {139, 33, "5.30", "5.30", 0, 78},
        {145, 35, "5.20", "5.20", 0, 78},
        {148, 32, "85.5", "85.5", 0, 89},
        {157, 51, "0.0", "0.0", 0, 23},
        {168, 52, "12.5", "12.5", 0, 33},
        {177, 51, "20.0", "20.0", 0, 43},
        {185, 55, "20.0", "20.0", 0, 43},
        {189, 53, "83.0", "83.0", 0, 55},
        {195, 55, "82.0", "82.0", 0, 55},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Placed(c.printed, c.row, c.s, c.e)) << c.printed << " at row " << c.row;
        EXPECT_EQ(rig.pw.exports.gexportcell(10, c.cell, 1), c.exported) << "cell " << c.cell;
    }
    // The bank numbers, and one empty row before each Average row.
    for (double row : {10.0, 31.0, 51.0}) EXPECT_NE(rig.Find("1", row), nullptr) << row;
    // Three bank rows are followed by one blank row and then Average, so rows 13, 34 and 54 stay
    // empty.
    for (double row : {13.0, 34.0, 54.0}) EXPECT_TRUE(rig.TextsAt(row).empty()) << row;
}

// Each case is traced through Total Cash. With 2 rows and 4 banks in play, the average is (10.5 +
// 20.5) / 4 = 7.75, printed as 7.8. With 8 banks it is 45.5, and with 0 banks in play it prints
// 0.0.
TEST_F(Page10Test, RowsAndAveragesByCase) {
    struct Case {
        int rows, inPlay;
        double lastBankRow, averageRow;  // in the asset table
        const char* average;             // Total Cash
    } cases[] = {
        // One bank: its own value is the average.
        {1, 1, 10, 12, "10.5"},
        {8, 8, 17, 19, "45.5"},
        // The banks in play were changed after the run: rows over the run's banks, averages
        // divided by the banks in play, (10.5 + 20.5) / 4.
        {2, 4, 11, 13, "7.8"},
        // No bank in play: nothing to average over.
        {3, 0, 12, 14, "0.0"},
    };
    for (const Case& c : cases) {
        // The printer is reset and page 10's export grids are emptied, so that each case's cells
        // come only from its own print.
        InitPrinter(rig.pw, ReportPrinterChoice{});
        test::ClearPage(rig.pw, 10);
        Print(c.rows, c.inPlay);
        const std::string last = std::to_string(c.rows);
        EXPECT_NE(rig.Find(last, c.lastBankRow), nullptr) << c.rows;
        // The other two tables repeat the same row layout 21 and 41 rows lower.
        EXPECT_NE(rig.Find(last, c.lastBankRow + 21), nullptr) << c.rows;
        EXPECT_NE(rig.Find(last, c.lastBankRow + 41), nullptr) << c.rows;
        EXPECT_TRUE(rig.TextsAt(c.lastBankRow + 1).empty());
        for (double off : {0.0, 21.0, 41.0}) EXPECT_NE(rig.Find("Average", c.averageRow + off), nullptr);
        EXPECT_TRUE(Placed(c.average, c.averageRow, 13, 24)) << c.rows << " " << c.inPlay;
        EXPECT_EQ(rig.pw.exports.gexportcell(10, 25, 1), c.average);
        // Values only for the banks simulated; labels for all eight and the average everywhere.
        for (int j = 1; j <= 18; ++j) {
            EXPECT_EQ(rig.pw.exports.gexporthead(10, 10 * j + 15), "Average");
            for (int m = 1; m <= 8; ++m) {
                EXPECT_EQ(rig.pw.exports.gexporthead(10, 10 * j + 6 + m), "Bank " + std::to_string(m));
                EXPECT_EQ(rig.pw.exports.gexportcell(10, 10 * j + 6 + m, 1).empty(), m > c.rows)
                    << j << " " << m;
            }
        }
        // Heads 357 to 381 carry the 25 reserved labels.
        for (int r = 1; r <= 25; ++r)
            EXPECT_EQ(rig.pw.exports.gexporthead(10, 356 + r), "Reserved " + std::to_string(r));
        // The sheet count is checked again per case, since fewer or more rows must never spill
        // onto a second sheet.
        EXPECT_EQ(rig.dev.current.sheets, 1);
    }
}

}  // namespace
}  // namespace tlx
