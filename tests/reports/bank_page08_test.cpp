// Bank page 8 on a hand-set state and after a real run: headings, column spans, every value column
// with its format, placement and export cell, the bank labels and reserved cells, silent passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "bank_page_rig.h"
#include "decisions/decision_numbers.h"
#include "platform/number_format.h"
#include "reports/bank/page08.h"
#include "reports/run_page_parts.h"
#include "state/indicators.h"
#include "state/items.h"
#include "support/page_parts.h"
#include "support/run_checks.h"

namespace tlx {
namespace {

using test::BankPageRig;
using test::MakePageParts;
using test::PageParts;

// Banks with figures that differ from bank to bank and the edge cases of the loan table:
// bank 1 prices prime at the market with no commitments at either end, bank 2 half a point below
// with 5 M$ of new commitments, bank 3 with unchanged commitments.
void FillBanks(PageParts& parts, int n) {
    // Only banks 1 to n get rows. The loan, deposit and two income tables each start their first
    // bank on rows 12, 27, 39 and 51.
    parts.model.gnumberofbanks = static_cast<int16_t>(n);
    // Every name from 0 to 8 is set, unused banks included, so no heading rests on an empty name.
    // Bank 2 is then renamed so the report bank's title can be told apart.
    for (int m = 0; m <= 8; ++m) parts.model.gbankname(m) = "Bank" + std::to_string(m);
    parts.model.gbankname(2) = "Second Federal";
    // These are the market rates that each bank's difference column is measured against; for
    // example, bank 1's prime of 0.085 against 0.085 prints .00.
    parts.model.E(MarketPrimeLoanRate, 1) = 0.085;
    parts.model.E(MarketHighLoanRate, 1) = 0.09;
    parts.model.E(MarketMediumLoanRate, 1) = 0.1;
    for (int m = 1; m <= n; ++m) {
        parts.model.oo(m, BankNumber) = m;
        // Prime rises 0.1 point per bank. Bank 1 at 8.50 equals the market, and bank 3 at 8.70
        // prints a difference of .20. Bank 2 is reset further down.
        parts.model.d(m, PrimeLoanRate) = 0.085 + 0.001 * (m - 1);
        parts.model.d(m, HighLoanRate) = 0.095;
        parts.model.d(m, MediumLoanRate) = 0.1025;
        // CommitmentsBegin and CommitmentsEnd hold prime, and offsets 1 and 2 hold high and
        // medium. High goes from 20m to 15m, so bank 1 prints -25.0 and bank 2 a total of 30.0.
        // Medium goes from 4 to 5, giving bank 1 a total of 5.0 and a change of 25.0.
        parts.model.oo(m, CommitmentsBegin) = 10;
        parts.model.oo(m, CommitmentsEnd) = 12.5;
        parts.model.oo(m, CommitmentsBegin + 1) = 20 * m;
        parts.model.oo(m, CommitmentsEnd + 1) = 15 * m;
        parts.model.oo(m, CommitmentsBegin + 2) = 4;
        parts.model.oo(m, CommitmentsEnd + 2) = 5;
        // Outstanding CDs are 300 + m against 290 last quarter. With new CDs of 10 + 20 + 5.5 =
        // 35.5, bank 1's matured CDs come to 35.5 + 290 - 301 = 24.50.
        parts.model.oo(m, PrivateCDs) = 300 + m;
        parts.model.oo(m, PrevPrivateCDs) = 290;
        parts.model.oo(m, CD3M + 1) = 10;
        parts.model.oo(m, CD6M + 1) = 20;
        parts.model.oo(m, CD1Y + 1) = 5.5;
        // Every nonaccrual entry is 0.25, and together they make the expected total of 1.500.
        for (int k = NonAccruingLoans; k <= NonAccruingLoansLast; ++k) parts.model.oo(m, k) = 0.25;
        parts.model.dd(m, SyndicatedProvision) = 0.1;
        for (int k = LoanLossProvision; k <= LoanLossProvisionLast; ++k) parts.model.oo(m, k) = 0.2;
        parts.model.oo(m, CreditCardLossProvision) = 0.3;
        // A negative increase checks the print form in parentheses, (.400), against the signed
        // export, -0.400.
        parts.model.oo(m, LocNonAccrualIncrease) = -0.4;
        // 44.125 rounds to 44.13 at two decimals, both printed and exported.
        parts.model.oo(m, LocEndBalance) = 44.125;
        // Net interest is income less interest paid: 30 - 19.5 = 10.500 for bank 1 and 30 - 21.5 =
        // 8.500 for bank 3.
        parts.model.oo(m, TotalInterestIncome) = 30;
        parts.model.oo(m, TotalInterestPaid) = 18.5 + m;
        // Fees plus net service charges give the 3.500 column.
        parts.model.oo(m, FeesAndOtherIncome) = 2;
        parts.model.oo(m, NetServiceChargeIncome) = 1.5;
        // Occupancy, salaries, business development and other expenses sum to the 5.750 total
        // operating expense.
        parts.model.oo(m, OccupancyExpense) = 1;
        parts.model.oo(m, SalariesAndBenefits) = 4;
        parts.model.oo(m, BusinessDevelopmentExpense) = 0.5;
        parts.model.oo(m, OtherExpenses) = 0.25;
        // Processing cost exceeds fee income, so net credit-card income is negative and prints as
        // (.250).
        parts.model.oo(m, CreditCardFeeIncome) = 0.75;
        parts.model.oo(m, CreditCardProcessingCost) = 1;
        // Trust income less trust expenses gives .400. The financial-services and LOC pairs give
        // .300 and .250.
        parts.model.oo(m, TrustFeeIncome) = 0.6;
        parts.model.oo(m, TrustExpenses) = 0.2;
        parts.model.oo(m, FinancialServicesFees) = 0.4;
        parts.model.oo(m, FinancialServicesExpenses) = 0.1;
        parts.model.oo(m, LocFees) = 0.3;
        parts.model.oo(m, LocDirectExpenses) = 0.05;
        parts.model.oo(m, RealEstateServicingIncome) = 0.5;
        parts.model.oo(m, RealEstateServicingCost) = 0.2;
        parts.model.oo(m, LoanInitiationFees) = 0.3;
        parts.model.oo(m, LoanInitiationCost) = 0.1;
        // Commitment fees of 0.07 show as the .070 loan fee income, in the last column.
        parts.model.oo(m, CommitmentFees) = 0.07;
    }
    // For bank 2, prime is half a point under the market and commitments go from none to 5, which
    // is expected as 4999900.0 percent. Its CDs drop to 280, so matured CDs are 35.5 + 290 - 280 =
    // 45.50.
    if (n >= 2) {
        parts.model.d(2, PrimeLoanRate) = 0.08;
        parts.model.oo(2, CommitmentsBegin) = 0;
        parts.model.oo(2, CommitmentsEnd) = 5;
        parts.model.oo(2, PrivateCDs) = 280;  // fewer CDs than were issued and left over
    }
    // This runs after the loop so that bank 1 has no prime commitments at either end. Its total
    // then prints 0.0 and its change -100.0.
    parts.model.oo(1, CommitmentsBegin) = 0;
    parts.model.oo(1, CommitmentsEnd) = 0;
    // Bank 3 ends where it began, so its change prints .0.
    if (n >= 3) parts.model.oo(3, CommitmentsEnd) = 10;
}

class Page8Test : public ::testing::Test {
  protected:
    // Bank 2 is the default report bank, and its name is the one that appears in the title.
    void Print(int n, int16_t bank = 2) {
        FillBanks(parts, n);
        PrintBankPage8(parts.model, rig.pw, bank);
    }
    // Members initialise in declaration order, so parts already refers to the owned state when rig
    // is built from it.
    std::unique_ptr<PageParts> state_ = MakePageParts();
    PageParts& parts = *state_;
    // Half-width characters, so that a heading is narrower than its column.
    BankPageRig rig{parts, "bank_page08", 5};
};

// The page number is 8 and gpagebank is 0, so the page belongs to no single bank. Export head 5
// holds the title naming the report's bank, and head 4 holds the common heading with period and
// page.
TEST_F(Page8Test, PageIdentityAndHeader) {
    Print(3);
    EXPECT_EQ(rig.pw.gpage, 8);
    EXPECT_EQ(rig.pw.gpagebank, 0);
    EXPECT_EQ(rig.pw.exports.gexporthead(8, 5), "Information on competing banks for Second Federal");
    EXPECT_EQ(rig.pw.exports.gexporthead(8, 4),
              "Information common to all banks \xE2\x80\x94 Period 2.3, Page 8");
    // The same title is also printed on row 4.
    ASSERT_NE(rig.Find("Information on competing banks for Second Federal", 4), nullptr);
    EXPECT_EQ(rig.dev.current.sheets, 1);
}

// Headings: each line centred in its column on its row, with the label stored at its cell.
TEST_F(Page8Test, HeadingsAndLabels) {
    Print(3);
    // Each heading line is given with the row it sits on and the tab stops its column spans.
    struct Case {
        const char* text;
        double row;
        int s, e;
    } lines[] = {
        {"Bank", 8, 6, 11},           {"No.", 9, 6, 11},        {"Rate", 9, 11, 16},
        {"Diff", 7, 16, 21},          {"Mkt.", 8, 16, 21},      {"Total", 8, 21, 27},
        {"Comts", 9, 21, 27},         {"Percent", 7, 27, 35},   {"Change", 8, 27, 35},
        {"Rate", 9, 59, 64},          {"Percent", 7, 75, 83},   {"Prime", 6, 11, 35},
        {"High", 6, 35, 59},          {"Medium", 6, 59, 83},    {"Bank", 25, 6, 11},
        {"Total", 25, 11, 19},        {"Matured", 25, 27, 35},  {"Nonaccrual", 25, 35, 46},
        {"Additions to", 24, 46, 59}, {"Reserves", 26, 46, 59}, {"LOC's", 24, 59, 72},
        {"Non-accruals", 26, 59, 72}, {"LOC's", 26, 72, 78},    {"Bank", 37, 6, 11},
        {"Net", 36, 11, 20},          {"Expense", 38, 29, 38},  {"C.C.", 37, 45, 52},
        {"Bank", 49, 6, 11},          {"Trust", 49, 11, 18},    {"R.E.", 49, 32, 39},
        {"Income", 50, 39, 46},
    };
    for (const Case& c : lines) {
        EXPECT_TRUE(rig.HasCentred(c.text, c.row, c.s, c.e))
            << c.text << " at row " << c.row << " over " << c.s << ".." << c.e;
    }
    // Column labels live in export head cells. A cell ending in 6 labels a column, and one ending
    // in 5 labels a group of columns. Multi-line headings are joined with spaces.
    struct Label {
        int cell;
        const char* text;
    } labels[] = {
        {15, "Prime"},
        {16, "Rate"},
        {26, "Diff Mkt. Rate"},
        {36, "Total Comts"},
        {46, "Percent Change Comts"},
        {55, "High"},
        {95, "Medium"},
        {126, "Percent Change Comts"},
        {136, "Total CD's"},
        {166, "Total Nonaccrual Loans"},
        {176, "Additions to Loan loss Reserves"},
        {186, "LOC's Additions to Non-accruals"},
        {196, "Total LOC's"},
        {206, "Net Interest Income"},
        {226, "Total Operating Expense"},
        {246, "Net C.C. Income"},
        {256, "Net Trust Income"},
        {286, "Net R.E. Income"},
        {296, "Loan Fee Income"},
    };
    for (const Label& l : labels) EXPECT_EQ(rig.pw.exports.gexporthead(8, l.cell), l.text) << l.cell;
}

TEST_F(Page8Test, Underlines) {
    Print(3);
    // Table 1's bank-number heading is underlined across "Bank" as printed (4 characters of 0.05
    // centred between stops 6 and 11), every other heading one stop in from each end of its column.
    const double mid = (BankPageRig::Tab(6) + BankPageRig::Tab(11)) / 2;
    // The bank-number heading has 4 characters of 0.05, which is 0.2 wide, so its rule runs 0.1
    // either side of the midpoint.
    EXPECT_TRUE(rig.HasUnderline(9, mid - 0.1, mid + 0.1));
    struct Case {
        double row;
        int a, b;
    } cases[] = {
        {9, 12, 15},  {9, 28, 34},  {9, 76, 82}, {6, 12, 34},  {6, 36, 58},  {6, 60, 82}, {26, 6, 10},
        {26, 11, 18}, {26, 72, 77}, {38, 6, 10}, {38, 11, 19}, {38, 45, 51}, {50, 6, 10}, {50, 39, 45},
    };
    // Each pair sits one stop inside its column; for example, the Rate column spanning 11 to 16 is
    // ruled from 12 to 15.
    for (const Case& c : cases)
        EXPECT_TRUE(rig.HasUnderline(c.row, BankPageRig::Tab(c.a), BankPageRig::Tab(c.b)))
            << "row " << c.row << " " << c.a << ".." << c.b;
}

// kRight puts the right edge at stop e. kDecimalCentred puts the decimal point at the midpoint of
// s and e. kCentred centres the whole text there.
enum Align { kRight, kDecimalCentred, kCentred };

struct ValueCase {
    int cell;  // export cell (bank in the last digit)
    double row;
    const char* printed;
    const char* exported;
    Align align;
    int s, e;  // right edge at e, or centred/decimal-centred between s and e
};

// A case passes if any printed text with the same string on the same row, within 1e-4, sits where
// its alignment requires. The export is read from slot 1. Cell 0 skips the export check for
// columns that export nothing, such as bank numbers.
void ExpectValues(const BankPageRig& rig, const ValueCase* cases, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const ValueCase& c = cases[i];
        const double s = BankPageRig::Tab(c.s), e = BankPageRig::Tab(c.e);
        bool placed = false;
        for (const auto& t : rig.dev.current.texts) {
            if (t.text != c.printed || std::fabs(t.row - c.row) > 1e-4) continue;
            if (c.align == kRight) placed |= std::fabs(rig.Right(t) - e) < 1e-4;
            if (c.align == kDecimalCentred) placed |= std::fabs(rig.Point(t) - (s + e) / 2) < 1e-4;
            if (c.align == kCentred) placed |= std::fabs(rig.Centre(t) - (s + e) / 2) < 1e-4;
        }
        EXPECT_TRUE(placed) << c.printed << " at row " << c.row << " (cell " << c.cell << ")";
        if (c.cell) {
            EXPECT_EQ(rig.pw.exports.gexportcell(8, c.cell, 1), c.exported) << "cell " << c.cell;
        }
    }
}

// Rows 12 to 14 carry banks 1 to 3. Printed figures drop the leading zero, as in .00 and -.50,
// while exports keep it.
TEST_F(Page8Test, LoanTableValues) {
    Print(3);
    const ValueCase cases[] = {
        {0, 12, "1", "", kCentred, 6, 11},
        {0, 14, "3", "", kCentred, 6, 11},
        // A rate at the market, half a point below it, and above it.
        {17, 12, "8.50", "8.50", kRight, 0, 15},
        {27, 12, ".00", "0.00", kRight, 0, 20},
        {18, 13, "8.00", "8.00", kRight, 0, 15},
        {28, 13, "-.50", "-0.50", kRight, 0, 20},
        {29, 14, ".20", "0.20", kRight, 0, 20},
        // No commitments at either end; 5 M$ from none; unchanged.
        {37, 12, "0.0", "0.0", kRight, 0, 26},
        {47, 12, "-100.0", "-100.0", kRight, 0, 32},
        {48, 13, "4999900.0", "4999900.0", kRight, 0, 32},
        {49, 14, ".0", "0.0", kRight, 0, 32},
        {57, 12, "9.50", "9.50", kRight, 0, 39},
        {67, 12, ".50", "0.50", kRight, 0, 44},
        {78, 13, "30.0", "30.0", kRight, 0, 50},
        {87, 12, "-25.0", "-25.0", kRight, 0, 56},
        {97, 12, "10.25", "10.25", kRight, 0, 63},
        {107, 12, ".25", "0.25", kRight, 0, 68},
        {117, 12, "5.0", "5.0", kRight, 0, 74},
        {127, 12, "25.0", "25.0", kRight, 0, 80},
    };
    ExpectValues(rig, cases, std::size(cases));
}

// Table 2 starts on row 27, table 3 on row 39 and table 4 on row 51, so bank 2 of table 4 sits on
// row 52.
TEST_F(Page8Test, DepositAndIncomeValues) {
    Print(3);
    const ValueCase cases[] = {
        {0, 27, "1", "", kCentred, 6, 11},
        {0, 41, "3", "", kCentred, 6, 11},
        {0, 52, "2", "", kCentred, 6, 11},
        {137, 27, "301.00", "301.00", kDecimalCentred, 11, 18},
        {147, 27, "35.50", "35.50", kDecimalCentred, 19, 26},
        // New CDs plus last quarter's less this quarter's: 35.5 + 290 - 301, and 35.5 + 290 - 280.
        {157, 27, "24.50", "24.50", kDecimalCentred, 27, 34},
        {158, 28, "45.50", "45.50", kDecimalCentred, 27, 34},
        {167, 27, "1.500", "1.500", kDecimalCentred, 35, 45},
        // 0.1 syndicated + five times 0.2 + 0.3 credit cards.
        {177, 27, "1.400", "1.400", kDecimalCentred, 46, 58},
        {187, 27, "(.400)", "-0.400", kDecimalCentred, 59, 71},
        {197, 27, "44.13", "44.13", kDecimalCentred, 72, 77},
        {207, 39, "10.500", "10.500", kDecimalCentred, 11, 18},
        {209, 41, "8.500", "8.500", kDecimalCentred, 11, 18},
        {217, 39, "3.500", "3.500", kDecimalCentred, 20, 27},
        {227, 39, "5.750", "5.750", kDecimalCentred, 29, 36},
        {237, 39, "1.500", "1.500", kDecimalCentred, 38, 43},
        {247, 39, "(.250)", "-0.250", kDecimalCentred, 45, 50},
        {257, 51, ".400", "0.400", kDecimalCentred, 11, 16},
        {267, 51, ".300", "0.300", kDecimalCentred, 18, 23},
        {277, 51, ".250", "0.250", kDecimalCentred, 25, 30},
        {287, 51, ".500", "0.500", kDecimalCentred, 32, 37},
        {297, 51, ".070", "0.070", kDecimalCentred, 39, 44},
    };
    ExpectValues(rig, cases, std::size(cases));
    // Tables 3 and 4 take one row each per bank, nothing between them.
    EXPECT_EQ(rig.TextsAt(42).size(), 0u);
    EXPECT_EQ(rig.TextsAt(54).size(), 0u);
}

// The export cell for column j and bank m is 10 * j + 6 + m, running from 17 up to 304. Labels are
// written for all eight banks even when only one is in play.
TEST_F(Page8Test, BankLabelsAndReservedCellsWhateverTheBanks) {
    Print(1);
    for (int j = 1; j <= 29; ++j) {
        for (int m = 1; m <= 8; ++m) {
            EXPECT_EQ(rig.pw.exports.gexporthead(8, 10 * j + 6 + m), "Bank " + std::to_string(m))
                << j << " " << m;
            // Only bank 1 is in play: the other banks' cells get no value.
            if (m > 1) {
                EXPECT_EQ(rig.pw.exports.gexportcell(8, 10 * j + 6 + m, 1), "") << j << " " << m;
            }
        }
        // Bank 1 has a value in every one of the 29 columns.
        EXPECT_NE(rig.pw.exports.gexportcell(8, 10 * j + 7, 1), "") << j;
    }
    for (int c = 1; c <= 25; ++c) {
        // Cells 357 to 381 are labelled as reserved and carry no value.
        EXPECT_EQ(rig.pw.exports.gexporthead(8, 356 + c), "Reserved " + std::to_string(c));
        EXPECT_EQ(rig.pw.exports.gexportcell(8, 356 + c, 1), "");
    }
    // One body row per table.
    for (double row : {12.0, 27.0, 39.0, 51.0}) EXPECT_NE(rig.Find("1", row), nullptr) << row;
    // The rows just below bank 1 stay empty, because nothing prints for absent banks.
    for (double row : {13.0, 28.0, 40.0, 52.0}) EXPECT_TRUE(rig.TextsAt(row).empty()) << row;
}

// Eight banks end on rows 19, 34, 46 and 58, each table's first row plus 7, and nothing prints
// below row 58.
TEST_F(Page8Test, EightBanksFitOneSheet) {
    Print(8);
    EXPECT_EQ(rig.dev.current.sheets, 1);
    for (double row : {19.0, 34.0, 46.0, 58.0}) EXPECT_NE(rig.Find("8", row), nullptr) << row;
    double last = 0;
    for (const auto& t : rig.dev.current.texts) last = std::max(last, t.row);
    EXPECT_DOUBLE_EQ(last, 58);
    // Cell 304 is column 29, bank 8, holding its commitment fees of 0.07.
    EXPECT_EQ(rig.pw.exports.gexportcell(8, 304, 1), "0.070");
}

// After a real run every bank's page 8 carries the same figures of all banks; only the title
// names the report's bank.
TEST(Page8RunTest, EveryBanksPageCarriesTheSameFigures) {
    // A three-bank fixture game run to cycle 8 supplies real figures in place of hand-set ones.
    test::FixtureOptions opts;
    opts.banks = 3;
    opts.currentCycle = 8;
    test::FixtureGame game("bank_page08_run", opts);
    auto state = test::RunPageParts(game);
    ASSERT_TRUE(test::RunSucceeded(state->model));
    PageParts& parts = *state;
    parts.printedCycle = static_cast<int16_t>(parts.model.gcurrentcycle - 1);
    BankPageRig rig(parts, "bank_page08_run_print");
    // Each bank's page goes to its own export slot through gexportbank, and only the title differs
    // between them.
    for (int16_t b = 1; b <= 3; ++b) {
        rig.pw.gexportbank = b;
        PrintBankPage8(parts.model, rig.pw, b);
        EXPECT_EQ(rig.pw.exports.gexporthead(8, 5),
                  "Information on competing banks for " + parts.model.gbankname(b));
    }
    // All 400 value cells must match across the three slots.
    for (int c = 1; c <= 400; ++c) {
        EXPECT_EQ(rig.pw.exports.gexportcell(8, c, 1), rig.pw.exports.gexportcell(8, c, 2)) << c;
        EXPECT_EQ(rig.pw.exports.gexportcell(8, c, 1), rig.pw.exports.gexportcell(8, c, 3)) << c;
    }
    for (int m = 1; m <= 3; ++m) {
        // The bank's CD position, with new, matured and outstanding CDs consistent.
        const double issued = std::stod(rig.pw.exports.gexportcell(8, 146 + m, 1));
        const double matured = std::stod(rig.pw.exports.gexportcell(8, 156 + m, 1));
        EXPECT_NEAR(issued - matured, parts.model.oo(m, PrivateCDs) - parts.model.oo(m, PrevPrivateCDs),
                    0.011)
            << m;
        // The prime cell is the rate times 100, taken as a Single and formatted with two decimals.
        EXPECT_EQ(rig.pw.exports.gexportcell(8, 16 + m, 1),
                  FormatReportNumber(Single(parts.model.d(m, PrimeLoanRate) * 100), "0.00"));
    }
    // Cell 20 would be bank 4 of column 1, so with three banks it stays empty.
    EXPECT_EQ(rig.pw.exports.gexportcell(8, 20, 1), "");
    // Each of the three prints takes one sheet.
    EXPECT_EQ(rig.dev.current.sheets, 3);
}

}  // namespace
}  // namespace tlx
