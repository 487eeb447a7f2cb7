// Bank page 6: maturity labels, the ladder values with their export cells, totals and rules, the
// treasury bill and maturity lines, a silent pass and the developer dump.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/developer_sheet.h"
#include "platform/number_format.h"
#include "platform/program_info.h"
#include "printing/print_primitives.h"
#include "printing/recording_device.h"
#include "reports/bank/page06.h"
#include "reports/bank_page_test_common.h"
#include "reports/run_page_parts.h"
#include "simulation/prepare_quarter.h"
#include "state/indicators.h"
#include "state/items.h"
#include "state/numeric.h"
#include "support/decimal_comma.h"
#include "support/page_parts.h"
#include "support/run_checks.h"
#include "support/test_paths.h"

namespace tlx {
namespace {

using test::PageParts;

constexpr int kPage = 6;

class Page6Test : public test::HandFilledPageTest {
  protected:
    Page6Test() : HandFilledPageTest(kPage, kBank) {}
    void SetUp() override { Reset(); }
    void Reset() {
        Restart();
        PageParts& parts = *parts_;
        parts.model.gbankname(kBank) = "Second Test";
        parts.model.gintparm(SwitchCycle) = 7;  // reported quarter 2.3
        parts.model.gcurrentcycle = 8;
    }
    void Print() { PrintBankPage6(parts_->model, pw_, kBank); }
    // The text on a row that ends at column x (a right-aligned value).
    std::string EndingAt(double row, double x) const {
        for (const auto& t : Row(row))
            if (std::fabs(t.col + 0.1 * Utf8Length(t.text) - x) < 1e-5) return t.text;
        return "<none>";
    }
    double Tab(int k) const { return pw_.gtab(k); }

    static constexpr int16_t kBank = 3;
};

TEST(MaturityLabelTest, CountsQuartersFromTheReportedOne) {
    struct Case {
        int cycle, slot;
        float label;
    } cases[] = {{7, 1, 2.4f},  {7, 2, 3.1f},   {7, 20, 7.3f}, {1, 1, 1.2f},
                 {16, 1, 5.1f}, {16, 20, 9.4f}, {4, 1, 2.1f}};
    for (const Case& c : cases)
        EXPECT_EQ(MaturityLabel(c.cycle, c.slot).f(), c.label) << c.cycle << " " << c.slot;
}

TEST_F(Page6Test, MaturityColumnsLeftAndRight) {
    struct Case {
        int cycle;
        const char *firstLeft, *lastLeft, *firstRight, *lastRight;
    } cases[] = {{7, "2.4", "7.3", "7.4", "12.3"}, {16, "5.1", "9.4", "10.1", "14.4"}};
    for (const Case& c : cases) {
        Reset();
        parts_->model.gintparm(SwitchCycle) = static_cast<int16_t>(c.cycle);
        Print();
        for (double row : {12.0, 37.0}) {
            const auto first = Row(row);
            EXPECT_EQ(first.front().text, c.firstLeft) << c.cycle;
            // The left label's point sits at the centre of tabs 6..11.
            EXPECT_NEAR(first.front().col + 0.1 * (first.front().text.find('.')), (Tab(6) + Tab(11)) / 2,
                        1e-5);
            EXPECT_EQ(Row(row + 19).front().text, c.lastLeft) << c.cycle;
        }
        auto rightLabel = [&](double row) {
            for (const auto& t : Row(row))
                if (t.col > Tab(59) && t.col < Tab(69)) return t.text;
            return std::string("<none>");
        };
        EXPECT_EQ(rightLabel(12), c.firstRight);
        EXPECT_EQ(rightLabel(31), c.lastRight);
        EXPECT_EQ(rightLabel(37), "<none>");  // the government table has no right half
    }
}

TEST_F(Page6Test, LadderValuesPrintedAndExportedUnderTheirMaturity) {
    PageParts& parts = *parts_;
    const int b = kBank;
    parts.model.oo(b, MuniAPar) = 12.3456f;
    parts.model.oo(b, MuniACoupon) = 0.08125f;
    parts.model.oo(b, MuniAMarketValue) = 12.0f;
    parts.model.oo(b, MuniBPar + 19) = 4;  // slot 20
    parts.model.oo(b, MuniBPar + 20) = 5;  // slot 21
    parts.model.oo(b, MuniBCoupon + 20) = 0.05f;
    parts.model.oo(b, MuniBMarketValue + 20) = 5.5f;
    parts.model.oo(b, MuniBMarketValue + 39) = 1.25f;      // slot 40
    parts.model.oo(b, OneYearNotePar + 3) = 7;             // slot 4
    parts.model.oo(b, FiveYearNoteCoupon + 19) = 0.0625f;  // slot 20
    Print();

    // Series A slot 1 on row 12: par, coupon in percent, market value, each ending at its tab.
    EXPECT_EQ(EndingAt(12, Tab(18)), "12.346");
    EXPECT_EQ(EndingAt(12, Tab(26)), "8.13");
    EXPECT_EQ(EndingAt(12, Tab(34)), "12.000");
    EXPECT_EQ(Value(10), "12.346");
    EXPECT_EQ(Value(24), "8.13");
    EXPECT_EQ(Value(38), "12.000");
    for (int cell : {10, 24, 38}) EXPECT_EQ(Label(cell), "2.4");
    // An empty slot: zero with three decimals, the coupon with two.
    EXPECT_EQ(EndingAt(13, Tab(18)), "0.000");
    EXPECT_EQ(EndingAt(13, Tab(26)), "0.00");
    // Series A stops after twelve rows, the one-year notes after four.
    EXPECT_EQ(EndingAt(23, Tab(18)), "0.000");
    EXPECT_EQ(EndingAt(24, Tab(18)), "<none>");
    EXPECT_EQ(EndingAt(40, Tab(18)), "7.000");
    EXPECT_EQ(EndingAt(41, Tab(18)), "<none>");
    EXPECT_EQ(Value(212), "7.000");
    EXPECT_EQ(Label(212), "3.3");
    EXPECT_EQ(Value(287), "6.25");
    EXPECT_EQ(Label(287), "7.3");

    // Series B: slots 20 and 21 keep cells of their own, each under its own maturity.
    EXPECT_EQ(EndingAt(31, Tab(41)), "4.000");
    EXPECT_EQ(EndingAt(12, Tab(74)), "5.000");
    EXPECT_EQ(EndingAt(12, Tab(82)), "5.00");
    EXPECT_EQ(EndingAt(12, Tab(90)), "5.500");
    EXPECT_EQ(Value(76), "4.000");
    EXPECT_EQ(Label(76), "7.3");
    EXPECT_EQ(Value(77), "5.000");  // the par replaces the maturity label's value
    EXPECT_EQ(Label(77), "7.4");
    EXPECT_EQ(Value(126), "5.00");
    EXPECT_EQ(Label(126), "7.4");
    EXPECT_EQ(Value(177), "5.500");
    EXPECT_EQ(Label(177), "7.4");
    EXPECT_EQ(Value(196), "1.250");
    EXPECT_EQ(Label(196), "12.3");
    // Every slot of every series-B column has a cell of its own between its head and its total.
    for (int first : {57, 106, 157}) {
        std::set<std::string> labels;
        for (int k = 0; k < 40; ++k) {
            EXPECT_FALSE(Value(first + k).empty()) << first + k;
            labels.insert(Label(first + k));
        }
        EXPECT_EQ(labels.size(), 40u) << first;
    }
}

TEST_F(Page6Test, HeadingsHeadsAndUnderlines) {
    Print();
    EXPECT_EQ(pw_.gpagetitle, "Trading and Available for Sale \xE2\x80\x94 Securities Portfolio Breakdown");
    const auto name = Row(6);
    ASSERT_EQ(name.size(), 1u);
    EXPECT_EQ(name[0].text, "Second Test");
    EXPECT_NEAR(name[0].col + 0.05 * 11, 4.0, 1e-5);

    struct Cell {
        int cell;
        const char* label;
    } cells[] = {{7, "State and Muni Bonds"},
                 {53, "State and Muni Bonds"},
                 {8, "Series A"},
                 {54, "Series B"},
                 {9, "Par Value"},
                 {37, "Market Value"},
                 {55, "Par Value"},
                 {105, "Coupon Rate"},
                 {155, "Market Value"},
                 {206, "One Year U.S. Bonds"},
                 {236, "Five Year U.S. Bonds"},
                 {207, "Par Value"},
                 {227, "Market Value"},
                 {237, "Par Value"},
                 {267, "Coupon Rate"},
                 {297, "Market Value"},
                 {23, "Totals"},
                 {52, "Totals"},
                 {104, "Totals"},
                 {204, "Totals"},
                 {217, "Totals"},
                 {235, "Totals"},
                 {266, "Totals"},
                 {319, "Totals"}};
    for (const Cell& c : cells) EXPECT_EQ(Label(c.cell), c.label) << c.cell;

    // Heads on two rows; "State and Muni Bonds" three times in bold.
    int bold = 0;
    for (const auto& t : Row(8)) bold += t.font.bold && t.text == "State and Muni Bonds";
    EXPECT_EQ(bold, 3);
    EXPECT_EQ(Row(10).size(), 11u);
    EXPECT_EQ(Row(11).size(), 11u);
    EXPECT_EQ(Row(35).size(), 7u);
    EXPECT_EQ(Row(36).size(), 7u);
    int under12 = 0, under37 = 0;
    for (const auto& l : dev_.current.lines) {
        under12 += std::fabs(l.row - 12) < 1e-6;
        under37 += std::fabs(l.row - 37) < 1e-6;
    }
    EXPECT_EQ(under12, 11);
    EXPECT_EQ(under37, 7);
}

TEST_F(Page6Test, TotalsCarryRulesAsWideAsTheFigure) {
    PageParts& parts = *parts_;
    const int b = kBank;
    parts.model.oo(b, PrevPrimeLoansOrMuniAParTotal) = 123.4567f;
    parts.model.oo(b, PrevHighLoansOrMuniAMarketTotal) = 5;
    parts.model.oo(b, MuniBParTotal) = 10;
    parts.model.oo(b, MuniBMarketTotal) = 11;
    parts.model.oo(b, OneYearNotesPar) = 1;
    parts.model.oo(b, OneYearNotesMarketValue) = 2;
    parts.model.oo(b, FiveYearNotesPar) = 30;
    parts.model.oo(b, FiveYearNotesMarketValue) = 31.5f;
    Print();
    struct Total {
        double row;
        int tab, cell;
        const char* text;
    } totals[] = {{32, 18, 23, "123.457"}, {32, 34, 52, "5.000"},  {32, 74, 104, "10.000"},
                  {32, 90, 204, "11.000"}, {57, 18, 217, "1.000"}, {57, 34, 235, "2.000"},
                  {57, 41, 266, "30.000"}, {57, 57, 319, "31.500"}};
    for (const Total& t : totals) {
        EXPECT_EQ(EndingAt(t.row, Tab(t.tab)), t.text) << t.cell;
        EXPECT_EQ(Value(t.cell), t.text) << t.cell;
        bool ruled = false;
        for (const auto& l : dev_.current.lines)
            if (std::fabs(l.row - t.row) < 1e-6 && std::fabs(l.col2 - Tab(t.tab)) < 1e-6 &&
                std::fabs(l.col1 - (Tab(t.tab) - 0.1 * std::string(t.text).size())) < 1e-5)
                ruled = true;
        EXPECT_TRUE(ruled) << t.cell;
    }
    EXPECT_EQ(Row(32).front().text, "Totals");
    EXPECT_EQ(Row(57).front().text, "Totals");
}

TEST_F(Page6Test, TreasuryBillsAndSecuritiesMaturingNextPeriod) {
    PageParts& parts = *parts_;
    const int b = kBank;
    parts.model.oo(b, TreasuryBills) = 12.5f;
    parts.model.E(TBillYield, 1) = 0.0567f;
    parts.model.oo(b, OneYearNotePar) = 1;
    parts.model.oo(b, FiveYearNotePar) = 2;
    parts.model.oo(b, MuniBPar) = 0.25f;
    parts.model.oo(b, MuniAPar) = 0.0004f;
    Print();
    const auto bills = Row(59);
    ASSERT_EQ(bills.size(), 1u);
    EXPECT_EQ(bills[0].text, "Par value of treasury bills held 12.500 (Yield 5.67)");
    EXPECT_NEAR(bills[0].col, Tab(6), 1e-6);
    EXPECT_EQ(Label(321), "Par value of treasury bills held ");
    EXPECT_EQ(Value(321), "12.500");
    EXPECT_EQ(Label(322), "Yield");
    EXPECT_EQ(Value(322), "5.670");

    const auto maturing = Row(61);
    ASSERT_EQ(maturing.size(), 1u);
    EXPECT_EQ(maturing[0].text, "Securities maturing next period 15.750");
    EXPECT_EQ(Label(323), "Securities maturing next period ");
    EXPECT_EQ(Value(323), "15.750");

    for (int i = 1; i <= 25; ++i) {
        EXPECT_EQ(Label(356 + i), "Reserved " + std::to_string(i));
        EXPECT_EQ(Value(356 + i), "");
    }
}

// The lines' figures go into the export as the reader reads them, with the point, whatever number
// locale the C library was left in (the desktop's, say, which writes 12,5).
TEST_F(Page6Test, FiguresReadBackAlikeUnderADecimalComma) {
    PageParts& parts = *parts_;
    parts.model.oo(kBank, TreasuryBills) = 12.5f;
    parts.model.E(TBillYield, 1) = 0.0567f;
    parts.model.oo(kBank, OneYearNotePar) = 1;
    parts.model.oo(kBank, FiveYearNotePar) = 2.25f;
    test::DecimalCommaNumbers comma;
    ASSERT_TRUE(comma.Active()) << comma.Problem();
    Print();
    EXPECT_EQ(Row(59).at(0).text, "Par value of treasury bills held 12.500 (Yield 5.67)");
    EXPECT_EQ(Value(321), "12.500");
    EXPECT_EQ(Value(322), "5.670");
    EXPECT_EQ(Row(61).at(0).text, "Securities maturing next period 15.750");
    EXPECT_EQ(Value(323), "15.750");
}

// The cells of the bank's comma-separated file: one cell per printed value, each with its label.
TEST_F(Page6Test, ExportCellsOfThePage) {
    Print();
    std::vector<int> expected = {2, 4, 5};
    auto range = [&](int from, int to) {
        for (int c = from; c <= to; ++c) expected.push_back(c);
    };
    range(7, 21);     // headings, series A par
    range(23, 35);    // totals, series A coupon
    range(37, 49);    // series A market value
    range(52, 55);    // total, headings, series B par head
    range(57, 96);    // series B par, slots 1..40
    range(104, 145);  // total, coupon head, series B coupon
    range(155, 155);
    range(157, 196);  // series B market value
    range(204, 204);
    range(206, 207);
    range(209, 212);
    range(217, 217);
    range(219, 222);
    range(227, 227);
    range(229, 232);
    range(235, 257);
    range(266, 287);
    range(297, 317);
    range(319, 319);
    range(321, 323);
    range(357, 381);
    std::vector<int> labelled;
    int values = 0;
    for (int c = 1; c <= 400; ++c) {
        if (!Label(c).empty()) labelled.push_back(c);
        if (Value(c).empty()) continue;
        ++values;
        EXPECT_FALSE(Label(c).empty()) << "value without a label in cell " << c;
    }
    EXPECT_EQ(labelled, expected);
    // 12 x 3 series A, 40 x 3 series B, 4 x 3 one-year, 20 x 3 five-year, 8 totals, 3 lines.
    EXPECT_EQ(values, 36 + 120 + 12 + 60 + 8 + 3);
}

// Everything the page put into the export grids of one bank.
std::vector<std::string> ExportOf(const PageWriter& pw, int bank) {
    std::vector<std::string> out;
    for (int c = 0; c <= 400; ++c) {
        out.push_back(pw.exports.gexporthead(kPage, c));
        out.push_back(pw.exports.gexportcell(kPage, c, bank));
    }
    return out;
}

class Page6DumpTest : public Page6Test {
  protected:
    void SetUp() override {
        Page6Test::SetUp();
        folder_ = test::ScratchDir("bank_page06_dump");
        SetProgramFolderForTesting(folder_.string());
    }
    void TearDown() override { SetProgramFolderForTesting(""); }
    std::filesystem::path folder_;
};

TEST_F(Page6DumpTest, ASilentPassExportsTheSameAndStillWritesTheDump) {
    auto fill = [](PageParts& parts) {
        parts.model.gdevflag2 = -1;
        parts.model.oo(kBank, OneYearNoteCoupon + 1) = 0.045f;
        parts.model.oo(kBank, MuniBCoupon + 25) = 0.07f;
        parts.model.oo(kBank, MuniBMarketValue + 25) = 3.25f;
        parts.model.oo(kBank, MuniAPar + 2) = 9.5f;
        parts.model.oo(kBank, TreasuryBills) = 4;
    };
    fill(*parts_);
    Print();
    const auto printed = ExportOf(pw_, kBank);

    std::filesystem::remove(DeveloperSheet::DefaultPath());
    Reset();
    RecordingDevice quiet;
    PageWriter quietWriter{quiet};
    InitPrinter(quietWriter, ReportPrinterChoice{});
    quietWriter.gprinting = 0;
    quietWriter.gexportbank = kBank;
    fill(*parts_);
    PrintBankPage6(parts_->model, quietWriter, kBank);
    EXPECT_EQ(ExportOf(quietWriter, kBank), printed);
    EXPECT_TRUE(quiet.current.texts.empty());
    EXPECT_TRUE(quiet.current.lines.empty());

    // Cycle 8 gives rows from 300, bank 3 columns from 40.
    DeveloperSheet sheet(DeveloperSheet::DefaultPath());
    EXPECT_EQ(sheet.CellText(302, 43), "4.5");
    EXPECT_EQ(sheet.CellText(326, 46), "7");  // series B slot 26 is the sixth of the second half
    EXPECT_EQ(sheet.CellText(326, 56), "3.25");
    EXPECT_EQ(sheet.CellText(303, 55), "9.5");
    EXPECT_EQ(sheet.CellText(301, 44), "0");
    EXPECT_EQ(sheet.CellText(305, 43), "");  // the one-year ladder has four slots
}

TEST_F(Page6DumpTest, WithoutTheSwitchNoSheetIsWritten) {
    Print();
    EXPECT_FALSE(std::filesystem::exists(DeveloperSheet::DefaultPath()));
}

// A run game: the ladders print as the model left them, totals included, with nothing undefined.
TEST(Page6RunTest, PageOfARunGameShowsTheModelsLadders) {
    test::FixtureGame game("bank_page06_run", {});
    auto parts = test::RunPageParts(game);
    ASSERT_TRUE(test::RunSucceeded(parts->model));
    RecordingDevice dev;
    PageWriter pw{dev};
    InitPrinter(pw, ReportPrinterChoice{});
    pw.gprinting = -1;
    const std::string firstLabel =
        FormatReportNumber(parts->model.gcyclelabel(parts->model.gintparm(SwitchCycle) + 1), "0.0");
    for (int16_t b = 1; b <= parts->model.gnumberofbanks; ++b) {
        pw.gexportbank = b;
        PrintBankPage6(parts->model, pw, b);
        auto value = [&](int cell) { return pw.exports.gexportcell(kPage, cell, b); };
        EXPECT_EQ(pw.exports.gexporthead(kPage, 57), firstLabel);
        EXPECT_EQ(value(23),
                  FormatReportNumber(Round3(parts->model.oo(b, PrevPrimeLoansOrMuniAParTotal)), "0.000"));
        EXPECT_EQ(value(319),
                  FormatReportNumber(Round3(parts->model.oo(b, FiveYearNotesMarketValue)), "0.000"));
        EXPECT_EQ(value(238), FormatReportNumber(Round3(parts->model.oo(b, FiveYearNotePar)), "0.000"));
        for (int c = 1; c <= 400; ++c)
            EXPECT_EQ(value(c).find_first_of("NI"), std::string::npos) << "bank " << b << " cell " << c;
    }
}

}  // namespace
}  // namespace tlx
