// Bank page 3, footnotes 12 to 20, on the state of a real run: every line at its row and column,
// the commitments grid with its export labels, the figures formed on the page, the rules.
#include <gtest/gtest.h>

#include "reports/bank/page03.h"
#include "reports/bank_page_test_common.h"
#include "state/items.h"
#include "support/page_parts.h"

namespace tlx {
namespace {

using namespace test;

constexpr int16_t kBank = 1;

// The left half, amounts ending at 3.75.
const NoteLine kLeft[] = {
    {7, "12. Trust activities", 0.5, 7, 0},
    {9, "Trust assets managed", 0.75, 8, TrustAssets},
    {10, "Trust assets held in TD's", 1.0, 9, TrustTimeDeposits},
    {11, "Trust assets held in DD's", 1.0, 10, TrustDemandDeposits},
    {12, "Trust fee income", 0.75, 11, TrustFeeIncome},
    {13, "Pledging requirements", 0.75, 12, TrustPledging},
    {14, "Direct trust expenses", 0.75, 13, TrustExpenses},
    {16, "13. Real estate loans", 0.5, 14, 0},
    {18, "Total real estate loans serviced", 0.75, 15, RealEstateLoansServiced},
    {19, "Servicing income", 0.75, 16, RealEstateServicingIncome},
    {20, "Cost of servicing", 0.75, 17, RealEstateServicingCost},
    {21, "Loan initiation fees", 0.75, 18, LoanInitiationFees},
    {22, "Cost of loan initiation", 0.75, 19, LoanInitiationCost},
    {24, "14. Credit card income", 0.5, 20, 0},
    {26, "Credit card fee income", 0.75, 21, CreditCardFeeIncome},
    {27, "Credit card processing costs", 0.75, 22, CreditCardProcessingCost},
    {29, "15. Financial services", 0.5, 23, 0},
    {31, "Fee income", 0.75, 24, FinancialServicesFees},
    {32, "Direct expenses", 0.75, 25, FinancialServicesExpenses},
    {34, "16. Letters of credit", 0.5, 26, 0},
    {36, "Beginning balance", 0.75, 27, LocBeginBalance},
    {37, "Less lapsed LOC's", 0.75, 28, LocLapsed},
    {38, "Less new drawdowns", 0.75, 29, LocDrawdowns},
    {39, "Plus new guarantees", 0.75, 30, LocNewGuarantees},
    {40, "Ending balance", 0.75, 31, LocEndBalance},
    {42, "Fee income from letters of credit", 0.75, 32, LocFees},
    {43, "Direct letter of credit expenses", 0.75, 33, LocDirectExpenses},
    {44, "LOC's increase to non-accruing loans", 0.75, 34, LocNonAccrualIncrease},
    {46, "17. Loan commitments", 0.5, 35, 0},
    {48, "Unused lines of credit:", 0.75, 36, 0},
    {55, "Fee income from commitments", 0.75, 62, CommitmentFees},
    {56, "Deposits securing commitments", 0.75, 63, CommitmentDeposits},
};

// The right half, amounts ending at 7.0 (the two figures formed on the page are checked apart).
const NoteLine kRight[] = {
    {7, "18. Fees and other income", 4.0, 64, 0},
    {9, "Trust fees", 4.25, 65, TrustFeeIncome},
    {10, "Real estate servicing income", 4.25, 66, RealEstateServicingIncome},
    {11, "Real estate loan initiation fees", 4.25, 67, LoanInitiationFees},
    {12, "Credit card fees", 4.25, 68, CreditCardFeeIncome},
    {13, "Financial services fees", 4.25, 69, FinancialServicesFees},
    {14, "Letter of credit fees", 4.25, 70, LocFees},
    {15, "Loan commitments fees", 4.25, 71, CommitmentFees},
    {17, "Total", 4.5, 73, FeesAndOtherIncome},
    {19, "19. Other expense", 4.0, 74, 0},
    {21, "Direct trust", 4.25, 75, TrustExpenses},
    {22, "Servicing real estate loans", 4.25, 76, RealEstateServicingCost},
    {23, "Real estate loan initiation cost", 4.25, 77, LoanInitiationCost},
    {24, "Credit card processing", 4.25, 78, CreditCardProcessingCost},
    {25, "Direct financial services", 4.25, 79, FinancialServicesExpenses},
    {26, "Direct letter of credit", 4.25, 80, LocDirectExpenses},
    {29, "Total", 4.5, 83, OtherExpenses},
    {31, "20. Effect of branch activity", 4.0, 84, 0},
    {33, "Closing a branch", 4.25, 85, 0},
    {34, "Money market savings/branch lost", 4.5, 86, BranchEffect},
    {35, "Regular DD/branch lost", 4.5, 87, BranchEffect + 1},
    {36, "Commercial DD/branch lost", 4.5, 88, BranchEffect + 2},
    {37, "Premises disposed of/branch", 4.5, 89, BranchEffect + 3},
    {38, "Severance pay expense incurred", 4.5, 90, 0},
    {39, "(only if more than one branch closed)", 4.5, 91, BranchEffect + 4},
    {41, "Opening a branch", 4.25, 92, 0},
    {42, "New premises bought/branch", 4.5, 93, NewPremisesPerBranch},
    {44, "Current number of branches", 4.25, 94, 0},
};

// Each test gets a fresh recording device, a page writer drawing into it and page parts built for
// kBank. Members are initialised in declaration order, so dev must come before pw, which binds to
// it. owner must come before parts, which aliases *owner. Tests change parts.model first, then
// call Print, then read dev and pw.exports.
class BankPage3Test : public ::testing::Test {
  protected:
    // Prints page 3 of kBank from parts.model, so any figure a test sets on the model beforehand
    // is what the page reads.
    void Print() { PrintBankPage3(parts.model, pw, kBank); }
    // Checks one NoteLine of page 3 for kBank, where right is the column its amount ends at: 3.75
    // for kLeft, 7.0 for kRight.
    void ExpectLine(const NoteLine& l, double right) { ExpectNoteLine(dev, parts, pw, 3, kBank, l, right); }

    // Keeps every text and line drawn, read back by TextAt, TextEndingAt, HasLine, TextsOnRow and
    // AllTexts.
    RecordingDevice dev;

    PageWriter pw{dev};
    // PrintableParts hands over ownership. parts is only a reference into owner and stays valid
    // for the fixture's lifetime.
    std::unique_ptr<PageParts> owner = PrintableParts(pw, kBank);
    PageParts& parts = *owner;
};

TEST_F(BankPage3Test, EveryLineOfBothHalves) {
    Print();
    EXPECT_EQ(pw.exports.gexporthead(3, 5),
              "Footnotes to financial statements of " + parts.model.gbankname(kBank));
    EXPECT_EQ(pw.exports.gexporthead(3, 4).substr(0, 10), "Bank no. 1");
    for (const NoteLine& l : kLeft) ExpectLine(l, 3.75);
    for (const NoteLine& l : kRight) ExpectLine(l, 7.0);
    // Hedging cost is read with dd, not oo, so it is checked here apart from kRight. It prints on
    // row 27 and exports to cell 81, between cells 80 and 82 of footnote 19.
    EXPECT_TRUE(TextEndingAt(dev, 27, 7.0, AmountText(parts.model.dd(kBank, HedgingCost))));
    EXPECT_EQ(pw.exports.gexporthead(3, 81), "Hedging costs");
    EXPECT_EQ(pw.exports.gexportcell(3, 81, kBank), AmountExport(parts.model.dd(kBank, HedgingCost)));
    // Headings and the two totals' labels are bold (not the grid's "Total" head), nothing else.
    for (const auto& t : dev.AllTexts()) {
        // Rows 5 and above are the page head, whose fonts this test leaves alone.
        if (t.row <= 5) continue;
        // A footnote heading has ". " at index 2, e.g. "12. Trust activities". "Trust fees" gives
        // npos and so is not bold. "Total" is bold on rows 17 and 29 but not on row 48, where it
        // heads the commitments grid.
        const bool bold = (t.text == "Total" && t.row != 48) || t.text.find(". ") == 2;
        EXPECT_EQ(t.font.bold, bold) << t.text;
    }
    // Cells 357 to 381 carry the labels "Reserved 1" to "Reserved 25".
    for (int i = 1; i <= 25; ++i)
        EXPECT_EQ(pw.exports.gexporthead(3, 356 + i), "Reserved " + std::to_string(i));
    // After printing, grow stands at row 44, the last line of the page ("Current number of
    // branches").
    EXPECT_EQ(pw.grow, Single(44));
}

TEST_F(BankPage3Test, FiguresFormedOnThePage) {
    const int b = kBank;
    // Fee items above their total: the other fee income comes out negative, in brackets.
    parts.model.oo(b, FeesAndOtherIncome) = 3;
    const int fees[] = {TrustFeeIncome,      RealEstateServicingIncome, LoanInitiationFees,
                        CreditCardFeeIncome, FinancialServicesFees,     LocFees,
                        CommitmentFees};
    // i = 0..6 gives 0.5, 0.625, ..., 1.25, which sum to 6.125. The other fee income is then 3 -
    // 6.125 = -3.125, printed "(3.125)" on row 16 and exported "-3.125" in cell 72.
    for (int i = 0; i < 7; ++i) parts.model.oo(b, fees[i]) = 0.5 + 0.125 * i;  // sum 6.125
    parts.model.oo(b, Branches) = 11;
    Print();
    EXPECT_TRUE(TextAt(dev, 16, 4.25, "Other fee income"));
    EXPECT_TRUE(TextEndingAt(dev, 16, 7.0, "(3.125)"));
    EXPECT_EQ(pw.exports.gexportcell(3, 72, b), "-3.125");

    // The expected other expense is the OtherExpenses total less the six direct expense items and
    // the hedging cost. The first term is cast so the sum runs in double, and only the result is
    // narrowed to Single.
    const Single otherExpense =
        double(parts.model.oo(b, OtherExpenses)) - parts.model.oo(b, TrustExpenses) -
        parts.model.oo(b, LoanInitiationCost) - parts.model.oo(b, CreditCardProcessingCost) -
        parts.model.oo(b, FinancialServicesExpenses) - parts.model.oo(b, RealEstateServicingCost) -
        parts.model.oo(b, LocDirectExpenses) - parts.model.dd(b, HedgingCost);
    EXPECT_TRUE(TextAt(dev, 28, 4.25, "Temporary employees & other"));
    EXPECT_TRUE(TextEndingAt(dev, 28, 7.0, AmountText(otherExpense)));
    EXPECT_EQ(pw.exports.gexportcell(3, 82, b), AmountExport(otherExpense));
    // Confirms the run left a positive OtherExpenses, so the derived figure is taken from a
    // nonzero total.
    EXPECT_GT(parts.model.oo(b, OtherExpenses), 0);

    // The branch count ends at the right edge 7.0 with no decimals. The export keeps a trailing
    // point.
    EXPECT_TRUE(TextEndingAt(dev, 44, 7.0, "7"));
    EXPECT_EQ(pw.exports.gexportcell(3, 94, b), "7.");
}

// The row 44 label still prints, and any text to its right must be empty. The export cell keeps
// its label and the value "0.".
TEST_F(BankPage3Test, FourBranchesPrintNothingButExportTheCount) {
    parts.model.oo(kBank, Branches) = 4;
    Print();
    EXPECT_TRUE(TextAt(dev, 44, 4.25, "Current number of branches"));
    for (const auto& t : TextsOnRow(dev, 44))
        if (t.col > 4.25) {
            EXPECT_EQ(t.text, "");
        }
    EXPECT_EQ(pw.exports.gexporthead(3, 94), "Current number of branches");
    EXPECT_EQ(pw.exports.gexportcell(3, 94, kBank), "0.");
}

TEST_F(BankPage3Test, CommitmentsGrid) {
    Print();
    const char* grades[4] = {"Total", "Prime", "High", "Medium"};
    // Grade i spans from[i] to from[i] + 0.8, with its head centred at from[i] + 0.4 and its
    // amounts ending 0.1 short of the span's end, at right[i].
    const double from[4] = {3.1, 4.1, 5.1, 6.1}, right[4] = {3.8, 4.8, 5.8, 6.8};
    for (int i = 0; i < 4; ++i) {
        const double centre = from[i] + 0.4;
        // A centred head starts half its width left of the centre. For example, "Prime" (5
        // characters) at centre 4.5 starts at 4.5 - 2.5 * kCharCols.
        EXPECT_TRUE(TextAt(dev, 48, centre - std::string(grades[i]).size() * kCharCols / 2, grades[i]));
        EXPECT_TRUE(HasLine(dev, 49, from[i], from[i] + 0.8)) << grades[i];
        EXPECT_EQ(pw.exports.gexporthead(3, 38 + i), grades[i]);
    }
    const struct {
        const char* label;
        int total, prime;
    } rows[5] = {{"Beginning balance", PrevUnusedCommitments, CommitmentsBegin},
                 {"Less lapsed commitments", LapsedCommitments, CommitmentsLapsed},
                 {"Less commitments utilized", CommitmentsUtilized, NewLoans},
                 {"Plus new loan commitments", NewCommitments, CommitmentsNew},
                 {"Ending balance", UnusedCommitments, CommitmentsEnd}};
    for (int r = 0; r < 5; ++r) {
        SCOPED_TRACE(rows[r].label);
        const int c = 37 + 5 * r;
        EXPECT_TRUE(TextAt(dev, 49 + r, 1.0, rows[r].label));
        EXPECT_EQ(pw.exports.gexporthead(3, c), rows[r].label);
        for (int i = 0; i < 4; ++i) {
            // i = 0 reads the row's total item. i = 1..3 read prime, prime + 1 and prime + 2.
            const Single v = parts.model.oo(kBank, i == 0 ? rows[r].total : rows[r].prime + i - 1);
            EXPECT_TRUE(TextEndingAt(dev, 49 + r, right[i], AmountText(v))) << grades[i];
            EXPECT_EQ(pw.exports.gexporthead(3, c + 1 + i), grades[i]);
            EXPECT_EQ(pw.exports.gexportcell(3, c + 1 + i, kBank), AmountExport(v));
        }
    }
}

// The rules over the two totals start at the footnote's widest amount, the total's own included.
TEST_F(BankPage3Test, RulesAboveTheTotals) {
    const int b = kBank;
    const int fees[] = {TrustFeeIncome,      RealEstateServicingIncome, LoanInitiationFees,
                        CreditCardFeeIncome, FinancialServicesFees,     LocFees,
                        CommitmentFees};
    for (int k : fees) parts.model.oo(b, k) = 1;
    parts.model.oo(b, FeesAndOtherIncome) = 12345.5;  // wider than every line: "12345.500" starts at 6.1
    const int expenses[] = {TrustExpenses,
                            RealEstateServicingCost,
                            LoanInitiationCost,
                            CreditCardProcessingCost,
                            FinancialServicesExpenses,
                            LocDirectExpenses};
    for (int k : expenses) parts.model.oo(b, k) = 1;
    parts.model.dd(b, HedgingCost) = -123.5;  // "(123.500)" starts at 6.2
    parts.model.oo(b, OtherExpenses) = 20;
    Print();
    // In footnote 18 the total "12345.500" is the widest amount, so its own start, 6.1, begins the
    // rule. The fee lines alone ("1.000", 0.5 wide) would start it at 6.5.
    EXPECT_TRUE(HasLine(dev, 17, 6.1, 7.0));
    // In footnote 19 the widest amount is hedging's "(123.500)" on row 27. It starts the rule on
    // row 29 ahead of the total "20.000" and the "1.000" lines.
    EXPECT_TRUE(HasLine(dev, 29, 6.2, 7.0));
    // Two rules over the totals and no other lines besides the grid's underlines.
    EXPECT_EQ(dev.current.lines.size(), 4u + 2u);  // the grid's four underlines and the two rules
}

}  // namespace
}  // namespace tlx
