// Bank page 2, footnotes 1 to 11 and the loan account activity, on the state of a real run: the
// lines at their rows, the rows handed between the columns, the export cells, the rules.
#include <gtest/gtest.h>

#include <algorithm>

#include "decisions/decision_numbers.h"
#include "reports/bank/page02.h"
#include "reports/bank/page11.h"
#include "reports/bank_page_test_common.h"
#include "state/indicators.h"
#include "state/items.h"
#include "support/page_parts.h"

namespace tlx {
namespace {

using namespace test;

// Index of the bank whose page 2 is printed and checked everywhere below; the fixture's parts and
// its capital-note table are built for this bank only.
constexpr int16_t kBank = 3;

// Footnotes 1 to 5 as ExpectLine checks them: the row and label come first, and the remaining
// fields go to ExpectNoteLine unchanged; every amount here must end at column 2.6.
const NoteLine kLeftColumn[] = {
    {6, "1. Accounting Policies.", 0.5, 7, 0},
    {12, "2. Demand deposit accounts", 0.5, 8, 0},
    {13, "Commercial", 0.5, 9, CommercialDemandDeposits},
    {14, "Regular checking", 0.5, 10, RegularCheckingDeposits},
    {15, "Public DD'S", 0.5, 11, PublicDemandDeposits},
    {16, "Due-to-banks", 0.5, 12, DueToBanks},
    {17, "Total DD'S", 0.6, 13, DemandDeposits},
    {20, "3. Time deposit accounts", 0.5, 14, 0},
    {21, "Money market savings", 0.5, 15, MoneyMarketSavings},
    {22, "Public", 0.5, 16, PublicTimeDeposits},
    {23, "C.D.'s (private)", 0.5, 17, PrivateCDs},
    {24, "Total TD's", 0.6, 18, TimeDeposits},
    {27, "4. Reserves and pledging requirements", 0.5, 19, 0},
    {28, "Required reserves", 0.5, 20, RequiredReserves},
    {29, "(Actual reserves", 0.6, 21, ActualReserves},
    {30, "Pledged securities", 0.5, 22, 0},
    {31, "U.S. governments", 0.6, 23, PledgedGovernments},
    {32, "State and municipal", 0.6, 24, PledgedMunicipals},
    {35, "5. Cash accounts", 0.5, 25, 0},
    {36, "Cash and FRB reserves", 0.5, 26, CashAndReserves},
    {37, "Float", 0.5, 27, Float},
    {38, "Due-from-banks", 0.5, 28, DueFromBanks},
    {39, "Total cash", 0.6, 29, TotalCash},
};

// Footnote 7's expense block, amounts at 4.8 (the bracketed parts at 4.3).
const NoteLine kInterestPaid[] = {
    {6, "7. Interest accounts", 3.0, 0, 0},  // its cell 124 is taken over by footnote 6
    {7, "Time deposit interest", 3.0, 125, TimeDepositInterest},
    {12, "FRB Borrowing", 3.0, 129, FrbBorrowingInterest},
    {13, "Fed Fund purchases", 3.0, 130, FedFundsPurchasedInterest},
    {14, "Capital notes interest", 3.0, 131, CapitalNotesInterest},
    {15, "Total interest paid", 3.1, 132, TotalInterestPaid},
};
// The bracketed lines of footnote 7's paid block: their amounts end at 4.3, short of the block's
// 4.8, and a ")" drawn at 4.3 on the same row closes each label's opening bracket.
const NoteLine kInterestBracketed[] = {
    {8, "(Public ", 3.1, 126, PublicTimeDepositInterest},
    {9, "(C.D.'s", 3.1, 127, CDInterest},
    {10, "(Savings", 3.1, 128, SavingsInterest},
};
// The income half of footnote 7 shares rows 8 to 18 with the paid half and ends its amounts at
// 7.2; row 7, the syndicated line, is checked on its own because its amount comes from dd rather
// than oo.
const NoteLine kInterestEarned[] = {
    {8, "Prime loan interest", 5.0, 134, PrimeLoanInterest},
    {9, "High loan interest", 5.0, 135, HighLoanInterest},
    {10, "Medium loan interest", 5.0, 136, MediumLoanInterest},
    {11, "Real estate loan interest", 5.0, 137, RealEstateLoanInterest},
    {12, "Consumer loan interest", 5.0, 138, ConsumerLoanInterest},
    {13, "Credit card loan interest", 5.0, 139, CreditCardInterest},
    {14, "Treasury bills", 5.0, 140, TreasuryBillInterest},
    {15, "U.S. Government notes", 5.0, 141, GovtNotesInterest},
    {16, "State and municipal bonds", 5.0, 142, MunicipalInterest},
    {17, "Fed Fund sales", 5.0, 143, FedFundsSoldInterest},
    {18, "Total interest income", 5.2, 144, TotalInterestIncome},
};

// Holds one recorded print of page 2 for kBank; a test changes the model in parts first, then
// calls Print, then reads the device for texts and lines and pw.exports for export heads and
// cells.
class BankPage2Test : public ::testing::Test {
  protected:
    // Clearing every default event leaves footnote 11 on its "No defaults" wording, and giving all
    // four issues a label prints four capital-note rows; the row numbers that the tests assume
    // (footnote 9 at 25, footnote 6 at 41) rest on this state.
    void SetUp() override {
        // No defaults and four capital-note issues unless a test says otherwise.
        for (int k = MuniDefaultEvent; k <= MuniDefaultEventLast; ++k) parts.model.E(k, 2) = 0;
        SetIssues(5.1, 5.2, 5.3, 5.4);
    }
    // Each issue takes four consecutive items of CapitalNotesTable: label, rate, then the two
    // amounts the capital-note test exports as outstanding and issued; e.g. the third issue (i =
    // 2) gets rate 0.0925, 12 and 14.5.
    void SetIssues(Single l1, Single l2, Single l3, Single l4) {
        const Single labels[4] = {l1, l2, l3, l4};
        for (int i = 0; i < 4; ++i) {
            parts.model.oo(kBank, CapitalNotesTable + 4 * i) = labels[i];
            parts.model.oo(kBank, CapitalNotesTable + 4 * i + 1) = 0.0725 + 0.01 * i;
            parts.model.oo(kBank, CapitalNotesTable + 4 * i + 2) = 10 + i;
            parts.model.oo(kBank, CapitalNotesTable + 4 * i + 3) = 12.5 + i;
        }
    }
    // Prints page 2 into dev through pw, so texts and lines go to the recording and the heads and
    // cells go to pw.exports.
    void Print() { PrintBankPage2(parts.model, pw, kBank); }
    // The run's state again on an empty device, for the next case of a table.
    void Fresh() {
        dev = RecordingDevice();
        *owner = *PrintableParts(pw, kBank);
        test::ClearGrids(pw);
        SetUp();
    }

    // Page 2 and kBank are fixed; right is the column where the line's amount must end.
    void ExpectLine(const NoteLine& l, double right) { ExpectNoteLine(dev, parts, pw, 2, kBank, l, right); }
    // The row of the first text drawn with that content.
    double RowOf(const std::string& text) const {
        for (const auto& t : dev.AllTexts())
            if (t.text == text) return t.row;
        return -1;
    }

    // The members are declared in this order for a reason: pw binds to dev, owner is built through
    // pw, and parts refers to *owner. Reordering them would construct a member from one that does
    // not exist yet.
    RecordingDevice dev;

    PageWriter pw{dev};
    std::unique_ptr<PageParts> owner = PrintableParts(pw, kBank);
    PageParts& parts = *owner;
};

// Checks footnotes 1 to 5: the page heading, each line in place, bold headings, the
// accounting-policy text, the total rules and the reserved export heads.
TEST_F(BankPage2Test, LeftColumnFootnotesOneToFive) {
    Print();
    // Export heading cell 5 carries the page title with the bank's own name appended.
    EXPECT_EQ(pw.exports.gexporthead(2, 5),
              "Footnotes to financial statements of " + parts.model.gbankname(kBank));
    for (const NoteLine& l : kLeftColumn) ExpectLine(l, 2.6);
    // The rows of the five footnote headings; only texts left of 2.9 are checked, so anything the
    // right half of the page draws on the same row does not have to be bold.
    for (double row : {6.0, 12.0, 20.0, 27.0, 35.0}) {
        for (const auto& t : TextsOnRow(dev, row))
            if (t.col < 2.9) {
                EXPECT_TRUE(t.font.bold) << t.text;
            }
    }
    EXPECT_TRUE(TextAt(dev, 7, 0.5, "Standard accrual accounting, as set out"));
    EXPECT_TRUE(TextAt(dev, 8, 0.5, "in the players manual, has been used in"));
    EXPECT_TRUE(TextAt(dev, 9, 0.5, "preparation of these reports."));
    // The closing bracket for "(Actual reserves" sits at the amount's right edge on row 29.
    EXPECT_TRUE(TextAt(dev, 29, 2.6, ")"));
    // The three totals' rules end at the amount column.
    for (double row : {17.0, 24.0, 39.0}) {
        bool found = false;
        for (const auto& line : dev.current.lines)
            if (Near(line.row, row) && Near(line.col2, 2.6) && line.col1 < 2.6) found = true;
        EXPECT_TRUE(found) << row;
    }
    // Export heads 357 to 381 are named "Reserved 1" to "Reserved 25" in order.
    for (int i = 1; i <= 25; ++i)
        EXPECT_EQ(pw.exports.gexporthead(2, 356 + i), "Reserved " + std::to_string(i));
}

// Under the required reserves the page shows the reserves the bank holds: its cash and FRB
// reserves as the quarter closed, the figure of footnote 5, never an empty ".000".
TEST_F(BankPage2Test, ActualReservesShowTheCashAndFrbReservesHeld) {
    Print();
    const Single held = parts.model.oo(kBank, CashAndReserves);
    // A zero holding would make the row-29 check unable to tell the figure from an empty amount,
    // so the run's value must be positive.
    ASSERT_GT(held, 0);
    EXPECT_NE(AmountText(held), AmountText(0));
    EXPECT_TRUE(TextEndingAt(dev, 29, 2.6, AmountText(held)));
    EXPECT_TRUE(TextEndingAt(dev, 36, 2.6, AmountText(held)));
    // Cell 21 is the cell kLeftColumn gives the actual reserves line, and it holds the same amount
    // as the text on row 29.
    EXPECT_EQ(pw.exports.gexportcell(2, 21, kBank), AmountExport(held));
}

// Footnote 7 prints its paid block on the left and its earned block on the right of the same rows,
// with footnote 8 following below them.
TEST_F(BankPage2Test, FootnoteSevenSideBySide) {
    Print();
    for (const NoteLine& l : kInterestPaid) ExpectLine(l, 4.8);
    for (const NoteLine& l : kInterestBracketed) {
        ExpectLine(l, 4.3);
        EXPECT_TRUE(TextAt(dev, l.row, 4.3, ")"));
    }
    // The syndicated line opens the income block on row 7, one row above kInterestEarned, and is
    // exported under cell 133.
    EXPECT_TRUE(TextAt(dev, 7, 5.0, "Syndicated loan interest"));
    EXPECT_TRUE(TextEndingAt(dev, 7, 7.2, AmountText(parts.model.dd(kBank, SyndicatedInterest))));
    EXPECT_EQ(pw.exports.gexporthead(2, 133), "Syndicated loan interest");
    EXPECT_EQ(pw.exports.gexportcell(2, 133, kBank), AmountExport(parts.model.dd(kBank, SyndicatedInterest)));
    for (const NoteLine& l : kInterestEarned) ExpectLine(l, 7.2);
    // Footnote 8 follows on the row after the income block's total.
    EXPECT_TRUE(TextAt(dev, 19, 3.0, "8. Capital notes account"));
}

// The rule over a total starts at the block's widest amount: footnotes 2 and 3 form one block,
// and the bracketed parts of the time deposit interest stay out of footnote 7's.
TEST_F(BankPage2Test, RulesStartAtTheWidestAmountOfTheirBlock) {
    // Worked widths: at 0.1 per character, "1.000" spans 0.5, so a rule made only from these
    // amounts would start at 2.1 left and 4.3 right.
    const int b = kBank;
    for (int k :
         {CommercialDemandDeposits, RegularCheckingDeposits, PublicDemandDeposits, DueToBanks, DemandDeposits,
          MoneyMarketSavings, PublicTimeDeposits, PrivateCDs, TimeDeposits, TimeDepositInterest,
          FrbBorrowingInterest, FedFundsPurchasedInterest, CapitalNotesInterest, TotalInterestPaid})
        parts.model.oo(b, k) = 1;                            // "1.000": 0.5 wide
    parts.model.oo(b, CommercialDemandDeposits) = 12345.5;   // starts at 1.7
    parts.model.oo(b, PublicTimeDepositInterest) = 12345.5;  // would start at 3.4
    parts.model.oo(b, CashAndReserves) = -99.5;              // "(99.500)" starts at 1.9
    parts.model.oo(b, Float) = parts.model.oo(b, DueFromBanks) = parts.model.oo(b, TotalCash) = 1;
    Print();
    // Row 13's 12345.5 is the widest amount, yet the totals of both footnote 2 (row 17) and
    // footnote 3 (row 24) start their rules at 1.7, because the two footnotes are measured as one
    // block.
    EXPECT_TRUE(HasLine(dev, 17, 1.7, 2.6));
    EXPECT_TRUE(HasLine(dev, 24, 1.7, 2.6));
    EXPECT_TRUE(HasLine(dev, 39, 1.9, 2.6));
    // The bracketed 12345.5 would start at 3.4, but the paid total's rule still starts at 4.3, the
    // width of "1.000" ending at 4.8; the bracketed rows do not count toward the widest amount.
    EXPECT_TRUE(HasLine(dev, 15, 4.3, 4.8));
    // A negative bracketed amount shows one closing bracket: its own and the page's at one place.
    parts.model.oo(b, SavingsInterest) = -2;
    // Assigning a new recording to the same dev object that pw writes to means only the second
    // print's texts are counted.
    dev = RecordingDevice();
    Print();
    int brackets = 0;
    for (const auto& t : TextsOnRow(dev, 10))
        if (Near(Right(t), 4.4) && t.text.back() == ')') ++brackets;
    // Two texts end near 4.4 with ")" on row 10, and the amount itself, "(2.000)", still ends at
    // 4.3.
    EXPECT_EQ(brackets, 2);
    EXPECT_TRUE(TextEndingAt(dev, 10, 4.3, "(2.000)"));
}

// Footnote 8 prints the issues that have a maturity label; the rows below move with them.
TEST_F(BankPage2Test, CapitalNoteIssuesAndTheRowsBelowThem) {
    // Each case gives the four maturity labels, the issues expected in print and the row where
    // footnote 9 must land; the fourth case's tiny label still prints all four issues, yet puts
    // footnote 9 at 26 rather than the 25 of the case below it.
    const struct {
        Single labels[4];
        std::vector<int> printed;  // issues printed, in row order
        double note9Row;
    } cases[] = {
        {{5.1, 0, 0, 0}, {1}, 23},
        {{5.1, 0, 6.3, 0}, {1, 3}, 24},
        {{5.1, 5.2, 5.3, 0.00005f}, {1, 2, 3, 4}, 26},
        {{5.1, 5.2, 5.3, 5.4}, {1, 2, 3, 4}, 25},
        {{0, 0, 0, 0}, {1}, 23},  // the first issue's row is always printed
    };
    // Export cells per issue, one per heading; the third issue skips 156, and that cell's head
    // must stay empty (checked below).
    const int cells[4][4] = {
        {146, 147, 148, 149}, {150, 151, 152, 153}, {154, 155, 157, 158}, {159, 160, 161, 162}};
    const char* heads[4] = {"Matures in", "Rate", "Amount Outstanding", "Amount Issued"};
    // Spans in tab stops: 40-51, 51-56, 56-75, 75-89.
    const double spanFrom[4] = {3.2, 4.08, 4.48, 6.0}, spanTo[4] = {4.08, 4.48, 6.0, 7.12};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.labels[3]);
        // Each case prints again, so the device, parts and grids are reset first; otherwise texts
        // left by an earlier case could satisfy this case's row checks.
        Fresh();
        PageParts& s = parts;
        SetIssues(c.labels[0], c.labels[1], c.labels[2], c.labels[3]);
        PrintBankPage2(s.model, pw, kBank);
        for (int i = 0; i < 4; ++i) {
            const double centre = (spanFrom[i] + spanTo[i]) / 2;
            // Headings are centred on their span: the centre minus half the text's width in
            // characters times kCharCols.
            EXPECT_TRUE(TextAt(dev, 20, centre - std::string(heads[i]).size() * kCharCols / 2, heads[i]));
            EXPECT_TRUE(HasLine(dev, 21, spanFrom[i] + 0.08, spanTo[i] - 0.08)) << heads[i];
        }
        for (int issue = 1; issue <= 4; ++issue)
            for (int i = 0; i < 4; ++i) EXPECT_EQ(pw.exports.gexporthead(2, cells[issue - 1][i]), heads[i]);
        EXPECT_EQ(pw.exports.gexporthead(2, 156), "");
        double row = 21;
        for (int issue = 1; issue <= 4; ++issue) {
            const bool shown = std::find(c.printed.begin(), c.printed.end(), issue) != c.printed.end();
            const int first = CapitalNotesTable + 4 * (issue - 1);
            // The rate is shown as a percentage: 0.0725 times 100 prints as "7.25" under "#0.00".
            const std::string label = FormatReportNumber(s.model.oo(kBank, first), "#0.0");
            const std::string rate = FormatReportNumber(Single(s.model.oo(kBank, first + 1) * 100), "#0.00");
            // An issue that is not printed leaves all four of its value cells empty, and it takes
            // no row.
            if (!shown) {
                for (int i = 0; i < 4; ++i)
                    EXPECT_EQ(pw.exports.gexportcell(2, cells[issue - 1][i], kBank), "") << issue;
                continue;
            }
            SCOPED_TRACE(issue);
            const double centre0 = (spanFrom[0] + spanTo[0]) / 2, centre1 = (spanFrom[1] + spanTo[1]) / 2;
            EXPECT_TRUE(TextAt(dev, row, centre0 - label.size() * kCharCols / 2, label));
            EXPECT_TRUE(TextAt(dev, row, centre1 - rate.size() * kCharCols / 2, rate));
            EXPECT_EQ(pw.exports.gexportcell(2, cells[issue - 1][0], kBank),
                      ExportText(s.model.oo(kBank, first), 1));
            EXPECT_EQ(pw.exports.gexportcell(2, cells[issue - 1][1], kBank),
                      ExportText(Single(s.model.oo(kBank, first + 1) * 100), 2));
            EXPECT_EQ(pw.exports.gexportcell(2, cells[issue - 1][2], kBank),
                      AmountExport(s.model.oo(kBank, first + 2)));
            EXPECT_EQ(pw.exports.gexportcell(2, cells[issue - 1][3], kBank),
                      AmountExport(s.model.oo(kBank, first + 3)));
            // Only printed issues move the row, so in the second case issue 3 lands directly under
            // issue 1 at row 22.
            row += 1;
        }
        EXPECT_EQ(RowOf("9. Service charge income"), c.note9Row);
        // Footnote 10 stays five rows below footnote 9 and footnote 11 thirteen rows below it, so
        // all three move together with the issue count.
        EXPECT_EQ(RowOf("10. CD portfolio"), c.note9Row + 5);
        EXPECT_EQ(RowOf("11. Defaults: No defaults this quarter "), c.note9Row + 13);
        // Footnote 6 starts two rows under the left column's last line (row 39) or under footnote
        // 11, whichever is lower.
        EXPECT_EQ(RowOf("6. Loan account activity"), std::max(39.0, c.note9Row + 13) + 2);
    }
}

TEST_F(BankPage2Test, ServiceChargesAndCdPortfolio) {
    Print();
    const double r9 = RowOf("9. Service charge income");
    // The fixture's four issues put footnote 9 at row 25; the fixed rows below all assume this.
    ASSERT_EQ(r9, 25);
    const NoteLine charges[] = {
        {26, "Commercial DD's service charge income", 3.5, 164, CommercialServiceCharges},
        {27, "Regular DD's service charge income", 3.5, 165, RegularServiceCharges},
        {28, "DD processing costs", 3.5, 166, DDProcessingCost},
        {29, "Net service charge income", 4.4, 167, NetServiceChargeIncome},
    };
    // The three charge lines and the net line end their amounts at 7.2, and the net label is
    // indented to 4.4.
    for (const NoteLine& l : charges) ExpectLine(l, 7.2);
    bool rule = false;
    for (const auto& line : dev.current.lines)
        if (Near(line.row, 29) && Near(line.col2, 7.2)) rule = true;
    EXPECT_TRUE(rule);

    EXPECT_TRUE(TextAt(dev, 30, 3.0, "10. CD portfolio"));
    EXPECT_EQ(pw.exports.gexporthead(2, 168), "10. CD portfolio");
    // The two-line "Matures in" heading is centred near 3.75, the centre of the maturity column.
    EXPECT_TRUE(TextAt(dev, 31, 3.75 - 0.35, "Matures"));
    EXPECT_TRUE(TextAt(dev, 32, 3.75 - 0.1, "in"));
    EXPECT_TRUE(TextAt(dev, 32, 6.65 - 0.6, "rate  amount"));
    for (auto span : {std::pair{3.5, 4.0}, std::pair{4.1, 5.0}, std::pair{5.1, 6.0}, std::pair{6.1, 7.2}})
        EXPECT_TRUE(HasLine(dev, 33, span.first, span.second));

    // Export heads 169 to 186: each later maturity row labels its rate and amount cells with the
    // same combined heading.
    const struct {
        int cell;
        const char* label;
    } labels[] = {{169, "Matures in"},
                  {170, "3  Month rate"},
                  {171, "3  Month amount"},
                  {172, "6  Month rate"},
                  {173, "6  Month amount"},
                  {174, "1 Year rate"},
                  {175, "1 Year amount"},
                  {176, "Matures in"},
                  {177, "6  Month rate  amount"},
                  {178, "6  Month rate  amount"},
                  {179, "1 Year rate  amount"},
                  {180, "1 Year rate  amount"},
                  {181, "Matures in"},
                  {182, "1 Year rate  amount"},
                  {183, "1 Year rate  amount"},
                  {184, "Matures in"},
                  {185, "1 Year rate  amount"},
                  {186, "1 Year rate  amount"}};
    for (const auto& l : labels) EXPECT_EQ(pw.exports.gexporthead(2, l.cell), l.label) << l.cell;

    // Each CD slot's amount is the item after its rate item and sits in the export cell after its
    // rate cell; the rate is scaled by 100 like the capital-note rates.
    const struct {
        double row;
        int rateItem;
        double rateRight, amountRight;
        int rateCell;
    } cds[] = {{33, CD3M, 4.5, 5.0, 170}, {33, CD6MSlot1, 5.5, 6.0, 172}, {33, CD1YSlot1, 6.5, 7.2, 174},
               {34, CD6M, 5.5, 6.0, 177}, {34, CD1YSlot2, 6.5, 7.2, 179}, {35, CD1YSlot3, 6.5, 7.2, 182},
               {36, CD1Y, 6.5, 7.2, 185}};
    for (const auto& c : cds) {
        SCOPED_TRACE(c.rateCell);
        const Single rate = parts.model.oo(kBank, c.rateItem) * 100;
        const Single amount = parts.model.oo(kBank, c.rateItem + 1);
        EXPECT_TRUE(TextEndingAt(dev, c.row, c.rateRight, FormatReportNumber(rate, "#0.00")));
        EXPECT_TRUE(TextEndingAt(dev, c.row, c.amountRight, FormatReportNumber(amount, "###0.")));
        EXPECT_EQ(pw.exports.gexportcell(2, c.rateCell, kBank), ExportText(rate, 2));
        EXPECT_EQ(pw.exports.gexportcell(2, c.rateCell + 1, kBank), ExportText(amount, 0));
    }
    // The four maturity rows 33 to 36 are labelled with the cycle labels from the current cycle
    // onward, each centred at 3.75; cell 176 holds the label one cycle ahead.
    for (int n = 0; n < 4; ++n) {
        const std::string label =
            FormatReportNumber(parts.model.gcyclelabel(parts.model.gcurrentcycle + n), "0.0");
        EXPECT_TRUE(TextAt(dev, 33 + n, 3.75 - label.size() * kCharCols / 2, label)) << n;
    }
    EXPECT_EQ(pw.exports.gexportcell(2, 176, kBank),
              ExportText(parts.model.gcyclelabel(parts.model.gcurrentcycle + 1), 1));
    EXPECT_TRUE(TextAt(dev, 38, 3.0, "11. Defaults: No defaults this quarter "));
}

// A rate of 0.0725 prints as "7.25", and 12 under "###0." prints as "12.", the same text the
// amount cell exports.
TEST_F(BankPage2Test, CdFiguresPrintAsTheirFormatsSay) {
    parts.model.oo(kBank, CD3M) = 0.0725;
    parts.model.oo(kBank, CD3M + 1) = 12;
    Print();
    EXPECT_TRUE(TextEndingAt(dev, 33, 4.5, "7.25"));
    EXPECT_TRUE(TextEndingAt(dev, 33, 5.0, "12."));
    EXPECT_EQ(pw.exports.gexportcell(2, 171, kBank), "12.");
}

// Footnote 11 lists the quarter's default events whose slot is one of series B's 40.
TEST_F(BankPage2Test, MunicipalDefaultLosses) {
    // Footnote 11 is checked with three default events and three sale orders, so that only some of
    // them count toward the loss.
    const int b = kBank;
    auto& s = parts;
    // Labels of the quarters ahead, as the settings reader leaves them.
    ASSERT_GT(s.model.gperiodlabel(4), 0);
    s.model.oo(b, MuniDefaultLoss) = 0.75;
    s.model.oo(b, MuniBPar + 3) = 8;  // slot 4: a holding of 10 written down by a fifth
    // Sale orders: series B of the event's maturity, another type, another maturity.
    const struct {
        Single label, amount, type;
    } sales[8] = {{s.model.gperiodlabel(4), 6, 9},
                  {s.model.gperiodlabel(4), 100, 8},
                  {s.model.gperiodlabel(3), 100, 9}};
    // Eight sale orders fill d items 52 to 75 in triples of label, amount and type; orders 4 to 8
    // keep all three at zero.
    for (int i = 1; i <= 8; ++i) {
        s.model.d(b, 49 + 3 * i) = sales[i - 1].label;
        s.model.d(b, 50 + 3 * i) = sales[i - 1].amount;
        s.model.d(b, 51 + 3 * i) = sales[i - 1].type;
    }
    // Each default event is a pair in E(k, 2): a position and a fraction, at 57/58, 59/60 and
    // 61/62.
    s.model.E(57, 2) = 5;  // slot 5: s = 4
    s.model.E(58, 2) = 0.2;
    s.model.E(59, 2) = 41;  // beyond the ladder: not listed
    s.model.E(60, 2) = 0.5;
    s.model.E(61, 2) = 1;  // slot 1: the maturing holding, loss kept in its item
    s.model.E(62, 2) = 0.3;
    Print();
    const double r = RowOf("11. Default losses:");
    EXPECT_EQ(r, 38);
    EXPECT_TRUE(TextAt(dev, r, 3.0, "11. Default losses:"));
    EXPECT_TRUE(
        TextAt(dev, r + 1, 3.0, "Losses due to default were experienced in the following municipals."));
    const Single f = 0.2;
    // Worked loss: the 8 left after a fifth was written down scales back to 10, so 8 × 0.2 / 0.8 =
    // 2; the matching sale of 6 adds 6 × (1 − 1/1.2) = 1; 3 in all.
    const Single written = 8 * double(f) / (1 - double(f));
    const Single loss1 = written + (1 - 1 / (double(f) + 1)) * 6;
    EXPECT_NEAR(loss1, 2 + 1, 1e-5);
    const std::string label1 = FormatReportNumber(s.model.gperiodlabel(4), "#0.0");
    EXPECT_TRUE(TextAt(dev, r + 2, 4.0, "Matures in " + label1));
    EXPECT_TRUE(TextAt(dev, r + 2, 5.25, FormatReportNumber(loss1, "##0.000") + " million defaulted"));
    // Each listed event owns a pair of export cells, label then loss, starting at 188.
    EXPECT_EQ(pw.exports.gexportcell(2, 188, b), ExportText(s.model.gperiodlabel(4), 1));
    EXPECT_EQ(pw.exports.gexportcell(2, 189, b), AmountExport(loss1));
    // The event at 41 prints no line but keeps its pair 190/191 empty, so the slot-1 event lands
    // in 192/193 while its text closes up to row r + 3.
    EXPECT_EQ(pw.exports.gexportcell(2, 190, b), "");
    EXPECT_EQ(pw.exports.gexportcell(2, 191, b), "");
    EXPECT_TRUE(TextAt(dev, r + 3, 4.0, "Matures in 0.0"));
    EXPECT_TRUE(TextAt(dev, r + 3, 5.25, "0.750 million defaulted"));
    EXPECT_EQ(pw.exports.gexportcell(2, 192, b), "0.0");
    EXPECT_EQ(pw.exports.gexportcell(2, 193, b), "0.750");
    // Footnote 6 starts two rows below footnote 11's last line.
    EXPECT_EQ(RowOf("6. Loan account activity"), r + 3 + 2);
    const char* labels[] = {"11. Default losses:", "Matures in ", " million defaulted", "Matures in ",
                            " million defaulted",  "Matures in ", " million defaulted"};
    // Heads 187 to 193 are labelled whether any default is listed or not.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(pw.exports.gexporthead(2, 187 + i), labels[i]);
}

TEST_F(BankPage2Test, DefaultsOutsideTheLadderListNothing) {
    // All three events fall outside the listed range, so only the footnote's heading and its
    // sentence print.
    parts.model.E(57, 2) = 0.4;  // rounds to slot 0
    parts.model.E(59, 2) = 45;
    parts.model.E(61, 2) = -3;
    Print();
    EXPECT_TRUE(TextAt(dev, 38, 3.0, "11. Default losses:"));
    EXPECT_TRUE(TextAt(dev, 39, 3.0, "Losses due to default were experienced in the following municipals."));
    for (const auto& t : dev.AllTexts()) EXPECT_EQ(t.text.find("Matures in "), std::string::npos) << t.text;
    for (int c = 188; c <= 193; ++c) EXPECT_EQ(pw.exports.gexportcell(2, c, kBank), "");
    // With nothing listed, footnote 11 ends at row 39, so footnote 6 starts at 41.
    EXPECT_EQ(RowOf("6. Loan account activity"), 41);
}

// A holding defaulted in full cannot be scaled back up from what is left of it: the line shows
// no loss of its own rather than an infinite one.
TEST_F(BankPage2Test, DefaultInFullPrintsAFiniteLoss) {
    // A fraction of 1 would divide by 1 − 1 when scaling the holding back, and the sales are
    // cleared so they add no loss of their own.
    parts.model.E(57, 2) = 3;
    parts.model.E(58, 2) = 1;
    for (int k = SecuritiesSale; k <= SecuritiesSaleLast; ++k) parts.model.d(kBank, k) = 0;
    Print();
    EXPECT_TRUE(
        TextAt(dev, 40, 4.0, "Matures in " + FormatReportNumber(parts.model.gperiodlabel(2), "#0.0")));
    EXPECT_TRUE(TextAt(dev, 40, 5.25, "0.000 million defaulted"));
    // The exported loss matches the printed "0.000".
    EXPECT_EQ(pw.exports.gexportcell(2, 189, kBank), "0.000");
}

TEST_F(BankPage2Test, NoDefaultsThisQuarter) {
    Print();
    EXPECT_TRUE(TextAt(dev, 38, 3.0, "11. Defaults: No defaults this quarter "));
    // The heads stay labelled even when no default is shown, but all seven value cells are empty.
    EXPECT_EQ(pw.exports.gexporthead(2, 187), "11. Default losses:");
    for (int c = 187; c <= 193; ++c) EXPECT_EQ(pw.exports.gexportcell(2, c, kBank), "");
    EXPECT_EQ(RowOf("6. Loan account activity"), 41);
}

// Footnote 6: every row at its place, its amounts under their columns, each value cell labelled
// with its column.
TEST_F(BankPage2Test, LoanAccountActivity) {
    // Footnote 6 is checked row by row: label, amounts, export heads and cells; the real estate
    // loans sold get a value of their own so that row is not empty.
    const int b = kBank;
    parts.model.d(b, SellOldLoans) = 3.25;
    Print();
    const double r = RowOf("6. Loan account activity");
    // Footnote 11's "No defaults" line at 38 puts footnote 6 at 41; the row offsets below are
    // counted from here.
    ASSERT_EQ(r, 41);
    EXPECT_TRUE(TextAt(dev, r, 0.5, "6. Loan account activity"));
    EXPECT_TRUE(HasLine(dev, r + 1, 3.0, 5.1));
    for (const auto& u :
         {std::pair{2.35, 2.95}, std::pair{3.05, 3.65}, std::pair{3.75, 4.35}, std::pair{4.45, 5.05},
          std::pair{5.15, 5.75}, std::pair{5.85, 6.45}, std::pair{6.55, 7.25}})
        EXPECT_TRUE(HasLine(dev, r + 2, u.first, u.second)) << u.first;
    EXPECT_TRUE(TextAt(dev, r + 1, 5.15, "Estate"));
    EXPECT_TRUE(TextAt(dev, r + 1, 6.65, "Cards"));
    EXPECT_TRUE(TextAt(dev, r + 1, 2.4, "Synd."));

    const double rights[7] = {2.9, 3.6, 4.3, 5.0, 5.7, 6.4, 7.2};
    const char* columns[7] = {"Synd.", "Prime", "High", "Medium", "Real Estate", "Consumer", "Credit Cards"};
    auto oo = [&](int k) { return parts.model.oo(b, k); };
    auto dd = [&](int k) { return parts.model.dd(b, k); };
    // Each row is an offset from r, its label, the export cell of the label (0: none checked), the
    // first value cell and which of the seven columns print an amount; value cells run on
    // consecutively over shown columns only.
    const struct Row {
        double row;
        const char* label;
        int labelCell, firstCell;
        bool has[7];
        Single values[7];
    } rows[] = {
        {2,
         "Beginning balance",
         31,
         32,
         {1, 1, 1, 1, 1, 1, 1},
         {dd(5), oo(58), oo(59), oo(60), oo(61), oo(62), oo(74)}},
        {3,
         "Less payments",
         39,
         40,
         {1, 1, 1, 1, 1, 1, 1},
         {dd(6), oo(68), oo(69), oo(70), oo(71), oo(72), oo(73)}},
        {4,
         "Less charge offs",
         47,
         48,
         {1, 1, 1, 1, 1, 1, 1},
         {dd(29), oo(756), oo(757), oo(758), oo(759), oo(760), oo(761)}},
        {6,
         "Plus new loans",
         56,
         57,
         {1, 1, 1, 1, 1, 1, 1},
         {dd(8), oo(78), oo(79), oo(80), oo(81), oo(82), oo(77)}},
        {7,
         "Ending balance",
         64,
         65,
         {1, 1, 1, 1, 1, 1, 1},
         {dd(9), oo(84), oo(85), oo(86), oo(87), oo(88), oo(76)}},
        {9, "Loans refused", 72, 73, {0, 1, 1, 1, 1, 1, 0}, {0, oo(91), oo(92), oo(93), oo(94), oo(95), 0}},
        {11,
         "  next quarter. **",
         0,
         79,
         {1, 1, 1, 1, 1, 1, 0},
         {dd(21), oo(97), oo(98), oo(99), oo(100), oo(101), 0}},
        {14,
         "Beginning balance",
         86,
         87,
         {1, 1, 1, 1, 1, 1, 1},
         {dd(12), oo(768), oo(769), oo(770), oo(771), oo(772), oo(773)}},
        {15,
         "Additions this quarter",
         94,
         95,
         {1, 1, 1, 1, 1, 1, 1},
         {dd(13), oo(63), oo(64), oo(65), oo(66), oo(67), oo(75)}},
        {16,
         "Less charge offs",
         102,
         103,
         {1, 1, 1, 1, 1, 1, 1},
         {dd(29), oo(756), oo(757), oo(758), oo(759), oo(760), oo(761)}},
        {17,
         "Ending balance",
         110,
         111,
         {1, 1, 1, 1, 1, 1, 1},
         {dd(14), oo(762), oo(763), oo(764), oo(765), oo(766), oo(767)}},
        {19,
         "Non-accruing loans\xE2\x80\x94memo",
         118,
         119,
         {0, 1, 1, 1, 1, 1, 1},
         {0, oo(774), oo(775), oo(776), oo(777), oo(778), oo(779)}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_TRUE(TextAt(dev, r + row.row, 0.9, row.label));
        if (row.labelCell) {
            EXPECT_EQ(pw.exports.gexporthead(2, row.labelCell), row.label);
        }
        int cell = row.firstCell;
        size_t shown = 0;
        for (int c = 0; c < 7; ++c) {
            if (!row.has[c]) continue;
            ++shown;
            EXPECT_TRUE(TextEndingAt(dev, r + row.row, rights[c], AmountText(row.values[c]))) << columns[c];
            // The consumer column of the first ending balance row is exported under "CONSUMER",
            // not "Consumer".
            const std::string label = row.labelCell == 64 && c == 5 ? "CONSUMER" : columns[c];
            EXPECT_EQ(pw.exports.gexporthead(2, cell), label) << cell;
            EXPECT_EQ(pw.exports.gexportcell(2, cell, kBank), AmountExport(row.values[c])) << cell;
            ++cell;
        }
        // One text for the label plus one per shown amount; anything printed in an unflagged
        // column would raise the count.
        EXPECT_EQ(TextsOnRow(dev, r + row.row).size(), shown + 1);
    }
    // The real estate loans sold, in the row label's own cell.
    EXPECT_TRUE(TextAt(dev, r + 5, 0.9, "Less loans sold"));
    EXPECT_TRUE(TextEndingAt(dev, r + 5, 5.7, "3.250"));
    // The loans sold row prints only the label and the real estate amount at 5.7; cell 55 holds
    // both its heading and its value.
    EXPECT_EQ(TextsOnRow(dev, r + 5).size(), 2u);
    EXPECT_EQ(pw.exports.gexporthead(2, 55), "Less loans sold");
    EXPECT_EQ(pw.exports.gexportcell(2, 55, kBank), "3.250");

    EXPECT_TRUE(TextAt(dev, r + 10, 0.9, "Principal payments"));
    EXPECT_EQ(pw.exports.gexporthead(2, 78), "Principal payments");
    EXPECT_TRUE(TextAt(dev, r + 12, 3.0, "(** Assuming competitive rates maintained)"));
    EXPECT_TRUE(TextAt(dev, r + 13, 0.9, "Provision for loan losses:"));
    // The underline is as wide as the 26 characters of "Provision for loan losses:".
    EXPECT_TRUE(HasLine(dev, r + 14, 0.9, 0.9 + 26 * kCharCols));
    EXPECT_EQ(pw.exports.gexporthead(2, 85), "Provision for loan losses:");
    // Cell 124 ends with the non-accruing credit card loans, not footnote 7's heading.
    EXPECT_EQ(pw.exports.gexporthead(2, 124), "Credit Cards");
    EXPECT_EQ(pw.exports.gexportcell(2, 124, kBank), AmountExport(oo(779)));
    EXPECT_EQ(pw.exports.gexporthead(2, 30), "6. Loan account activity");
    // The page's row pointer ends 19 rows below the footnote's heading row.
    EXPECT_EQ(pw.grow, Single(r + 19));
}

// Page 11 echoes the sale as entered; page 2 keeps printing what the simulation sold.
TEST_F(BankPage2Test, LoansSoldAreWhatTheRunLeftForEveryCopy) {
    // Page 11 is printed for bank 1 and then for this bank, with page 2 printed after each; the
    // loans sold cell must not change between the two page-2 prints.
    const Single sold = parts.model.d(kBank, SellOldLoans);
    // The entered amount differs from what the run sold, so an echo that wrote it back would show.
    parts.model.dd(1, SellOldLoansEntered) = sold + 7;
    parts.model.dd(kBank, SellOldLoansEntered) = sold + 5;
    PrintBankPage11(parts.model, pw, 1);
    Print();
    const std::string first = pw.exports.gexportcell(2, 55, kBank);
    PrintBankPage11(parts.model, pw, kBank);
    Print();
    EXPECT_EQ(pw.exports.gexportcell(2, 55, kBank), first);
    // The cell holds the amount the run sold, not either entered amount.
    EXPECT_EQ(first, AmountExport(sold));
}

}  // namespace
}  // namespace tlx
