// Bank page 1, the statements of financial condition, on the state of a real run: every line at
// its row and column, this quarter's figures in the export cells, the rules of the totals.
#include <gtest/gtest.h>

#include <iterator>

#include "reports/bank/page01.h"
#include "reports/bank/page02.h"
#include "reports/bank_page_test_common.h"
#include "state/items.h"
#include "support/page_parts.h"

namespace tlx {
namespace {

using namespace test;

constexpr int16_t kBank = 2;

struct ItemLine {
    double row;
    const char* label;
    double x;
    int cell;
    int item;  // this quarter oo(item), last quarter oo(600 + item)
};

// The lines whose figures are one item of either quarter.
const ItemLine kBalanceSheetItems[] = {
    {10, "Cash and due from banks", 0.5, 10, TotalCash},
    {11, "Federal funds sold", 0.5, 11, FedFundsSold},
    {13, "Treasury bills", 0.6, 13, TreasuryBills},
    {15, "State and municipal securities", 0.6, 15, MunicipalSecurities},
    {16, "Total securities", 0.8, 16, TotalSecurities},
    {23, "Other assets", 0.5, 20, OtherAssets},
    {24, "Total resources", 0.8, 21, TotalResources},
    {28, "Demand deposits", 0.5, 23, DemandDeposits},
    {29, "Time deposits", 0.5, 24, TimeDeposits},
    {30, "Total deposits", 0.8, 25, TotalDeposits},
    {32, "Federal funds purchased", 0.5, 26, FedFundsPurchased},
    {33, "Funds borrowed from FRB", 0.5, 27, FrbBorrowing},
    {34, "Dividend payable", 0.5, 28, DividendPayable},
    {35, "Accrued taxes", 0.5, 29, AccruedTaxes},
    {36, "Other liabilities", 0.5, 30, OtherLiabilities},
    {37, "Total liabilities", 0.8, 31, TotalLiabilities},
    {41, "Capital notes", 0.5, 33, CapitalNotes},
    {42, "Common stock ($10.00 par shares,", 0.5, 34, CommonStock},
    {44, "Surplus", 0.5, 35, Surplus},
    {45, "Retained Earnings", 0.5, 36, RetainedEarnings},
    {47, "Total equity *", 0.9, 37, TotalEquity},
    {49, "Total liability & capital", 0.9, 38, TotalLiabilitiesAndCapital},
    {53, "FRB capital adequacy ratio", 0.7, 40, CapitalAdequacyRatio},
};
const ItemLine kIncomeItems[] = {
    {11, "Loans and mortgages", 4.1, 44, LoanInterestIncome},
    {12, "Securities", 4.1, 45, SecuritiesInterestIncome},
    {13, "Federal funds sold", 4.1, 46, FedFundsSoldInterest},
    {14, "Total interest income", 4.3, 47, TotalInterestIncome},
    {16, "Service charge income", 4.0, 48, NetServiceChargeIncome},
    {17, "Fees and other income", 4.0, 49, FeesAndOtherIncome},
    {18, "Gross operating income", 4.3, 50, GrossOperatingIncome},
    {24, "Interest on deposits", 4.1, 54, InterestOnDeposits},
    {25, "Interest on capital notes", 4.1, 55, InterestOnCapitalNotes},
    {26, "FRB and fed fund borrowing", 4.1, 56, BorrowingInterest},
    {27, "Total interest paid", 4.3, 57, TotalInterestPaid},
    {29, "Provision for loan losses", 4.0, 58, ProvisionForLoanLosses},
    {30, "Occupancy expense", 4.0, 59, OccupancyExpense},
    {31, "Business development", 4.0, 60, BusinessDevelopmentExpense},
    {32, "Other expenses", 4.0, 61, OtherExpenses},
    {33, "Total operating expenses", 4.3, 62, TotalOperatingExpenses},
    {35, "Income before taxes and securities", 4.0, 63, IncomeBeforeTaxes},
    {44, "Applicable taxes", 4.0, 80, ApplicableTaxes},
    {47, "Net income", 4.0, 81, NetIncome},
    {49, "Dividend declared", 4.0, 82, DividendDeclared},
    {52, "Increase in equity", 4.3, 83, IncreaseInEquity},
};

// How many of the texts lie in the balance sheet's half of the sheet (or the income statement's).
size_t InHalf(const std::vector<RecordingDevice::Text>& texts, bool balanceSheet) {
    size_t n = 0;
    for (const auto& t : texts) n += (t.col < 3.8) == balanceSheet;
    return n;
}

class BankPage1Test : public ::testing::Test {
  protected:
    void Print() { PrintBankPage1(parts.model, pw, kBank); }
    // A line with a label and both quarters' figures, and the export of this quarter's.
    void ExpectLine(double row, const char* label, double x, int cell, Single now, Single last,
                    double rightNow, double rightLast) {
        SCOPED_TRACE(label);
        if (*label) {
            EXPECT_TRUE(TextAt(dev, row, x, label));
        }
        EXPECT_TRUE(TextEndingAt(dev, row, rightNow, AmountText(now)));
        EXPECT_TRUE(TextEndingAt(dev, row, rightLast, AmountText(last)));
        if (*label) {
            EXPECT_EQ(pw.exports.gexporthead(1, cell), label);
        }
        EXPECT_EQ(pw.exports.gexportcell(1, cell, kBank), AmountExport(now));
    }

    RecordingDevice dev;

    PageWriter pw{dev};
    std::unique_ptr<PageParts> owner = PrintableParts(pw, kBank);
    PageParts& parts = *owner;
};

TEST_F(BankPage1Test, EveryItemLineAtItsPlaceWithThisQuarterExported) {
    Print();
    for (const ItemLine& l : kBalanceSheetItems)
        ExpectLine(l.row, l.label, l.x, l.cell, parts.model.oo(kBank, l.item),
                   parts.model.oo(kBank, 600 + l.item), 2.9, 3.5);
    for (const ItemLine& l : kIncomeItems)
        ExpectLine(l.row, l.label, l.x, l.cell, parts.model.oo(kBank, l.item),
                   parts.model.oo(kBank, 600 + l.item), 6.4, 7.0);
    ExpectLine(22, "Salaries and benefits", 4.0, 52, parts.model.oo(kBank, SalariesAndBenefits),
               parts.model.oo(kBank, PrevSalariesAndBenefits), 6.4, 7.0);
    // The premises' amounts stand under their label, in the label's cell.
    ExpectLine(22, "", 0, 19, parts.model.oo(kBank, BankPremises), parts.model.oo(kBank, PrevBankPremises),
               2.9, 3.5);
    EXPECT_EQ(pw.exports.gexporthead(1, 19), "Bank premises");
    // A real run, not an empty state.
    EXPECT_TRUE(RunSucceeded(RunPagesGame().model));
    EXPECT_GT(parts.model.oo(kBank, TotalResources), 0);
    EXPECT_EQ(parts.model.gcyclelabel(parts.printedCycle),
              parts.model.oo(kBank, QuarterLabel));  // the quarter run is reported
}

TEST_F(BankPage1Test, SumsAndQuotientsFormedOnThePage) {
    PageParts& s = parts;
    const int b = kBank;
    s.model.oo(b, SharesIssued) = 3;
    s.model.oo(b, NetIncome) = 1;
    s.model.oo(b, PrevSharesIssued) = 4;
    s.model.oo(b, PrevNetIncome) = -1;
    Print();
    const Single reserve = s.model.dd(b, SyndicatedReserve) + s.model.oo(b, 762) + s.model.oo(b, 763) +
                           s.model.oo(b, 764) + s.model.oo(b, 765) + s.model.oo(b, 766) + s.model.oo(b, 767);
    const Single reservePrev = s.model.dd(b, SyndicatedReserveBegin) + s.model.oo(b, 768) +
                               s.model.oo(b, 769) + s.model.oo(b, 770) + s.model.oo(b, 771) +
                               s.model.oo(b, 772) + s.model.oo(b, 773);
    EXPECT_GT(reserve, 0);
    ExpectLine(14, "U.S. Government notes", 0.6, 14,
               s.model.oo(b, OneYearNotesMarketValue) + s.model.oo(b, FiveYearNotesMarketValue),
               s.model.oo(b, PrevFiveYearNotesMarketValue) + s.model.oo(b, PrevOneYearNotesMarketValue), 2.9,
               3.5);
    ExpectLine(18, "Loans and mortgages", 0.5, 17, reserve + s.model.oo(b, NetLoans),
               reservePrev + s.model.oo(b, PrevNetLoans), 2.9, 3.5);
    ExpectLine(19, "(less provision for loan losses)", 0.6, 18, reserve, reservePrev, 2.9, 3.5);
    ExpectLine(51, "* Total qualifying capital", 0.7, 39,
               reserve * 0.5 + s.model.oo(b, CapitalNotesAndEquity),
               reservePrev * 0.5 + s.model.oo(b, PrevCapitalNotesAndEquity), 2.9, 3.5);
    // Earnings per share in dollars: 1 / 3 and -1 / 4.
    EXPECT_TRUE(TextAt(dev, 55, 4.0, "Net earnings per share"));
    EXPECT_TRUE(TextEndingAt(dev, 55, 6.4, "$0.33"));
    EXPECT_TRUE(TextEndingAt(dev, 55, 7.0, "-$0.25"));
    EXPECT_EQ(pw.exports.gexportcell(1, 84, b), "0.33");
}

TEST_F(BankPage1Test, GainsInTheInnerColumnThisQuarterOnly) {
    for (int i = 1; i <= 5; ++i) parts.model.ggainloss(kBank, i) = 0.25 * i - 1;
    parts.model.dd(kBank, ChangeInSecuritiesValue) = -2.5;
    Print();
    const struct {
        double row;
        const char* label;
        int cell;
        Single value;
    } gains[] = {
        {37, "Old Loans", 66, -0.75},    {38, "Current Loans", 67, -0.5},
        {39, "Default Loss", 68, -0.25}, {40, "Fees", 69, 0},
        {42, "Futures", 78, 0.25},       {43, "Change in securities value", 79, -2.5},
    };
    for (const auto& g : gains) {
        SCOPED_TRACE(g.label);
        EXPECT_TRUE(TextAt(dev, g.row, 4.1, g.label));
        EXPECT_TRUE(TextEndingAt(dev, g.row, 5.9, AmountText(g.value)));
        EXPECT_EQ(InHalf(TextsOnRow(dev, g.row), false), 2u);  // no last-quarter figure
        EXPECT_EQ(pw.exports.gexporthead(1, g.cell), g.label);
        EXPECT_EQ(pw.exports.gexportcell(1, g.cell, kBank), AmountExport(g.value));
    }
    EXPECT_TRUE(TextAt(dev, 41, 4.0, "Other comprehensive income"));
    EXPECT_EQ(pw.exports.gexporthead(1, 77), "Other comprehensive income");
    EXPECT_TRUE(TextAt(dev, 36, 4.0, "Gain on securities/loans"));
    EXPECT_EQ(pw.exports.gexporthead(1, 65), "Gain on securities/loans");
}

TEST_F(BankPage1Test, HeadingsPeriodLabelsAndClosingLines) {
    Print();
    // Bold headings right-aligned at 2.5 and 6.0; section headings bold at their x.
    EXPECT_TRUE(TextEndingAt(dev, 7, 2.5, "Balance Sheet"));
    EXPECT_TRUE(TextEndingAt(dev, 7, 6.0, "Income Statement"));
    const struct {
        double row, x;
        const char* text;
        int cell;
    } headings[] = {{9, 0.5, "Resources", 8},
                    {27, 0.5, "Liabilities and equities", 22},
                    {40, 0.5, "Capital notes and equity funds", 32},
                    {9, 4.0, "Operating Income", 42},
                    {21, 4.0, "Operating Expenses", 51}};
    for (const auto& h : headings) {
        EXPECT_TRUE(TextAt(dev, h.row, h.x, h.text));
        EXPECT_EQ(pw.exports.gexporthead(1, h.cell), h.text);
    }
    for (const auto& t : dev.AllTexts()) {
        const bool bold = t.text == "Balance Sheet" || t.text == "Income Statement" ||
                          t.text == "Resources" || t.text == "Liabilities and equities" ||
                          t.text == "Capital notes and equity funds" || t.text == "Operating Income" ||
                          t.text == "Operating Expenses";
        if (t.row > 5) {
            EXPECT_EQ(t.font.bold, bold) << t.text;
        }
    }
    EXPECT_EQ(pw.exports.gexporthead(1, 7), "Balance Sheet");
    EXPECT_EQ(pw.exports.gexporthead(1, 41), "Income Statement");

    // The quarters over both halves' columns, centred and underlined; only the balance sheet's
    // this-quarter label is exported, without a label of its own.
    const std::string now = FormatReportNumber(parts.model.gcyclelabel(parts.printedCycle), "0.0");
    const std::string last = FormatReportNumber(parts.model.gcyclelabel(parts.printedCycle - 1), "0.0");
    EXPECT_TRUE(TextAt(dev, 9, 2.65 - 0.15, now));
    EXPECT_TRUE(TextAt(dev, 9, 3.25 - 0.15, last));
    EXPECT_TRUE(TextAt(dev, 9, 6.2 - 0.15, now));
    EXPECT_TRUE(TextAt(dev, 9, 6.8 - 0.15, last));
    const double spans[4][2] = {{2.4, 2.9}, {3.0, 3.5}, {6.0, 6.4}, {6.6, 7.0}};
    for (const auto& span : spans) EXPECT_TRUE(HasLine(dev, 10, span[0], span[1])) << span[0];
    EXPECT_EQ(pw.exports.gexportcell(1, 9, kBank),
              ExportText(parts.model.gcyclelabel(parts.printedCycle), 1));
    EXPECT_EQ(pw.exports.gexporthead(1, 9), "");

    const std::string f1 = "All figures except Net earnings per share in millions of dollars";
    const std::string f2 = "The explanatory notes on Pages 2-6 form an integral part of this statement.";
    EXPECT_TRUE(TextAt(dev, 58, (8 - f1.size() * kCharCols) / 2, f1));
    EXPECT_TRUE(TextAt(dev, 60, (8 - f2.size() * kCharCols) / 2, f2));
    EXPECT_EQ(pw.grow, Single(60));

    for (int i = 1; i <= 25; ++i) {
        EXPECT_EQ(pw.exports.gexporthead(1, 356 + i), "Reserved " + std::to_string(i));
        EXPECT_EQ(pw.exports.gexportcell(1, 356 + i, kBank), "");
    }
}

TEST_F(BankPage1Test, ComposedLinesShowBothQuartersAndExportNothing) {
    parts.model.oo(kBank, AccumulatedDepreciation) = 0.5;
    parts.model.oo(kBank, PrevAccumulatedDepreciation) = 12.25;
    parts.model.oo(kBank, SharesIssued) = 0.75;
    parts.model.oo(kBank, PrevSharesIssued) = 2;
    Print();
    EXPECT_TRUE(TextAt(dev, 21, 0.6, "less depreciation (.500 & 12.250)"));
    EXPECT_TRUE(TextAt(dev, 43, 0.6, "Issued: .750 & 2.000 million)"));
    EXPECT_EQ(InHalf(TextsOnRow(dev, 21), true), 1u);
    EXPECT_EQ(InHalf(TextsOnRow(dev, 43), true), 1u);
    for (int c = 1; c <= 400; ++c) {
        EXPECT_NE(pw.exports.gexporthead(1, c), "less depreciation (.500 & 12.250)");
        EXPECT_NE(pw.exports.gexporthead(1, c), "Issued: .750 & 2.000 million)");
    }
}

TEST_F(BankPage1Test, TitleCarriesTheNameAsStoredAndLaterPagesTheTrimmedOne) {
    parts.model.gbankname(kBank) = "  First Trust ";
    Print();
    const std::string title = "  First Trust  \xE2\x80\x94 Statements of Financial Condition ";
    EXPECT_EQ(pw.exports.gexporthead(1, 5), title);
    EXPECT_TRUE(TextAt(dev, 4, (8 - Utf8Length(title) * kCharCols) / 2, title));
    EXPECT_EQ(parts.model.gbankname(kBank), "  First Trust ");  // the page only reads the model
    EXPECT_EQ(pw.exports.gexporthead(1, 4),
              "Bank no. 2 \xE2\x80\x94 Period " +
                  FormatReportNumber(parts.model.gcyclelabel(parts.printedCycle), "0.0") + ", Page 1");
    PrintBankPage2(parts.model, pw, kBank);
    EXPECT_EQ(pw.exports.gexporthead(2, 5), "Footnotes to financial statements of First Trust");
}

// The rules of the totals start at the widest amount of their group, the opening bracket of a
// negative amount included, and only rows of the group count.
TEST_F(BankPage1Test, RulesOfTotalsSpanTheWidestAmountOfTheirGroup) {
    const int b = kBank;
    auto set = [&](int item, Single now, Single last) {
        parts.model.oo(b, item) = now;
        parts.model.oo(b, 600 + item) = last;
    };
    // Securities: a wide treasury-bill figure; the wider cash above is not in the group.
    set(TotalCash, 999999.5, 999999.5);  // starts at 1.9
    set(TreasuryBills, 12345.5, 1.5);    // "12345.500" starts at 2.0; last quarter "1.500" at 3.0
    set(MunicipalSecurities, 1, 1);
    parts.model.oo(b, OneYearNotesMarketValue) = parts.model.oo(b, FiveYearNotesMarketValue) = 0;
    parts.model.oo(b, PrevOneYearNotesMarketValue) = parts.model.oo(b, PrevFiveYearNotesMarketValue) = 0;
    set(TotalSecurities, 2, 2);
    // Resources: a negative other-assets figure is the widest of its group.
    for (int k = 762; k <= 773; ++k) parts.model.oo(b, k) = 0;
    parts.model.dd(b, SyndicatedReserve) = parts.model.dd(b, SyndicatedReserveBegin) = 0;
    set(NetLoans, 1, 1);
    set(BankPremises, 1, 1);
    set(OtherAssets, -123.25, 1);  // "(123.250)": the bracket starts at 2.1
    set(TotalResources, 5, 5);
    // Equity: the capital notes start both the underline of total equity and the double rule of
    // the grand total.
    set(CapitalNotes, 1234.5, 1);  // "1234.500" starts at 2.1
    for (int k : {CommonStock, Surplus, RetainedEarnings, TotalEquity, TotalLiabilitiesAndCapital})
        set(k, 1, 1);
    // Interest income: the rule starts at the total itself, however wide the lines above.
    set(LoanInterestIncome, 12345.5, 12345.5);
    set(TotalInterestIncome, 1.5, 1.5);
    // Net income: the inner column of the gains is not in the group.
    parts.model.ggainloss(b, 1) = -99999.5;
    for (int k : {IncomeBeforeTaxes, ApplicableTaxes}) set(k, 1, 1);
    set(NetIncome, -10, 1);  // "(10.000)" starts at 5.7
    Print();

    EXPECT_TRUE(HasLine(dev, 16, 2.0, 2.9));
    EXPECT_TRUE(HasLine(dev, 16, 3.0, 3.5));
    EXPECT_TRUE(HasLine(dev, 24, 2.1, 2.9));  // rule above
    EXPECT_TRUE(HasLine(dev, 25, 2.1, 2.9));  // underline
    EXPECT_TRUE(HasLine(dev, 24, 3.0, 3.5));
    EXPECT_TRUE(HasLine(dev, 48, 2.1, 2.9));
    EXPECT_TRUE(HasLine(dev, 50, 2.1, 2.9));
    EXPECT_TRUE(HasLine(dev, 50.15, 2.1, 2.9));
    EXPECT_TRUE(HasLine(dev, 14, 5.9, 6.4));
    EXPECT_TRUE(HasLine(dev, 14, 6.5, 7.0));
    EXPECT_TRUE(HasLine(dev, 48, 5.7, 6.4));
    EXPECT_TRUE(HasLine(dev, 48, 6.5, 7.0));
}

TEST_F(BankPage1Test, EveryRuleOfThePage) {
    Print();
    // Each total's rule in each column: rule above at the row, underline at row + 1, double rule
    // at row + 1 and row + 1.15; 24 lines in all with the four under the period labels.
    const struct {
        double row;
        bool left;  // balance sheet half
    } rules[] = {{16, true},  {24, true},  {25, true},    {30, true},  {37, true},    {38, true},
                 {48, true},  {50, true},  {50.15, true}, {14, false}, {18, false},   {27, false},
                 {33, false}, {34, false}, {48, false},   {53, false}, {53.15, false}};
    for (const auto& r : rules) {
        int n = 0;
        for (const auto& l : dev.current.lines)
            if (Near(l.row, r.row) && (l.col2 < 3.6) == r.left) ++n;
        EXPECT_EQ(n, 2) << r.row;
    }
    EXPECT_EQ(dev.current.lines.size(), 2 * std::size(rules) + 4);
}

TEST_F(BankPage1Test, NoSharesPrintsNoEarningsPerShareAndTheRestOfThePage) {
    parts.model.oo(kBank, SharesIssued) = 0;
    parts.model.oo(kBank, PrevSharesIssued) = 0;
    Print();
    EXPECT_TRUE(TextEndingAt(dev, 55, 6.4, "$0.00"));
    EXPECT_TRUE(TextEndingAt(dev, 55, 7.0, "$0.00"));
    EXPECT_EQ(pw.exports.gexportcell(1, 84, kBank), "0.00");
    EXPECT_FALSE(TextsOnRow(dev, 60).empty());
}

}  // namespace
}  // namespace tlx
