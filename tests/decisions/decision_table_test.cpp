// The decision table as built for economy 1: rows, limits, remarks and the rebuild rules.
#include "decisions/decision_table.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "decisions/rate_limits.h"
#include "support/decision_parts.h"

namespace tlx {
namespace {

// Gtest makes a new fixture for each test, so SetUp rebuilds the first-quarter parts every time
// and no table state carries over from one test to the next.
class DecisionTableTest : public ::testing::Test {
  protected:
    void SetUp() override { parts = test::FirstQuarterParts(); }
    // Holds the model, decisions and edit limits that BuildDecisionTable and the rate functions
    // read and write; the tests change gdecyear, gdecquarter and ValueText on it directly.
    std::unique_ptr<test::DecisionParts> parts;
    // Display boxes filled by BuildDecisionTable; the labels and remarks read back through DecLab
    // and DecRem must match the row fields.
    DecisionBoxes boxes;
};

// One expected table row. A minimum or maximum of -1 skips that limit check, and a null remark
// skips both remark checks.
struct RowCase {
    int row;
    const char* label;
    const char* kind;
    int decision;
    // Compared only after conversion to Single, so 100 and 1 are checked at the precision the row
    // keeps.
    double scale;
    const char* format;
    double minimum;
    double maximum;
    const char* remark;
    // Expected text of the row's box; a non-empty box also means the row's Value must be 999, and
    // an empty one means 0.
    const char* box;
};

TEST_F(DecisionTableTest, RowsAsBuiltForEconomyOneInQuarterOneOne) {
    BuildDecisionTable(parts->model, parts->decisions, parts->edit, boxes);
    const RowCase cases[] = {
        {1, "Commercial Loan Interest Rates", "", 0, 1, "", 0, 0, "", ""},
        {2, "    Prime Loans Interest Rate", "r", 6, 100, "#0.00", 8.0, 9.7, "Range 8.00<->9.70", ""},
        {7, "    Interest Rate", "r", 9, 100, "#0.00", -1, -1, nullptr, ""},
        {8, "    Sell Old Loans", "q", 80, 1, "###,###,##0", 0, 999, "Range 0<->999", ""},
        {9, "    Sell Current Loans", "r", 94, 1, "###,###,##0", 0, 80, "0<->80 percent", ""},
        {11, "    General Credit Policy", "p", 120, 1, "0", 0, 4, "", ""},
        {14, "    Credit Card Fee", "i", 12, 100, "#0.00", 0, 99.99, "", ""},
        {16, "        Charge per Item", "i", 13, 1, "0.0", 0, 9.9, "In cents, For example 4.5", ""},
        {17, "        Credit each $100 average balance", "i", 14, 1, "0", 0, 99, "In whole cents", ""},
        {20, "        Credit each $100 minimum balance", "i", 16, 1, "0", 0, 0, "In whole cents, 0 to 99",
         ""},
        {22, "    90 Day CD's", "q", 49, 1, "###,###,##0", 0, 0, "0 to 99,999", ""},
        {26, "    Money Market Savings Rate", "r", 4, 100, "#0.00", 5.55, 0, "Minimum 5.55, at most 99.99",
         ""},
        {27, "    Business Development Budget", "q", 17, 1, "##0.000", 0, 9.999, "0 to 9.999", ""},
        {32, "    Percent Effort New Business", "r", 18, 100, "#0", 0, 99, "0 to 99", ""},
        {33, "Allocation of Officer Effort", "", 0, 1, "", 0, 0, "Total of 100", ""},
        {34, "    Trust", "p", 113, 100, "#", 0, 99, "", ""},
        {36, "    Commercial Deposits", "p", 99, 100, "#", 0, 99, "", ""},
        {48, "    Credit Card Outstanding", "p", 111, 100, "#", 0, 99, "", ""},
        {52, "    Bought", "i", 96, 1, "###,###,##0", 0, 9999, " Either Bought or Sold must be zero", ""},
        {53, "    Sold", "i", 97, 1, "###,###,##0", 0, 9999, " -1 for Automatic Futures Calculation", ""},
        {55, "    Per Share Dividend", "p", 90, 1, "0.00", 0, 9.99, "", ""},
        {68, "        3 Year, Series 'A'", "q", 85, 1, "###,###,##0", 0, 999, "0 to 999", ""},
        {69, "        10 Year, Series 'B'", "q", 84, 1, "###,###,##0", 0, 999, "0 to 999", ""},
        {72, "        Maximum FRB Borrowing", "q", 42, 1, "###,###,##0", 0, 0, "0 to 99,999", "999"},
        {78, "        Maximum New Medium Loans", "q", 40, 1, "###,###,##0", 0, 0, "0 to 99,999", "999"},
        {80, "  Sale 1", "", 0, 1, "", 0, 0, "", ""},
        {81, "    Maturity Year and Quarter", "d", 52, 1, "0.0", 2.1, 6, "2.1 to 5.4, 0 for no sale", ""},
        {110, "    Amount", "q", 74, 1, "###,##0.000", 0, 99999, "", ""},
        {111, "    Type", "s", 75, 1, "0", 0, 9, "1,5,8 or 9", ""},
        {112, " End of decisions", "", 0, 1, "", 0, 0, "", ""},
    };
    for (const RowCase& c : cases) {
        const DecisionRow& r = parts->decisions.gdecrows(c.row);
        // Tags any failure with its row number, since all cases share one set of expectations.
        SCOPED_TRACE(c.row);
        EXPECT_EQ(r.Label, c.label);
        EXPECT_EQ(boxes.DecLab(c.row), c.label);
        EXPECT_EQ(r.Kind, c.kind);
        EXPECT_EQ(r.DecisionNumber, c.decision);
        // Both sides go through Single, so a literal such as 9.7, which Single cannot hold
        // exactly, is compared at the row's own precision.
        EXPECT_EQ(double(r.Scale), double(Single(c.scale)));
        EXPECT_EQ(r.Format, c.format);
        // Row 7 is one of the rate rows whose limits the rebuild test lets change, so its case
        // leaves both limits unchecked with -1.
        if (c.minimum != -1) {
            EXPECT_EQ(double(r.Minimum), double(Single(c.minimum)));
        }
        if (c.maximum != -1) {
            EXPECT_EQ(double(r.Maximum), double(Single(c.maximum)));
        }
        // A null remark here belongs to row 7, whose remark can differ from one quarter to the
        // next.
        if (c.remark) {
            EXPECT_EQ(r.Remark, c.remark);
            EXPECT_EQ(boxes.DecRem(c.row), c.remark);
        }
        EXPECT_EQ(boxes.DecBox(c.row), c.box);
        // Only rows 72 and 78 carry the box text 999 and the value 999; every other listed row
        // builds with Value 0, and ValueText is empty for all of them.
        EXPECT_EQ(double(r.Value), c.box[0] ? 999.0 : 0.0);
        EXPECT_EQ(r.ValueText, "");
    }
}

TEST_F(DecisionTableTest, CountersKindsAndRecordedRows) {
    BuildDecisionTable(parts->model, parts->decisions, parts->edit, boxes);
    // gdecrow ends one past the last built row: 112 rows are built, so it reads 113.
    EXPECT_EQ(parts->decisions.gdecrow, 113);
    EXPECT_EQ(parts->decisions.gdecrowcount, 112);
    // The recorded rows must match the table: prime at 2, then high, medium and consumer at 3 to
    // 5, and real estate at 7 after row 6.
    EXPECT_EQ(parts->decisions.gprimeraterow, 2);
    EXPECT_EQ(parts->decisions.ghighraterow, 3);
    EXPECT_EQ(parts->decisions.gmediumraterow, 4);
    EXPECT_EQ(parts->decisions.gconsumerraterow, 5);
    EXPECT_EQ(parts->decisions.grealestateraterow, 7);
    // Futures bought and sold are recorded at rows 52 and 53, the rows whose remarks say one of
    // them must be zero.
    EXPECT_EQ(parts->decisions.gfuturesboughtrow, 52);
    EXPECT_EQ(parts->decisions.gfuturessoldrow, 53);

    std::map<std::string, int> kinds;
    std::map<int, int> decisions;
    for (int r = 1; r <= 112; ++r) {
        ++kinds[parts->decisions.gdecrows(r).Kind];
        // Headings carry decision number 0 and are left out, so only real decisions are counted.
        if (parts->decisions.gdecrows(r).DecisionNumber > 0)
            ++decisions[parts->decisions.gdecrows(r).DecisionNumber];
    }
    // The counts sum to 112, one per built row; the 81 rows with a non-empty kind match the 81
    // distinct decisions checked below.
    const std::map<std::string, int> expected = {{"r", 8}, {"q", 27}, {"i", 7}, {"p", 18}, {"b", 2},
                                                 {"s", 9}, {"f", 2},  {"d", 8}, {"", 31}};
    EXPECT_EQ(kinds, expected);
    EXPECT_EQ(decisions.size(), 81u);  // 81 distinct decisions, one row each
    // Each decision number appears on exactly one row, so no decision is shown twice.
    for (const auto& [k, n] : decisions) EXPECT_EQ(n, 1) << k;
}

TEST_F(DecisionTableTest, RebuildForAnotherQuarterChangesOnlyTheRateRows) {
    BuildDecisionTable(parts->model, parts->decisions, parts->edit, boxes);
    // Copies all 255 rows by value, so later builds cannot alter this snapshot.
    Array1<DecisionRow, 1, 255> first = parts->decisions.gdecrows;
    // A second build for the same quarter must reproduce remarks and minimums exactly, so building
    // again neither accumulates nor shifts rows.
    BuildDecisionTable(parts->model, parts->decisions, parts->edit, boxes);
    for (int r = 1; r <= 255; ++r) {
        EXPECT_EQ(parts->decisions.gdecrows(r).Remark, first(r).Remark);
        EXPECT_EQ(double(parts->decisions.gdecrows(r).Minimum), double(first(r).Minimum));
    }

    // Moving to year 3, quarter 2 changes the shown quarter and therefore the market rates the
    // limits are read from.
    parts->decisions.gdecyear = 3;
    parts->decisions.gdecquarter = 2;
    BuildDecisionTable(parts->model, parts->decisions, parts->edit, boxes);
    for (int r = 1; r <= 112; ++r) {
        const DecisionRow& a = first(r);
        const DecisionRow& b = parts->decisions.gdecrows(r);
        // Rows 2, 3, 4, 5 and 7 are the recorded rate rows and 26 is the money market rate; only
        // their remarks and limits may change, while the checks below keep labels, kinds, formats
        // and numbers fixed on every row.
        const bool rateRow = r == 2 || r == 3 || r == 4 || r == 5 || r == 7 || r == 26;
        EXPECT_EQ(a.Label, b.Label);
        EXPECT_EQ(a.Kind, b.Kind);
        EXPECT_EQ(a.Format, b.Format);
        EXPECT_EQ(a.DecisionNumber, b.DecisionNumber);
        if (!rateRow) {
            EXPECT_EQ(a.Remark, b.Remark) << r;
            EXPECT_EQ(double(a.Minimum), double(b.Minimum)) << r;
            EXPECT_EQ(double(a.Maximum), double(b.Maximum)) << r;
        }
    }
    // Confirms the quarter change took effect; without it the loop above could pass with nothing
    // changed.
    EXPECT_NE(parts->decisions.gdecrows(2).Remark, first(2).Remark);
}

TEST_F(DecisionTableTest, ClearingKeepsDecisionNumbersAndUnbuiltRowsStayZero) {
    BuildDecisionTable(parts->model, parts->decisions, parts->edit, boxes);
    BuildDecisionTable(parts->model, parts->decisions, parts->edit, boxes);
    // Rows 113 to 255 are never built and keep decision number 0, even after two builds.
    for (int r = 113; r <= 255; ++r) EXPECT_EQ(parts->decisions.gdecrows(r).DecisionNumber, 0);
    // Entered text is set first so the clear is seen to wipe it.
    parts->decisions.gdecrows(2).ValueText = "8.50";
    ClearDecisionRows(parts->decisions);
    for (int r = 1; r <= 255; ++r) {
        const DecisionRow& row = parts->decisions.gdecrows(r);
        EXPECT_EQ(double(row.Scale), 1.0);
        EXPECT_TRUE(row.Label.empty() && row.Kind.empty() && row.ValueText.empty() && row.Format.empty() &&
                    row.Remark.empty());
        EXPECT_EQ(double(row.Value) + double(row.Minimum) + double(row.Maximum), 0.0);
    }
    // Clearing resets text, values, limits and scale, but row 2 keeps its decision number 6.
    EXPECT_EQ(parts->decisions.gdecrows(2).DecisionNumber, 6);
}

// Limits are the market rate in percent with the row's margin, computed in double and kept single.
TEST_F(DecisionTableTest, RateLimitsFollowTheMarketRates) {
    // The limits are read from the economy table; the model's indicators E are left alone.
    parts->model.E(5, 1) = 0.5;
    // A snapshot of E taken after one entry is set, used to show that ComputeRateLimits never
    // writes the indicators.
    const auto before = parts->model.E;
    ComputeRateLimits(parts->model, parts->decisions, parts->edit);
    for (int k = 0; k <= 68; ++k)
        for (int c = 0; c <= 2; ++c) EXPECT_EQ(parts->model.E(k, c).f(), before(k, c).f()) << k << " " << c;
    // Entry k of the shown quarter's 64-entry block of gecontable, multiplied by 100 for percent.
    const int block = ShownQuarterBlock(parts->decisions);
    auto market = [&](int k) { return double(parts->model.gecontable(64 * block + k)) * 100; };
    const double prime = market(5);
    // Prime margins are -1.5 and +0.2, worked in double and stored as Single, so the expected
    // values also pass through Single.
    EXPECT_EQ(double(parts->edit.gprimeratemin), double(Single(prime - 1.5)));
    EXPECT_EQ(double(parts->edit.gprimeratemax), double(Single(prime + 0.2)));
    EXPECT_EQ(double(parts->edit.grealestateratemax), double(Single(market(9) + 3)));
    EXPECT_EQ(double(parts->edit.gconsumerratemin), double(Single(market(10) - 2.5)));
    EXPECT_EQ(double(parts->edit.gmoneymarketmin), double(Single(market(22) - 1.5)));

    // A market prime rate of 6.25 percent reads Range 4.75<->6.45; a low one keeps its sign.
    BuildDecisionTable(parts->model, parts->decisions, parts->edit, boxes);
    // Worked example: 6.25 - 1.5 = 4.75 and 6.25 + 0.2 = 6.45.
    parts->edit.gprimeratemin = 0.0625 * 100 - 1.5;
    parts->edit.gprimeratemax = 0.0625 * 100 + 0.2;
    // True means the row was treated as a rate row and its remark was rewritten from the edit
    // limits.
    ASSERT_TRUE(ApplyRateRowRule(parts->decisions, parts->edit, 2));
    EXPECT_EQ(parts->decisions.gdecrows(2).Remark, "Range 4.75<->6.45");
    // A 1 percent high rate gives 1 - 1.5 = -0.5 and 1 + 0.3 = 1.3, and the remark keeps the minus
    // sign.
    parts->edit.ghighratemin = 0.01 * 100 - 1.5;
    parts->edit.ghighratemax = 0.01 * 100 + 0.3;
    ASSERT_TRUE(ApplyRateRowRule(parts->decisions, parts->edit, 3));
    EXPECT_EQ(parts->decisions.gdecrows(3).Remark, "Range -0.50<->1.30");
    // Row 26 returns false and keeps the remark it had from the build.
    EXPECT_FALSE(ApplyRateRowRule(parts->decisions, parts->edit, 26));
    EXPECT_EQ(parts->decisions.gdecrows(26).Remark, "Minimum 5.55, at most 99.99");
}

// A quarter of year 0 takes its limits from blocks 2 and 3.
TEST_F(DecisionTableTest, QuarterOfYearZeroUsesBlockTwo) {
    parts->decisions.gdecyear = 0;
    parts->decisions.gdecquarter = 4;
    // Year 0, quarter 4 maps to block 2, the same block as year 1, quarter 2 below.
    EXPECT_EQ(ShownQuarterBlock(parts->decisions), 2);
    ComputeRateLimits(parts->model, parts->decisions, parts->edit);
    const Single fromYearZero = parts->edit.gprimeratemin;
    parts->decisions.gdecyear = 1;
    parts->decisions.gdecquarter = 2;
    EXPECT_EQ(ShownQuarterBlock(parts->decisions), 2);
    ComputeRateLimits(parts->model, parts->decisions, parts->edit);
    EXPECT_EQ(double(parts->edit.gprimeratemin), double(fromYearZero));
    // Both quarters give block 2's prime rate times 100, minus 1.5.
    EXPECT_EQ(double(fromYearZero), double(Single(double(parts->model.gecontable(64 * 2 + 5)) * 100 - 1.5)));
}

}  // namespace
}  // namespace tlx
