// The decision echo: the table's rows and column break, page 11's two columns with headings,
// indented item lines and values (entered copies for the decisions the model rewrites), its
// export cells, silent passes, and a real run in which the model changed decision 80.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "bank_page_rig.h"
#include "decisions/decision_numbers.h"
#include "reports/bank/decision_echo.h"
#include "reports/bank/page11.h"
#include "reports/run_page_parts.h"
#include "state/items.h"
#include "support/page_parts.h"
#include "support/run_checks.h"

namespace tlx {
namespace {

using test::BankPageRig;
using test::MakePageParts;
using test::PageParts;

TEST(EchoTableTest, RowsColumnBreakAndClearedRows) {
    auto t = std::make_unique<EchoTable>();
    BuildEchoTable(*t);
    EXPECT_EQ(t->columnBreak, 53);
    EXPECT_EQ(t->lastRow, 111);
    struct Row {
        int r;
        const char* label;
        const char* kind;
        int k;
        double scale;
        const char* format;
    } rows[] = {
        {1, "Commercial Loan Interest Rates", "", 0, 1, ""},
        {2, "    Prime Loans Interest Rate", "r", 6, 100, "#0.00"},
        {5, "    Consumer Loan Interest Rate", "r", 10, 100, "#0.00"},
        {8, "    Sell Old Loans", "q", 80, 1, "###,###,##0"},
        {9, "    Sell Current Loans", "r", 94, 1, "###,###,##0"},
        {11, "    General Credit Policy", "p", 120, 1, " 0"},
        {14, "    Credit Card Fee", "i", 12, 100, "#0.00"},
        {15, "    Commercial Checking", "", 0, 1, ""},
        {17, "        Credit each $100 average balance", "i", 14, 1, "0.0"},
        {20, "        Credit each $100 minimum balance", "i", 16, 1, "0.0"},
        {24, "    One Year CD's", "q", 51, 1, "###,###,##0"},
        {26, "    Money Market Savings Rate", "i", 4, 100, ""},
        {27, "    Business Development Budget", "q", 17, 1, "##0.000"},
        {28, "    Branches", "", 0, 1, ""},
        {30, "        Open", "b", 93, 1, "0"},
        {32, "    Percent Effort New Business", "r", 18, 100, "#0"},
        {34, "    Trust", "p", 113, 100, "#"},
        {35, "    Financial Services", "p", 112, 100, "#"},
        {36, "    Commercial Deposits", "p", 99, 100, "#"},
        {48, "    Credit Card Outstanding", "p", 111, 100, "#"},
        {50, "    Bought", "q", 95, 1, "###,###,##0"},
        {53, "    Sold", "q", 97, 1, "###,###,##0"},
        {54, "Capital Structure", "", 0, 1, ""},
        {55, "    Per Share Dividend", "p", 90, 1, "0.00"},
        {57, "        Flag", "f", 86, 1, "0"},
        {61, "        Amount", "q", 89, 1, "###,###,##0"},
        {64, "        90 Day", "q", 81, 1, "###,###,##0"},
        {68, "        3 Year, Series 'A'", "q", 85, 1, "###,###,##0"},
        {69, "        10 Year, Series 'B'", "q", 84, 1, "###,###,##0"},
        {74, "        Maximum New Public TD's", "q", 45, 1, "###,###,##0"},
        {78, "        Maximum New Medium Loans", "q", 40, 1, "###,###,##0"},
        {80, "  Sale 1", "", 0, 1, ""},
        {81, "    Maturity Year and Quarter", "d", 52, 1, "0.0"},
        {99, "    Type", "s", 66, 1, "0"},
        {108, "  Sale 8", "", 0, 1, ""},
        {110, "    Amount", "q", 74, 1, "###,###,##0"},
        {111, "    Type", "s", 75, 1, "0"},
    };
    for (const Row& x : rows) {
        const DecisionRow& r = t->rows(x.r);
        EXPECT_EQ(r.Label, x.label) << x.r;
        EXPECT_EQ(r.Kind, x.kind) << x.r;
        EXPECT_EQ(r.DecisionNumber, x.k) << x.r;
        EXPECT_EQ(double(r.Scale), x.scale) << x.r;
        EXPECT_EQ(r.Format, x.format) << x.r;
    }
    // Headings: nine on the left, four on the right; none carries a kind letter.
    int left = 0, right = 0;
    for (int r = 1; r <= 111; ++r) {
        const DecisionRow& row = t->rows(r);
        ASSERT_FALSE(row.Label.empty()) << r;
        if (row.Label[0] != ' ') {
            (r <= 53 ? left : right)++;
            EXPECT_TRUE(row.Kind.empty()) << r;
        }
        if (row.Kind.empty()) {
            EXPECT_EQ(row.DecisionNumber, 0) << r;
        }
    }
    EXPECT_EQ(left, 9);
    EXPECT_EQ(right, 4);
    for (int r = 112; r <= 255; ++r) {
        const DecisionRow& row = t->rows(r);
        EXPECT_TRUE(row.Label.empty() && row.Kind.empty() && row.Format.empty()) << r;
        EXPECT_EQ(row.DecisionNumber, 0);
        EXPECT_EQ(double(row.Scale), 1.0);
        EXPECT_EQ(double(row.Value), 0.0);
    }
}

class Page11Test : public ::testing::Test {
  protected:
    void SetUp() override {
        parts.model.gnumberofbanks = 3;
        parts.model.gbankname(2) = "Harbor Trust";
        const int b = 2;
        parts.model.d(b, PrimeLoanRate) = 0.0825;
        parts.model.d(b, SellOldLoans) = 30;  // what the model made of it
        parts.model.dd(b, SellOldLoansEntered) = 12;
        parts.model.d(b, SellCurrentLoans) = 25;
        parts.model.d(b, GeneralCreditPolicy) = 2;
        parts.model.d(b, CommercialCreditPer100) = 3;
        parts.model.d(b, NewCDs90Day) = 1234;
        parts.model.d(b, MoneyMarketRate) = 0.0525;
        // Entered officer effort; d holds the model's rescaled shares.
        for (int k = OfficerEffortCommercialDeposits; k <= OfficerEffortTrust; ++k) parts.model.d(b, k) = 0.3;
        parts.model.dd(b, OfficerEffortAsEntered + (OfficerEffortPrime - OfficerEffortCommercialDeposits)) =
            0.25;
        parts.model.dd(b, OfficerEffortAsEntered + (OfficerEffortTrust - OfficerEffortCommercialDeposits)) =
            0.1;
        parts.model.d(b, FuturesSold) = -1;
        parts.model.d(b, MaxFrbBorrowing) = 999;
        parts.model.d(b, SecuritiesSale) = 2.3f;
        parts.model.d(b, SecuritiesSale + 1) = 12.6;
        // Another bank's decisions are not this page's business.
        parts.model.d(1, PrimeLoanRate) = 0.5;
    }
    std::unique_ptr<PageParts> state_ = MakePageParts();
    PageParts& parts = *state_;
    BankPageRig rig{parts, "bank_page11"};
};

TEST_F(Page11Test, EchoValuesTakeTheEnteredCopies) {
    EXPECT_EQ(double(EchoValue(parts.model, 2, SellOldLoans)), 12.0);
    EXPECT_EQ(double(EchoValue(parts.model, 2, OfficerEffortPrime)), 0.25);
    EXPECT_EQ(double(EchoValue(parts.model, 2, OfficerEffortTrust)), Single(0.1));
    EXPECT_EQ(double(EchoValue(parts.model, 2, OfficerEffortHigh)), 0.0);
    EXPECT_EQ(double(EchoValue(parts.model, 2, SellCurrentLoans)), 25.0);
    EXPECT_EQ(double(EchoValue(parts.model, 2, PrimeLoanRate)), Single(0.0825));
}

TEST_F(Page11Test, TwoColumnsOfLabelsAndValues) {
    PrintBankPage11(parts.model, rig.pw, 2);
    EXPECT_EQ(rig.pw.gpagebank, 2);
    EXPECT_EQ(rig.pw.exports.gexporthead(11, 5), "Decision Data for Harbor Trust");
    EXPECT_EQ(rig.pw.exports.gexporthead(11, 4), "Bank no. 2 \xE2\x80\x94 Period 2.3, Page 11");

    // Labels: headings bold 1.5 rows below the row before, item lines 1 row below, all from the
    // column's first stop with their blanks.
    struct Label {
        const char* text;
        double row;
        int stop;
        bool bold;
    } labels[] = {
        {"Commercial Loan Interest Rates", 5.5, 6, true},
        {"    Prime Loans Interest Rate", 6.5, 6, false},
        {"Real Estate Loans", 11, 6, true},
        {"    Commercial Checking", 21, 6, false},
        {"    Sold", 61.5, 6, false},
        {"Capital Structure", 5.5, 51, true},
        {"        Flag", 8.5, 51, false},
        {"Securities Purchases", 14, 51, true},
        {"  Sale 1", 33, 51, false},
        {"    Type", 64, 51, false},
    };
    for (const Label& l : labels) {
        const auto* t = rig.Find(l.text, l.row);
        ASSERT_NE(t, nullptr) << l.text << " at row " << l.row;
        EXPECT_NEAR(t->col, BankPageRig::Tab(l.stop), 1e-4) << l.text;
        EXPECT_EQ(t->font.bold, l.bold) << l.text;
    }
    double last = 0;
    for (const auto& t : rig.dev.current.texts) last = std::max(last, t.row);
    EXPECT_DOUBLE_EQ(last, 64);
    EXPECT_EQ(rig.dev.current.sheets, 1);

    // Values end at stop 45 on the left, 89 on the right.
    struct Value {
        int r;
        double row;
        const char* printed;
        const char* exported;
    } values[] = {
        {2, 6.5, "8.25", "8.25"},     {3, 7.5, "0.00", "0.00"},
        {8, 13, "12", "12."},  // as entered, not the model's 30
        {9, 14, "25", "25."},         {11, 16.5, "2", "2."},
        {16, 22, "0.0", "0.0"},       {17, 23, "3.0", "3.0"},
        {22, 28.5, "1,234", "1234."}, {26, 33, "5.25", "5.25"},
        {27, 34, "0.000", "0.000"},   {34, 41.5, "10", "10."},
        {35, 42.5, "", "0."},  // a share left at 0 prints nothing
        {43, 50.5, "25", "25."},      {53, 61.5, "-1", "-1."},
        {55, 6.5, "0.00", "0.00"},    {72, 24.5, "999", "999."},
        {81, 34, "2.3", "2.3"},       {82, 35, "13", "13."},
        {83, 36, "0", "0."},
    };
    for (const Value& v : values) {
        const int stop = v.r <= 53 ? 45 : 89;
        bool placed = false;
        for (const auto& t : rig.dev.current.texts)
            if (t.text == v.printed && std::fabs(t.row - v.row) < 1e-4 &&
                std::fabs(rig.Right(t) - BankPageRig::Tab(stop)) < 1e-4)
                placed = true;
        EXPECT_TRUE(placed) << "row " << v.r << " \"" << v.printed << "\"";
        EXPECT_EQ(rig.pw.exports.gexportcell(11, v.r + 6, 1), v.exported) << "row " << v.r;
    }
}

TEST_F(Page11Test, ExportCellsAndNoStateWritten) {
    const auto d = test::CaptureBankVectors(parts.model);
    PrintBankPage11(parts.model, rig.pw, 2);
    EXPECT_TRUE(test::ImagesIdentical(d, test::CaptureBankVectors(parts.model)));
    auto t = std::make_unique<EchoTable>();
    BuildEchoTable(*t);
    for (int r = 1; r <= 111; ++r) {
        EXPECT_EQ(rig.pw.exports.gexporthead(11, r + 6), t->rows(r).Label) << r;
        // Headings and grouping lines store no value.
        EXPECT_EQ(rig.pw.exports.gexportcell(11, r + 6, 1).empty(), t->rows(r).Kind.empty()) << r;
    }
    for (int c = 1; c <= 25; ++c) {
        EXPECT_EQ(rig.pw.exports.gexporthead(11, 356 + c), "Reserved " + std::to_string(c));
        EXPECT_EQ(rig.pw.exports.gexportcell(11, 356 + c, 1), "");
    }
}

// The one row without a format prints the general number form, and its export copy keeps the
// decimals printed: a rate of 5.25 must not reach the bank's file as 5.
TEST_F(Page11Test, MoneyMarketRateInTheGeneralForm) {
    struct Case {
        float typed;  // as the decision form keeps it
        const char* printed;
        const char* exported;
    } cases[] = {
        {5.25f, "5.25", "5.25"},
        {5, "5", "5."},
        {3.75f, "3.75", "3.75"},
        {10, "10", "10."},
        {4.125f, "4.125", "4.125"},
        {0, "0", "0."},
        // As typed, not the single's seven-digit tail (7.940001, 7.449999).
        {7.94f, "7.94", "7.94"},
        {7.45f, "7.45", "7.45"},
        {12.3456f, "12.3456", "12.3456"},
    };
    for (const Case& c : cases) {
        rig.dev.current.texts.clear();
        // Stored as the decision form stores what is typed: the shown value over the scale.
        parts.model.d(2, MoneyMarketRate) = double(c.typed) / 100.0;
        PrintBankPage11(parts.model, rig.pw, 2);
        EXPECT_NE(rig.Find(c.printed, 33), nullptr) << c.typed;
        EXPECT_EQ(rig.pw.exports.gexportcell(11, 26 + 6, 1), c.exported) << c.typed;
    }
}

TEST_F(Page11Test, EmptyBankName) {
    parts.model.gbankname(2) = "";
    PrintBankPage11(parts.model, rig.pw, 2);
    EXPECT_EQ(rig.pw.exports.gexporthead(11, 5), "Decision Data for ");
}

// After a real run the page echoes decision 80 and the officer effort as the team entered them,
// while d keeps the model's values for the pages printed after it.
TEST(Page11RunTest, EchoesTheEnteredDecisions) {
    test::FixtureOptions opts;
    opts.banks = 2;
    opts.currentCycle = 8;
    test::FixtureGame game("bank_page11_run", opts);
    game.SetDecision(1, 8, SellOldLoans, 7);
    game.SetDecision(1, 8, SellCurrentLoans, 20);
    auto state = test::RunPageParts(game);
    ASSERT_TRUE(test::RunSucceeded(state->model));
    PageParts& parts = *state;
    // The model added the current loans sold to decision 80.
    ASSERT_NE(double(parts.model.d(1, SellOldLoans)), 7.0);
    BankPageRig rig(parts, "bank_page11_run_print");
    const auto before = test::CaptureBankVectors(parts.model);
    PrintBankPage11(parts.model, rig.pw, 1);
    EXPECT_TRUE(test::ImagesIdentical(before, test::CaptureBankVectors(parts.model)));
    EXPECT_EQ(rig.pw.exports.gexportcell(11, 8 + 6, 1), "7.");
    EXPECT_NE(rig.Find("7", 13), nullptr);
    for (int k = OfficerEffortCommercialDeposits; k <= OfficerEffortTrust; ++k) {
        const float entered = game.Decision(1, 8, k);
        EXPECT_EQ(double(EchoValue(parts.model, 1, k)), entered) << k;
    }
    // Prime officer effort (row 43), entered as 0.14.
    EXPECT_NE(rig.Find("14", 50.5), nullptr);
}

}  // namespace
}  // namespace tlx
