// Bank page 9 on a hand-set state: headings and labels, the two rows per bank of rates over
// portfolio shares, the policy row, futures signs, the competitive-locale line and silent passes.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "bank_page_rig.h"
#include "decisions/decision_numbers.h"
#include "reports/bank/page09.h"
#include "simulation/prepare_quarter.h"
#include "state/items.h"
#include "support/page_parts.h"

namespace tlx {
namespace {

using test::BankPageRig;
using test::MakePageParts;
using test::PageParts;

// Banks 1 to n share every figure except net income, which is 1.234 * m (bank 4 prints 4.94), and
// the futures set below.
void FillBanks(PageParts& parts, int n) {
    parts.model.gnumberofbanks = static_cast<int16_t>(n);
    for (int m = 0; m <= 8; ++m) parts.model.gbankname(m) = "Bank" + std::to_string(m);
    for (int m = 1; m <= n; ++m) {
        parts.model.oo(m, BankNumber) = m;
        parts.model.oo(m, NetIncome) = 1.234 * m;
        parts.model.oo(m, EarningsPerShare) = 2.5;
        // The non-operating EPS ratio is exported as 0.25 and printed without the leading zero.
        parts.model.gcompratio(6, m) = 0.25;
        parts.model.dd(m, SyndicatedRateLadder + 1) = 9.75;
        // Rates are stored as fractions and shown times 100: 8.25, 9.00, 10.00, 7.75, 12.50, and a
        // card fee of 3.20.
        parts.model.d(m, PrimeLoanRate) = 0.0825;
        parts.model.d(m, HighLoanRate) = 0.09;
        parts.model.d(m, MediumLoanRate) = 0.1;
        parts.model.d(m, RealEstateLoanRate) = 0.0775;
        parts.model.d(m, ConsumerLoanRate) = 0.125;
        parts.model.d(m, CreditCardFee) = 0.032;
        // Portfolio shares run from 0.19 to 0.25. Share 19 is moved to 0.253 so that its print,
        // 25.3%, and its two-decimal export, 0.25, differ.
        for (int k = 19; k <= 25; ++k) parts.model.gcompratio(k, m) = 0.01 * k;
        parts.model.gcompratio(19, m) = 0.253;
        // Flags print as bare integers but export with a trailing point, such as 2.
        parts.model.d(m, GeneralCreditPolicy) = 2;
        parts.model.d(m, LetterOfCreditPolicy) = 1;
        // The charges 4.5 and 6 print with one decimal, as 4.5 and 6.0. The credits 35 and 18
        // print as 35. and 18.
        parts.model.d(m, CommercialChargePerItem) = 4.5;
        parts.model.d(m, CommercialCreditPer100) = 35;
        parts.model.d(m, RegularChargePerItem) = 6;
        parts.model.d(m, RegularCreditPer100) = 18;
        // Benefits plus salaries give the salary total of 2.750.
        parts.model.oo(m, Benefits) = 0.5;
        parts.model.oo(m, Salaries) = 2.25;
        parts.model.d(m, SalaryPolicy) = 3;
        parts.model.d(m, BusinessDevelopmentBudget) = 3.2;
        parts.model.gcompratio(7, m) = 0.4;
        // A stock price of 25.25 is printed and exported to one decimal as 25.3.
        parts.model.oo(m, StockPrice) = 25.25;
    }
    // Futures: sold, bought only, the automatic calculation, neither.
    if (n >= 4) {
        parts.model.d(1, FuturesSold) = 12;
        parts.model.d(1, FuturesBought) = 3;
        parts.model.d(2, FuturesBought) = 7;
        parts.model.d(3, FuturesSold) = -1;
        parts.model.gfuturesgen(3) = 10;
        parts.model.d(3, FuturesBought) = 5;
    }
}

class Page9Test : public ::testing::Test {
  protected:
    // A nonzero competitive value sets SwitchCompetitive, and every print is made for bank 3.
    void Print(int n, int competitive = 0) {
        FillBanks(parts, n);
        parts.model.gintparm(SwitchCompetitive) = static_cast<int16_t>(competitive);
        PrintBankPage9(parts.model, rig.pw, 3);
    }
    std::unique_ptr<PageParts> state_ = MakePageParts();
    PageParts& parts = *state_;
    BankPageRig rig{parts, "bank_page09", 5};
};

TEST_F(Page9Test, HeadingsLabelsAndUnderlines) {
    Print(4);
    // Page 9 is also tied to no single bank, and its title names Bank3, the report bank.
    EXPECT_EQ(rig.pw.gpage, 9);
    EXPECT_EQ(rig.pw.gpagebank, 0);
    EXPECT_EQ(rig.pw.exports.gexporthead(9, 5), "Information on competing banks for Bank3");
    struct Line {
        const char* text;
        double row;
        int s, e;
    } lines[] = {
        {"Bank", 8, 6, 11},
        {"Earn-", 8, 11, 17},
        {"ings", 9, 11, 17},
        {"EPS", 9, 17, 21},
        {"Non", 7, 21, 25},
        {"EPS", 9, 21, 25},
        {"Loan interest rates over", 7, 25, 88},
        {"Percent of loan portfolio in each class", 8, 25, 88},
        {"Synd.", 9, 25, 34},
        {"Real Est.", 9, 61, 70},
        {"CC Fee", 9, 79, 88},
        {"Bank", 42, 6, 11},
        {"Credit", 42, 11, 18},
        {"Service charges", 41, 23, 38},
        {"Comm", 42, 23, 31},
        {"C/I", 43, 23, 27},
        {"CR", 43, 27, 30},
        {"Reg", 42, 30, 37},
        {"CR", 43, 34, 37},
        {"Salaries", 42, 37, 49},
        {"Total", 43, 37, 43},
        {"Flag", 43, 43, 48},
        {"Expense", 43, 48, 56},
        {"Contracts", 43, 56, 66},
        {"Div", 41, 66, 72},
        {"Share", 43, 72, 78},
    };
    for (const Line& c : lines) {
        EXPECT_TRUE(rig.HasCentred(c.text, c.row, c.s, c.e)) << c.text << " at row " << c.row;
    }
    struct Label {
        int cell;
        const char* text;
    } labels[] = {
        {16, "Earnings"},
        {26, "EPS"},
        {36, "Non Op. EPS"},
        {45, "Loan interest rates"},
        {46, "Synd."},
        {86, "Real Est."},
        {106, "CC Fee"},
        {115, "Percent of loan portfolio"},
        {116, "Synd."},
        {176, "CC Fee"},
        {186, "Credit Flag"},
        {196, "LOC Flag"},
        {205, "Service charges Comm"},
        {206, "C/I"},
        {216, "CR"},
        {225, "Service charges Reg"},
        {226, "C/I"},
        {236, "CR"},
        {245, "Salaries"},
        {246, "Total"},
        {256, "Flag"},
        {266, "Adv Expense"},
        {276, "Futures Contracts"},
        {286, "Div Per Share"},
        {296, "Price Per Share"},
    };
    for (const Label& l : labels) EXPECT_EQ(rig.pw.exports.gexporthead(9, l.cell), l.text) << l.cell;
    // Rules sit one stop in from each column end; for example, Earnings spans 11 to 17 and is
    // ruled from 12 to 16. The wide rate heading on row 8 is ruled from 26 to 88.
    struct Rule {
        double row;
        int a, b;
    } rules[] = {{9, 7, 10},   {9, 12, 16},  {8, 26, 88},  {9, 26, 33},  {9, 80, 87},  {43, 5, 11},
                 {43, 12, 17}, {43, 24, 26}, {43, 28, 29}, {43, 35, 36}, {43, 44, 47}, {43, 73, 77}};
    for (const Rule& r : rules)
        EXPECT_TRUE(rig.HasUnderline(r.row, BankPageRig::Tab(r.a), BankPageRig::Tab(r.b)))
            << r.row << " " << r.a << ".." << r.b;
    // The group texts on rows 41 and 42 carry no rule of their own.
    for (const auto& l : rig.dev.current.lines) {
        EXPECT_NE(l.row, 42.0);
        EXPECT_NE(l.row, 43.0);
    }
}

// kRight puts the right edge at stop s. kPointEndsAt makes the decimal point plus one character
// end at s, so values line up on their point. kCentred centres the text between s and e.
enum Align { kRight, kPointEndsAt, kCentred };

struct ValueCase {
    int cell;
    double row;
    const char* printed;
    const char* exported;
    Align align;
    int s, e;  // right edge (or point's right edge) at s; centred between s and e
};

// Each bank takes a rate row and a share row beneath it, three rows per bank: bank 1 on rows 11
// and 12, bank 4 on row 20. In the lower table, banks are two rows apart starting from row 45.
TEST_F(Page9Test, ValuesOfEveryColumn) {
    Print(4);
    // This is the width added to the point's position in the kPointEndsAt check.
    const double c = 0.05;  // one character
    const ValueCase cases[] = {
        {0, 11, "1", "", kCentred, 6, 11},
        {17, 11, "1.23", "1.23", kRight, 16, 0},
        {27, 11, "2.50", "2.50", kRight, 20, 0},
        {37, 11, ".25", "0.25", kRight, 24, 0},
        {47, 11, "9.75", "9.75", kPointEndsAt, 31, 0},
        {57, 11, "8.25", "8.25", kPointEndsAt, 40, 0},
        {67, 11, "9.00", "9.00", kPointEndsAt, 49, 0},
        {77, 11, "10.00", "10.00", kPointEndsAt, 58, 0},
        {87, 11, "7.75", "7.75", kPointEndsAt, 67, 0},
        {97, 11, "12.50", "12.50", kPointEndsAt, 76, 0},
        {107, 11, "3.20", "3.20", kPointEndsAt, 85, 0},
        // Shares as percentages under the rates, exported as fractions with two decimals.
        {117, 12, "25.0%", "0.25", kPointEndsAt, 31, 0},
        {127, 12, "25.3%", "0.25", kPointEndsAt, 40, 0},
        {177, 12, "24.0%", "0.24", kPointEndsAt, 85, 0},
        {20, 20, "4.94", "4.94", kRight, 16, 0},
        {0, 45, "1", "", kCentred, 6, 11},
        {187, 45, "2", "2.", kCentred, 11, 18},
        {197, 45, "1", "1.", kCentred, 18, 23},
        {207, 45, "4.5", "4.5", kRight, 26, 0},
        {217, 45, "35.", "35.", kRight, 30, 0},
        {227, 45, "6.0", "6.0", kRight, 33, 0},
        {237, 45, "18.", "18.", kRight, 37, 0},
        {247, 45, "2.750", "2.750", kRight, 42, 0},
        {257, 45, "3", "3.", kCentred, 43, 48},
        {267, 45, "3.200", "3.200", kPointEndsAt, 52, 0},
        {297, 45, "25.3", "25.3", kRight, 76, 0},
        {287, 45, ".40", "0.40", kRight, 70, 0},
        // Futures: sold 12 (bought 3 as well), bought 7, automatic with 10 generated, none.
        {277, 45, "-12", "-12.", kRight, 64, 0},
        {278, 47, "7", "7.", kRight, 64, 0},
        {279, 49, "-10", "-10.", kRight, 64, 0},
        {280, 51, "0", "0.", kRight, 64, 0},
    };
    for (const ValueCase& v : cases) {
        const double s = BankPageRig::Tab(v.s), e = BankPageRig::Tab(v.e);
        bool placed = false;
        for (const auto& t : rig.dev.current.texts) {
            if (t.text != v.printed || std::fabs(t.row - v.row) > 1e-4) continue;
            if (v.align == kRight) placed |= std::fabs(rig.Right(t) - s) < 1e-4;
            if (v.align == kPointEndsAt) placed |= std::fabs(rig.Point(t) + c - s) < 1e-4;
            if (v.align == kCentred) placed |= std::fabs(rig.Centre(t) - (s + e) / 2) < 1e-4;
        }
        EXPECT_TRUE(placed) << v.printed << " at row " << v.row << " (cell " << v.cell << ")";
        if (v.cell) {
            EXPECT_EQ(rig.pw.exports.gexportcell(9, v.cell, 1), v.exported) << "cell " << v.cell;
        }
    }
}

// The line sits two rows below the lower table's last bank, at 45 + 2 * banks: row 53 for four
// banks, 47 for one and 61 for eight. Switch values 1 and 2 both print it, and 0 leaves the row
// empty.
TEST_F(Page9Test, CompetitiveLocaleLine) {
    struct Case {
        int banks, competitive;
        double row;
        const char* line;  // nullptr: no line
    } cases[] = {
        {4, 1, 53, "Banks in competitive locale are banks #    1,   2,   3,   4"},
        {1, 1, 47, "Banks in competitive locale are banks #    1"},
        {8, 2, 61, "Banks in competitive locale are banks #    1,   2,   3,   4,   5,   6,   7,   8"},
        {4, 0, 53, nullptr},
    };
    for (const Case& c : cases) {
        // Each case starts from a reinitialised printer, so the texts and the sheet count belong
        // to that case alone.
        InitPrinter(rig.pw, ReportPrinterChoice{});
        Print(c.banks, c.competitive);
        if (c.line) {
            const auto* t = rig.Find(c.line, c.row);
            ASSERT_NE(t, nullptr) << c.banks;
            // The line starts at stop 10.
            EXPECT_NEAR(t->col, BankPageRig::Tab(10), 1e-4);
        } else {
            EXPECT_TRUE(rig.TextsAt(c.row).empty());
        }
        // The line is not exported.
        for (int cell = 1; cell <= 400; ++cell)
            EXPECT_EQ(rig.pw.exports.gexporthead(9, cell).find("competitive"), std::string::npos) << cell;
        EXPECT_EQ(rig.dev.current.sheets, 1);
    }
}

// With one bank, the labels for all eight banks and the reserved cells are still written. Only
// bank 1's cells have values, and rows 14 and 47, where bank 2 would print, stay empty.
TEST_F(Page9Test, OneBankStillLabelsEveryBankCell) {
    Print(1);
    for (int j = 1; j <= 29; ++j) {
        for (int m = 1; m <= 8; ++m) {
            EXPECT_EQ(rig.pw.exports.gexporthead(9, 10 * j + 6 + m), "Bank " + std::to_string(m));
            if (m > 1) {
                EXPECT_EQ(rig.pw.exports.gexportcell(9, 10 * j + 6 + m, 1), "");
            }
        }
        EXPECT_NE(rig.pw.exports.gexportcell(9, 10 * j + 7, 1), "") << j;
    }
    for (int c = 1; c <= 25; ++c)
        EXPECT_EQ(rig.pw.exports.gexporthead(9, 356 + c), "Reserved " + std::to_string(c));
    EXPECT_NE(rig.Find("1", 11), nullptr);
    EXPECT_NE(rig.Find("25.3%", 12), nullptr);
    EXPECT_NE(rig.Find("1", 45), nullptr);
    EXPECT_TRUE(rig.TextsAt(14).empty());
    EXPECT_TRUE(rig.TextsAt(47).empty());
}

}  // namespace
}  // namespace tlx
