// Bank page 4, footnotes 21 and 22, on the state of a real run: the cohort tables with their
// export blocks and rules, the saleable real estate figures and the eight-quarter ladder table.
#include <gtest/gtest.h>

#include <cmath>

#include "reports/bank/page04.h"
#include "reports/bank_page_test_common.h"
#include "state/items.h"
#include "support/page_parts.h"

namespace tlx {
namespace {

using namespace test;

// Page 4 tests use bank 2.
constexpr int16_t kBank = 2;
const double kSpreadRight[3] = {2.4, 3.9, 5.4};
const double kAmountRight[3] = {3.0, 4.5, 6.0};
// Grade order matches the item offsets: amountItem + g and spreadItem + g for g = 0, 1, 2.
const char* const kGrades[3] = {"PRIME", "HIGH", "MEDIUM"};

// Same construction order as the page 3 fixture: dev before pw, owner before parts. oo reads an
// item of kBank from the model.
class BankPage4Test : public ::testing::Test {
  protected:
    void Print() { PrintBankPage4(parts.model, pw, kBank); }
    Single oo(int k) const { return parts.model.oo(kBank, k); }

    RecordingDevice dev;

    PageWriter pw{dev};
    std::unique_ptr<PageParts> owner = PrintableParts(pw, kBank);
    PageParts& parts = *owner;
};

// One quarter of origin of a cohort table.
struct CohortRow {
    // Page row of the quarter of origin.
    double row;
    bool from;            // "from" printed on the row
    int quarterItem;      // the label of the quarter of origin
    const char* pattern;  // its pattern
    int spreadItem;       // 0: "---%"
    // First of three consecutive items, one per grade.
    int amountItem;
    // Export cell of the quarter label. labels[] is indexed from it.
    int quarterCell;
    // Export cells of each grade's spread and amount. The spread cells are 0 where no spread is
    // exported.
    int spreadCells[3], amountCells[3];
    const char* labels[10];  // the export labels from the quarter's cell on (nullptr: not this row's)
};

const CohortRow kCohortRows[] = {
    {13,
     true,
     CohortLabel + 1,
     "0.#",
     CommercialCohort2Spread,
     CommercialCohort2Amount,
     9,
     {11, 14, 17},
     {12, 15, 18},
     {"from", nullptr, "Spread", "Amount", nullptr, "Spread", "Amount", nullptr, "Spread", "Amount"}},
    {14,
     false,
     CohortLabel,
     "0.0",
     CommercialCohort1Spread,
     ProjectedPaymentsCohort1,
     19,
     {21, 24, 27},
     {22, 25, 28},
     {"from", "PRIME", "Spread", "Amount", "HIGH", "Spread", "Amount", "MEDIUM", "Spread", "Amount"}},
    {15,
     false,
     QuarterLabel,
     "0.0",
     NewLoanSpread,
     ProjectedPaymentsNew,
     29,
     {31, 34, 37},
     {32, 35, 38},
     {"from", "PRIME", "Spread", "Amount", "HIGH", "Spread", "Amount", "MEDIUM", "Spread", "Amount"}},
    {21,
     true,
     CohortLabel + 2,
     "0.0",
     0,
     ActualPaymentsCohort3,
     44,
     {0, 0, 0},
     {47, 50, 53},
     {"from", "PRIME", "Spread", "Amount", "HIGH", "Spread", "Amount", "MEDIUM", "Spread", "Amount"}},
    {22,
     false,
     CohortLabel + 1,
     "0.0",
     CommercialCohort2Spread,
     ActualPaymentsCohort2,
     54,
     {56, 59, 62},
     {57, 60, 63},
     {"from", "PRIME", "Spread", "Amount", "HIGH", "Spread", "Amount", "MEDIUM", "Spread", "Amount"}},
    {23,
     false,
     CohortLabel,
     "0.0",
     CommercialCohort1Spread,
     ActualPaymentsCohort1,
     64,
     {66, 69, 72},
     {67, 70, 73},
     {"from", "PRIME", "Spread", "Amount", "HIGH", "Spread", "Amount", "MEDIUM", "Spread", "Amount"}},
    {29,
     true,
     CohortLabel + 1,
     "0.0",
     CommercialCohort2Spread,
     CommercialCohort2Amount,
     84,
     {86, 89, 92},
     {87, 90, 93},
     {"from", "PRIME", "Spread", "Amount", "HIGH", "Spread", "Amount", "MEDIUM", "Spread", "Amount"}},
    {30,
     false,
     CohortLabel,
     "0.0",
     CommercialCohort1Spread,
     CommercialCohort1Amount,
     94,
     {96, 99, 102},
     {97, 100, 103},
     {"from", "PRIME", "Spread", "Amount", "HIGH", "Spread", "Amount", "MEDIUM", "Spread", "Amount"}},
    // This quarter's new loans: the block skips cell 107.
    {31,
     false,
     QuarterLabel,
     "0.0",
     NewLoanSpread,
     NewLoans,
     104,
     {106, 110, 113},
     {108, 111, 114},
     {"from", "PRIME", "Spread", nullptr, "Amount", "HIGH", "Spread", "Amount", "MEDIUM", "Spread"}},
};

TEST_F(BankPage4Test, CohortTablesPrintAndExportEveryQuarterOfOrigin) {
    Print();
    for (const CohortRow& r : kCohortRows) {
        SCOPED_TRACE(r.row);
        const Single quarter = oo(r.quarterItem);
        // The quarter label is printed with its row's pattern, ending at 1.75, and exported with
        // one decimal.
        const std::string q = FormatReportNumber(quarter, r.pattern);
        EXPECT_TRUE(TextEndingAt(dev, r.row, 1.75, q));
        // Only the first row of each table shows "from", so both true and false are checked.
        EXPECT_EQ(TextAt(dev, r.row, 1.0, "from"), r.from);
        EXPECT_EQ(pw.exports.gexportcell(4, r.quarterCell, kBank), ExportText(quarter, 1));
        // A nullptr skips a cell whose label is checked elsewhere (row 13's grade heads) or that
        // has none (cell 107).
        for (int i = 0; i < 10; ++i)
            if (r.labels[i]) {
                EXPECT_EQ(pw.exports.gexporthead(4, r.quarterCell + i), r.labels[i]) << r.quarterCell + i;
            }
        for (int g = 0; g < 3; ++g) {
            SCOPED_TRACE(kGrades[g]);
            const Single amount = oo(r.amountItem + g);
            EXPECT_TRUE(TextEndingAt(dev, r.row, kAmountRight[g], FormatReportNumber(amount, "###0.000")));
            // Amounts print as "###0.000" and export with three decimals.
            EXPECT_EQ(pw.exports.gexportcell(4, r.amountCells[g], kBank), ExportText(amount, 3));
            if (r.spreadItem) {
                const Single spread = oo(r.spreadItem + g);
                EXPECT_TRUE(TextEndingAt(dev, r.row, kSpreadRight[g], FormatReportNumber(spread, "##0.00%")));
                // A spread prints as a percentage but exports as spread * 100, narrowed to Single,
                // with three decimals. So a spread of 0.0125 prints "1.25%" and exports 1.25.
                EXPECT_EQ(pw.exports.gexportcell(4, r.spreadCells[g], kBank),
                          ExportText(Single(spread * 100), 3));
            } else {
                // With no spread item the placeholder "---%" prints, and cells 46, 49 and 52 stay
                // empty (next check).
                EXPECT_TRUE(TextEndingAt(dev, r.row, kSpreadRight[g], "---%"));
            }
        }
    }
    // The oldest cohort of the payments received exports no spreads.
    for (int c : {46, 49, 52}) EXPECT_EQ(pw.exports.gexportcell(4, c, kBank), "");
    // The new-loan block skips cell 107 entirely: no value and no label.
    EXPECT_EQ(pw.exports.gexportcell(4, 107, kBank), "");
    EXPECT_EQ(pw.exports.gexporthead(4, 107), "");
    // The cells of the first projected row carry the printed heads as labels.
    const struct {
        int cell;
        const char* label;
    } heads[] = {{10, "PRIME"}, {13, "HIGH"}, {16, "MEDIUM"}, {11, "Spread"}, {12, "Amount"}, {18, "Amount"}};
    for (const auto& h : heads) EXPECT_EQ(pw.exports.gexporthead(4, h.cell), h.label);
}

TEST_F(BankPage4Test, HeadingsAndAmountRows) {
    Print();
    EXPECT_TRUE(TextAt(dev, 8, 0.5, "21. Commercial loan payments (projected and actual) and outstandings"));
    EXPECT_EQ(pw.exports.gexporthead(4, 7),
              "21. Commercial loan payments (projected and actual) and outstandings");
    // The projected heading takes its quarter from item 783 with pattern "#.#". The other two
    // headings use QuarterLabel with "0.0".
    const std::string next = FormatReportNumber(oo(783), "#.#");
    EXPECT_TRUE(TextAt(dev, 10, 0.75, "Projected to mature in " + next));
    const std::string now = FormatReportNumber(oo(QuarterLabel), "0.0");
    EXPECT_TRUE(TextAt(dev, 18, 0.75, "Actually matured in " + now));
    EXPECT_TRUE(TextAt(dev, 26, 0.75, "Currently outstanding in " + now));
    EXPECT_EQ(pw.exports.gexporthead(4, 43), "Actually matured in " + now);
    EXPECT_EQ(pw.exports.gexporthead(4, 83), "Currently outstanding in " + now);
    const double from[3] = {2.0, 3.5, 5.0};
    for (int g = 0; g < 3; ++g) {
        // Each grade head is centred over a span 1.0 wide, underlined from from[g] to its amount
        // column's end. For example, PRIME is centred at 2.5 and underlined 2.0–3.0.
        const double centre = from[g] + 0.5;
        EXPECT_TRUE(TextAt(dev, 11, centre - std::string(kGrades[g]).size() * kCharCols / 2, kGrades[g]));
        EXPECT_TRUE(HasLine(dev, 12, from[g], kAmountRight[g]));
        // The Spread and Amount column heads repeat on the head row of each of the three tables.
        for (double row : {12.0, 20.0, 28.0}) {
            EXPECT_TRUE(TextEndingAt(dev, row, kSpreadRight[g], "Spread"));
            EXPECT_TRUE(TextEndingAt(dev, row, kAmountRight[g], "Amount"));
        }
    }
    const struct {
        double row;
        const char* label;
        int labelCell, item;
        int cells[3];
        const char* stored[6];  // labels of the cells after the label cell (nullptr: not checked)
    } rows[] = {
        {16, "Total", 39, NextQuarterPayments, {40, 41, 42}, {"PRIME", "HIGH", "MEDIUM", nullptr}},
        {24,
         "Total",
         75,
         LoanPayments,
         {78, 80, 82},
         {"PRIME", nullptr, "Amount", "HIGH", "Amount", "MEDIUM"}},
        {32,
         "Less charge offs",
         115,
         ChargeOffs,
         {117, 119, 121},
         {"PRIME", "Amount", "HIGH", "Amount", "MEDIUM"}},
        {33,
         "Total",
         122,
         LoanEndBalance,
         {124, 126, 128},
         {"PRIME", "Amount", "HIGH", "Amount", "MEDIUM", "Amount"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        EXPECT_TRUE(TextAt(dev, r.row, 1.0, r.label));
        EXPECT_EQ(pw.exports.gexporthead(4, r.labelCell), r.label);
        for (int i = 0; i < 6; ++i)
            if (r.stored[i]) {
                EXPECT_EQ(pw.exports.gexporthead(4, r.labelCell + 1 + i), r.stored[i]) << i;
            }
        for (int g = 0; g < 3; ++g) {
            const Single v = oo(r.item + g);
            EXPECT_TRUE(TextEndingAt(dev, r.row, kAmountRight[g], FormatReportNumber(v, "###0.000")));
            EXPECT_EQ(pw.exports.gexportcell(4, r.cells[g], kBank), ExportText(v, 3));
        }
        // These rows hold exactly the label and three amounts: no spreads and no placeholders.
        EXPECT_EQ(TextsOnRow(dev, r.row).size(), 4u);
    }
    // Cell 82 carries both the medium total of row 24 and the label "Amount". Cell 81 is labelled
    // "MEDIUM", and cell 77 in that block has no label.
    EXPECT_EQ(pw.exports.gexporthead(4, 82), "Amount");
    EXPECT_EQ(pw.exports.gexporthead(4, 81), "MEDIUM");
    EXPECT_EQ(pw.exports.gexporthead(4, 77), "");
    for (int i = 1; i <= 25; ++i)
        EXPECT_EQ(pw.exports.gexporthead(4, 356 + i), "Reserved " + std::to_string(i));
}

// A total's rule spans the widest amount of its table's data rows (and charge-offs), not the
// total's own width; each table starts again.
TEST_F(BankPage4Test, RulesOverTheTotals) {
    const int b = kBank;
    // Sets an item's three grades, at first, first + 1 and first + 2, to one value.
    auto setGrades = [&](int first, Single v) {
        for (int g = 0; g < 3; ++g) parts.model.oo(b, first + g) = v;
    };
    for (int k :
         {CommercialCohort2Amount, ProjectedPaymentsCohort1, ProjectedPaymentsNew, ActualPaymentsCohort3,
          ActualPaymentsCohort2, ActualPaymentsCohort1, CommercialCohort1Amount, NewLoans})
        setGrades(k, 1);  // "1.000": 0.5 wide
    setGrades(ChargeOffs, 1);
    parts.model.oo(b, ProjectedPaymentsCohort1) = 12345.5;  // prime, projected table: starts at 2.1
    setGrades(NextQuarterPayments, 99999.5);                // the total itself is wider and does not count
    parts.model.oo(b, ActualPaymentsCohort3 + 1) = -12.5;   // high, received table: "-12.500" starts at 3.8
    setGrades(LoanPayments, 1);
    parts.model.oo(b, ChargeOffs + 2) = 1234.5;  // medium, outstanding table: the charge-offs count
    setGrades(LoanEndBalance, 1);
    Print();
    // Prime starts at 2.1, from the cohort's "12345.500". The total "99999.500" would also start
    // there. High and medium start at 4.0 and 5.5, the "1.000" width, not at 3.6 and 5.1 where the
    // total would put them.
    EXPECT_TRUE(HasLine(dev, 16, 2.1, 3.0));
    EXPECT_TRUE(HasLine(dev, 16, 4.0, 4.5));
    EXPECT_TRUE(HasLine(dev, 16, 5.5, 6.0));
    // The received table starts again: prime is back at 2.5 although the projected table had a
    // wider prime. High starts at 3.8 from "-12.500".
    EXPECT_TRUE(HasLine(dev, 24, 2.5, 3.0));
    EXPECT_TRUE(HasLine(dev, 24, 3.8, 4.5));
    EXPECT_TRUE(HasLine(dev, 24, 5.5, 6.0));
    EXPECT_TRUE(HasLine(dev, 33, 2.5, 3.0));
    EXPECT_TRUE(HasLine(dev, 33, 4.0, 4.5));
    // Medium starts at 5.2, from the charge-off "1234.500" on row 32 (8 characters ending at 6.0).
    EXPECT_TRUE(HasLine(dev, 33, 5.2, 6.0));
}

TEST_F(BankPage4Test, SaleableRealEstateLoans) {
    const int b = kBank;
    // Two 80-slot ladders at 386 + j (principal) and 467 + j (rate). Slots 1–60 get 1000, and
    // slots 61–80 get 0.1 * j, i.e. 6.1 to 8.0. Rates run 0.0201 to 0.028.
    for (int j = 1; j <= 80; ++j) {
        parts.model.oo(b, 386 + j) = j <= 60 ? 1000 : 0.1f * j;
        parts.model.oo(b, 467 + j) = 0.02f + 0.0001f * j;
    }
    parts.model.oo(b, RealEstateMarketToBook) = 0.9625;
    Print();
    Single book = 0, interest = 0;
    // Only slots 61–80 count as saleable. The book value is 0.1 * (61 + ... + 80) = 0.1 * 1410 =
    // 141. Interest sums rate times principal, each product narrowed to Single.
    for (int j = 61; j <= 80; ++j) {
        book += parts.model.oo(b, 386 + j);
        interest += Single(parts.model.oo(b, 467 + j) * parts.model.oo(b, 386 + j));
    }
    // 141 * 0.9625 is about 135.71.
    const Single market = book * parts.model.oo(b, RealEstateMarketToBook);
    EXPECT_NEAR(book, 141, 1e-3);
    EXPECT_TRUE(TextAt(dev, 35, 0.5, "22. Real estate & consumer loans: Selected data"));
    EXPECT_TRUE(TextEndingAt(dev, 36, 4.5, "Market Value"));
    EXPECT_TRUE(TextEndingAt(dev, 36, 5.5, "Book Value"));
    EXPECT_TRUE(TextAt(dev, 37, 1.0, "Total real estate portfolio"));
    EXPECT_TRUE(TextEndingAt(dev, 37, 4.5, AmountText(oo(RealEstatePortfolioMarket))));
    EXPECT_TRUE(TextEndingAt(dev, 37, 5.5, AmountText(oo(BranchGrowthOrRealEstateBook))));
    EXPECT_EQ(pw.exports.gexportcell(4, 132, b), AmountExport(oo(RealEstatePortfolioMarket)));
    EXPECT_EQ(pw.exports.gexportcell(4, 133, b), AmountExport(oo(BranchGrowthOrRealEstateBook)));
    EXPECT_TRUE(TextAt(dev, 38, 1.0, "Saleable real estate portfolio"));
    EXPECT_TRUE(TextEndingAt(dev, 38, 4.5, AmountText(market)));
    EXPECT_TRUE(TextEndingAt(dev, 38, 5.5, AmountText(book)));
    EXPECT_EQ(pw.exports.gexportcell(4, 135, b), AmountExport(market));
    EXPECT_EQ(pw.exports.gexportcell(4, 136, b), AmountExport(book));
    EXPECT_EQ(pw.exports.gexporthead(4, 135), "Market Value");
    EXPECT_EQ(pw.exports.gexporthead(4, 136), "Book Value");
    EXPECT_TRUE(TextAt(dev, 40, 1.0, "Market / Book for saleable real estate loans"));
    // The ratio prints as a percentage with two decimals and exports as its percentage figure.
    EXPECT_TRUE(TextEndingAt(dev, 40, 5.5, "96.25%"));
    EXPECT_EQ(pw.exports.gexportcell(4, 137, b), "96.25");
    EXPECT_TRUE(TextAt(dev, 41, 1.0, "Interest from saleable real estate loans"));
    EXPECT_TRUE(TextEndingAt(dev, 41, 5.5, AmountText(interest)));
    EXPECT_EQ(pw.exports.gexportcell(4, 138, b), AmountExport(interest));
    const struct {
        int cell;
        const char* label;
    } labels[] = {{130, "22. Real estate & consumer loans: Selected data"},
                  {131, "Total real estate portfolio"},
                  {132, "Market Value"},
                  {133, "Book Value"},
                  {134, "Saleable real estate portfolio"},
                  {137, "Market / Book for saleable real estate loans"},
                  {138, "Interest from saleable real estate loans"}};
    for (const auto& l : labels) EXPECT_EQ(pw.exports.gexporthead(4, l.cell), l.label);
}

TEST_F(BankPage4Test, EmptySaleableSlotsGiveZeroWhateverTheRatio) {
    // All saleable slots are empty, so book 0 and market 0 * 1.25 = 0. Both print ".000" without a
    // leading zero and export "0.000".
    for (int j = 61; j <= 80; ++j) parts.model.oo(kBank, 386 + j) = 0;
    parts.model.oo(kBank, RealEstateMarketToBook) = 1.25;
    Print();
    EXPECT_TRUE(TextEndingAt(dev, 38, 4.5, ".000"));
    EXPECT_TRUE(TextEndingAt(dev, 38, 5.5, ".000"));
    EXPECT_TRUE(TextEndingAt(dev, 41, 5.5, ".000"));
    EXPECT_EQ(pw.exports.gexportcell(4, 135, kBank), "0.000");
}

// The eight quarters ahead of the three ladders, each figure centred on its decimal point.
TEST_F(BankPage4Test, LadderTableOfTheNextEightQuarters) {
    const int b = kBank;
    // The consumer rate ladder sits at 179 + k and the consumer principal at 170 + k, so slot 3
    // fills row 50.
    parts.model.oo(b, 179 + 3) = 0.03;  // consumer slot 3: a quarterly 3%
    parts.model.oo(b, 170 + 3) = -4.25;
    Print();
    // Decimal-point centres of the seven columns, left to right, in the order of the columns array
    // below.
    const double centres[7] = {0.75, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5};
    auto pointAt = [&](double row, double centre, const std::string& text) {
        const auto p = text.find('.');
        // A figure is placed so that its '.' falls on the centre. It starts p characters left of
        // it, or at the centre when there is no point. For example, "12.55" has p = 2 and starts
        // at 1.5 - 2 * kCharCols.
        return TextAt(dev, row, centre - (p == std::string::npos ? 0 : p * kCharCols), text);
    };
    for (int k = 1; k <= 8; ++k) {
        SCOPED_TRACE(k);
        // Quarter k prints on row 47 + k (48..55) and exports ten cells from 139 + 10(k - 1). k =
        // 1 uses 139..148, k = 8 uses 209..218.
        const double row = 47 + k;
        const int c = 10 * (k - 1) + 139;
        // A quarterly rate is compounded to a year, ((1 + r)^4 - 1) * 100. For example, r = 0.03
        // gives 1.1255... - 1, shown as 12.55. The mortgage column does the same with the rates at
        // 467 + k.
        const Single consumer = (std::pow(1.0 + parts.model.oo(b, 179 + k), 4.0) - 1) * 100;
        const Single mortgage = (std::pow(1.0 + parts.model.oo(b, 467 + k), 4.0) - 1) * 100;
        const struct {
            Single value;
            const char* pattern;  // nullptr: an amount
            int cell;
            const char* label;
        } columns[7] = {
            {parts.model.gperiodlabel(k), "0.0", c + 1, "Matures at start of period"},
            {consumer, "0.00", c + 2, "Consumer loan rate"},
            {parts.model.oo(b, 170 + k), nullptr, c + 3, "Unpaid principal"},
            {mortgage, "0.00", c + 5, "Mortgage rate"},
            {parts.model.oo(b, 386 + k), nullptr, c + 6, "Unpaid principal"},
            {parts.model.dd(b, 30 + k), "0.00", c + 8, "Interest Rate"},
            {parts.model.dd(b, 20 + k), nullptr, c + 9, "Loan Amount"},
        };
        for (int i = 0; i < 7; ++i) {
            const auto& col = columns[i];
            const std::string text =
                col.pattern ? FormatReportNumber(col.value, col.pattern) : AmountText(col.value);
            EXPECT_TRUE(pointAt(row, centres[i], text)) << col.label;
            EXPECT_EQ(pw.exports.gexporthead(4, col.cell), col.label);
            EXPECT_EQ(pw.exports.gexportcell(4, col.cell, b),
                      col.pattern ? ExportText(col.value, PrintExportDecimals(col.pattern))
                                  : AmountExport(col.value));
        }
        // Each ladder's group label sits in the cell just before its own columns: c, c + 4 and c +
        // 7.
        EXPECT_EQ(pw.exports.gexporthead(4, c), "Consumer loan portfolio");
        EXPECT_EQ(pw.exports.gexporthead(4, c + 4), "Real estate loan portfolio");
        EXPECT_EQ(pw.exports.gexporthead(4, c + 7), "Syndicated loan portfolio");
    }
    // A quarterly 3% compounds to 12.55% a year.
    EXPECT_TRUE(pointAt(50, 1.5, "12.55"));
    EXPECT_TRUE(pointAt(50, 2.5, "(4.250)"));
    // grow ends on row 55, the eighth quarter.
    EXPECT_EQ(pw.grow, Single(55));

    // The group heads and their underlines on row 44 span the three ladders: consumer 1.1–2.9,
    // real estate 3.1–4.9, syndicated 5.1–6.9.
    EXPECT_TRUE(TextAt(dev, 43, 2.0 - 1.15, "Consumer loan portfolio"));
    for (auto u : {std::pair{1.1, 2.9}, std::pair{3.1, 4.9}, std::pair{5.1, 6.9}})
        EXPECT_TRUE(HasLine(dev, 44, u.first, u.second));
    EXPECT_TRUE(TextAt(dev, 45, 0.75 - 0.35, "Matures"));
    EXPECT_TRUE(TextAt(dev, 47, 0.75 - 0.45, "of period"));
    EXPECT_TRUE(TextAt(dev, 47, 1.5 - 0.2, "rate"));
    EXPECT_TRUE(TextAt(dev, 46, 2.5 - 0.3, "Unpaid"));
    EXPECT_TRUE(TextAt(dev, 47, 6.5 - 0.3, "Amount"));
    // Each of the seven columns gets its own underline on row 48.
    for (auto u : {std::pair{0.5, 1.0}, std::pair{1.1, 1.9}, std::pair{2.1, 2.9}, std::pair{3.1, 3.9},
                   std::pair{4.1, 4.9}, std::pair{5.1, 5.9}, std::pair{6.1, 6.9}})
        EXPECT_TRUE(HasLine(dev, 48, u.first, u.second)) << u.first;
}

}  // namespace
}  // namespace tlx
