// Bank page 5: the gap table's bands, totals, gap and risk charge, the securities data, the futures
// worksheet and gains block, their export cells, a silent pass, and the page after a real run.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "decisions/decision_numbers.h"
#include "platform/number_format.h"
#include "printing/print_primitives.h"
#include "printing/recording_device.h"
#include "reports/bank/page05.h"
#include "reports/bank_page_test_common.h"
#include "reports/run_page_parts.h"
#include "simulation/bond_formulas.h"
#include "state/items.h"
#include "state/numeric.h"
#include "support/page_parts.h"
#include "support/run_checks.h"
#include "support/test_paths.h"

namespace tlx {
namespace {

using test::PageParts;

// Page number passed to the base fixture and used by its Value and Label lookups.
constexpr int kPage = 5;

// Value, Label, Row, Restart, parts_, pw_ and dev_ come from HandFilledPageTest. Value and Label
// read page 5 export cells of kBank.
class Page5Test : public test::HandFilledPageTest {
  protected:
    Page5Test() : HandFilledPageTest(kPage, kBank) {}
    void SetUp() override {
        Restart();
        PageParts& parts = *parts_;
        parts.model.gbankname(kBank) = "First Test";
        parts.model.gcurcycle = 2.3f;
        parts.model.gyield(20, 2) = 0.02;
        parts.model.d(kBank, FuturesSold) = 250;
    }

    void Print() { PrintBankPage5(parts_->model, pw_, kBank); }
    // Returns the first text on the current page equal to text, or nullptr. The pointer refers
    // into dev_'s storage.
    const RecordingDevice::Text* Find(const std::string& text) const {
        for (const auto& t : dev_.current.texts)
            if (t.text == text) return &t;
        return nullptr;
    }
    // The non-empty texts of a row from the first value column on (the gap table's numbers).
    std::vector<std::string> Numbers(double row) const {
        std::vector<std::string> out;
        for (const auto& t : Row(row))
            if (t.col >= 2.3 && !t.text.empty()) out.push_back(t.text);
        return out;
    }

    static constexpr int16_t kBank = 2;
};

TEST_F(Page5Test, GapLinesSpreadEachBalanceOverTheBands) {
    // set changes the model for one case. values pairs an export cell with the text it must hold.
    struct Case {
        const char* what;
        std::function<void(PageParts&)> set;
        std::vector<std::pair<int, std::string>> values;  // export cell, value
    };
    const int b = kBank;
    // Five-year note slots 11 and 12 land in cells 361 and 362 ("Over 3Yrs"): 7 + 3 = 10 in total
    // cell 10, with band 1-90 (cell 9) at 0.00.
    const std::vector<Case> cases = {
        {"five-year notes either side of three years",
         [b](PageParts& parts) {
             parts.model.oo(b, FiveYearNotePar + 11) = 7;
             parts.model.oo(b, FiveYearNotePar + 12) = 3;
         },
         {{361, "7.00"}, {362, "3.00"}, {10, "10.00"}, {9, "0.00"}}},
        {"bills and both notes of slot 1 in band 1-90",
         [b](PageParts& parts) {
             parts.model.oo(b, TreasuryBills) = 20;
             parts.model.oo(b, OneYearNotePar) = 5;
             parts.model.oo(b, FiveYearNotePar) = 2.5;
         },
         {{9, "27.50"}, {10, "27.50"}}},
        {"series B beyond three years, series A to slot 12",
         [b](PageParts& parts) {
             parts.model.oo(b, MuniBPar + 12) = 4;
             parts.model.oo(b, MuniBPar + 39) = 6;
             parts.model.oo(b, MuniAPar + 11) = 1.5;
             parts.model.oo(b, MuniAPar) = 2;
         },
         {{12, "2.00"}, {366, "1.50"}, {367, "10.00"}, {13, "13.50"}}},
        {"each slot is rounded before it is added",
         [b](PageParts& parts) {
             parts.model.oo(b, OneYearNotePar + 1) = 0.004f;
             parts.model.oo(b, FiveYearNotePar + 1) = 0.004f;
         },
         {{358, "0.00"}, {10, "0.00"}}},
        {"fed funds sold in band 1-90 and the total only",
         [b](PageParts& parts) { parts.model.oo(b, FedFundsSold) = 12.5; },
         {{15, "12.50"}, {17, "12.50"}, {16, ""}, {57, "12.50"}, {63, "12.50"}}},
        {"syndicated loans by slot, the rest in 1Yr-3Yrs",
         [b](PageParts& parts) {
             parts.model.dd(b, SyndicatedLoans) = 50;
             for (int k = 1; k <= 4; ++k) parts.model.dd(b, SyndicatedAmountLadder + k) = 5;
             parts.model.dd(b, SyndicatedAmountLadder) = 7;  // slot 0 is not a band of its own
         },
         {{19, "5.00"}, {20, "5.00"}, {21, "5.00"}, {22, "5.00"}, {23, "30.00"}, {24, "50.00"}}},
        {"syndicated slots beyond the total turn 1Yr-3Yrs negative",
         [b](PageParts& parts) {
             parts.model.dd(b, SyndicatedLoans) = 10;
             for (int k = 1; k <= 4; ++k) parts.model.dd(b, SyndicatedAmountLadder + k) = 5;
         },
         {{23, "-10.00"}, {24, "10.00"}}},
        {"commercial loans reprice within 90 days",
         [b](PageParts& parts) { parts.model.oo(b, CommercialLoans) = 120; },
         {{26, "120.00"},
          {27, "0.00"},
          {28, "0.00"},
          {29, "0.00"},
          {30, "0.00"},
          {31, "0.00"},
          {294, "120.00"}}},
        {"real-estate loans in band 1-90",
         [b](PageParts& parts) { parts.model.oo(b, LoanEndBalance + 3) = 250; },
         {{33, "250.00"}, {34, "0.00"}, {38, "0.00"}, {39, "250.00"}}},
        {"consumer loans: a third held back reappears in 1Yr-3Yrs",
         [b](PageParts& parts) {
             parts.model.oo(b, LoanEndBalance + 4) = 300;
             parts.model.oo(b, NextQuarterPayments + 4) = 100;
         },
         {{41, "100.00"},
          {42, "100.00"},
          {43, "66.67"},
          {44, "0.00"},
          {45, "33.33"},
          {46, "0.00"},
          {47, "300.00"}}},
        {"consumer principal beyond the balance",
         [b](PageParts& parts) {
             parts.model.oo(b, LoanEndBalance + 4) = 50;
             parts.model.oo(b, NextQuarterPayments + 4) = 100;
         },
         {{41, "100.00"}, {42, "0.00"}, {43, "0.00"}, {44, "0.00"}, {45, "0.00"}, {47, "50.00"}}},
        {"credit cards in band 1-90",
         [b](PageParts& parts) { parts.model.oo(b, CreditCardReceivables) = 33.333f; },
         {{49, "33.33"}, {50, "0.00"}, {54, "0.00"}, {55, "33.33"}}},
        {"money market and public time in band 1-90; the money-market total at 73",
         [b](PageParts& parts) {
             parts.model.oo(b, MoneyMarketSavings) = 60;
             parts.model.oo(b, PublicTimeDeposits) = 15.255f;
         },
         {{66, "60.00"},
          {71, "0.00"},
          {72, ""},
          {73, "60.00"},
          {75, "15.26"},
          {81, "15.26"},
          {124, "75.26"}}},
        {"demand deposits: a tenth, a tenth and the rest",
         [b](PageParts& parts) { parts.model.oo(b, DemandDeposits) = 100; },
         {{83, "10.00"},
          {84, "0.00"},
          {86, "0.00"},
          {87, "10.00"},
          {88, "80.00"},
          {89, "100.00"},
          {124, "10.00"},
          {125, "0.00"},
          {126, "0.00"},
          {127, "0.00"},
          {128, "10.00"},
          {129, "80.00"},
          {130, "100.00"}}},
        {"CDs by the quarter they mature in",
         [b](PageParts& parts) {
             parts.model.oo(b, CD3M + 1) = 10;
             parts.model.oo(b, CD6MSlot1 + 1) = 5;
             parts.model.oo(b, CD1YSlot1 + 1) = 2.5;
             parts.model.oo(b, CD6M + 1) = 4;
             parts.model.oo(b, CD1YSlot2 + 1) = 1;
             parts.model.oo(b, CD1YSlot3 + 1) = 3;
             parts.model.oo(b, CD1Y + 1) = 8;
         },
         {{91, "17.50"},
          {92, "5.00"},
          {93, "3.00"},
          {94, "8.00"},
          {95, "0.00"},
          {96, "0.00"},
          {97, "33.50"}}},
        {"fed funds purchased and FRB borrowing in band 1-90",
         [b](PageParts& parts) {
             parts.model.oo(b, FedFundsPurchased) = 40;
             parts.model.oo(b, FrbBorrowing) = 2;
         },
         {{99, "40.00"},
          {100, "0.00"},
          {104, "0.00"},
          {105, "40.00"},
          {107, "2.00"},
          {113, "2.00"},
          {124, "42.00"}}},
        {"capital notes repay an eightieth of the issue a quarter",
         [b](PageParts& parts) {
             parts.model.oo(b, CapitalNotesTable + 2) = 30;
             parts.model.oo(b, CapitalNotesTable + 3) = 40;
         },
         {{115, "0.50"},
          {116, "0.50"},
          {117, "0.50"},
          {118, "0.50"},
          {119, "4.00"},
          {120, "24.00"},
          {121, "30.00"}}},
        {"capital notes nearly repaid go negative beyond three years",
         [b](PageParts& parts) {
             parts.model.oo(b, CapitalNotesTable + 14) = 5;
             parts.model.oo(b, CapitalNotesTable + 15) = 80;
         },
         {{115, "1.00"}, {119, "8.00"}, {120, "-7.00"}, {121, "5.00"}}},
    };
    for (const Case& c : cases) {
        // Restarts the model so the cases cannot leak into each other.
        SetUp();
        c.set(*parts_);
        Print();
        for (const auto& [cell, value] : c.values)
            EXPECT_EQ(Value(cell), value) << c.what << ", cell " << cell;
    }
}

// The risk charge is two per cent of the gap of band 1-90 alone, whatever the total gap.
TEST_F(Page5Test, GapAndRiskChargeUseTheGapPattern) {
    struct Case {
        float assets, liabilities, demand;
        std::string printedGap, exportedGap, printedTotal, exportedTotal, printedCharge, exportedCharge;
    } cases[] = {
        {150, 200, 0, "(50.00)", "-50.000", "(50.00)", "-50.000", "1.00", "1.000"},
        {250, 200, 0, "50.00", "50.000", "50.00", "50.000", "1.00", "1.000"},
        {200, 200, 0, ".00", "0.000", ".00", "0.000", ".00", "0.000"},
        // A tenth of the demand deposits reprices in band 1-90 (150 - 100 - 10 = 40), a tenth in
        // 1Yr-3Yrs and the rest beyond: the total gap is 150 - 100 - 100 = -50.
        {150, 100, 100, "40.00", "40.000", "(50.00)", "-50.000", ".80", "0.800"},
    };
    for (const Case& c : cases) {
        SetUp();
        parts_->model.oo(kBank, FedFundsSold) = c.assets;
        parts_->model.oo(kBank, FedFundsPurchased) = c.liabilities;
        parts_->model.oo(kBank, DemandDeposits) = c.demand;
        Print();
        // Row 29 has six bands and the total. Band 91-180 is ".00" because the pattern drops the
        // leading zero.
        const auto gap = Numbers(29);
        ASSERT_EQ(gap.size(), 7u);
        EXPECT_EQ(gap[0], c.printedGap) << c.assets;
        EXPECT_EQ(gap[6], c.printedTotal) << c.assets;
        EXPECT_EQ(gap[1], ".00");
        EXPECT_EQ(Value(132), c.exportedGap);
        EXPECT_EQ(Value(138), c.exportedTotal);
        EXPECT_EQ(Label(138), "Total");
        const auto charge = Numbers(30);
        ASSERT_EQ(charge.size(), 1u);
        // The charge is 2% of band 1-90's gap: 50 gives 1.00, 40 gives .80.
        EXPECT_EQ(charge[0], c.printedCharge);
        EXPECT_EQ(Value(139), c.exportedCharge);
        EXPECT_EQ(Label(139), "IRR Cap. requirement");
    }
}

// A negative band in the gap table prints with a minus sign, unlike the bracketed gap on row 29.
TEST_F(Page5Test, ANegativeBandPrintsWithAMinusUnderTheGapTablesPattern) {
    parts_->model.oo(kBank, CapitalNotesTable + 14) = 5;
    parts_->model.oo(kBank, CapitalNotesTable + 15) = 80;
    Print();
    EXPECT_EQ(Numbers(25),
              (std::vector<std::string>{"1.00", "1.00", "1.00", "1.00", "8.00", "-7.00", "5.00"}));
}

TEST_F(Page5Test, TotalRsasAddTheLinesTotalsAndTotalRslsTheBands) {
    PageParts& parts = *parts_;
    const int b = kBank;
    // Consumer bands that add to more than the balance: the asset total keeps the balance.
    parts.model.oo(b, LoanEndBalance + 4) = 50;
    parts.model.oo(b, NextQuarterPayments + 4) = 100;
    parts.model.oo(b, TreasuryBills) = 10;
    parts.model.oo(b, MuniAPar + 5) = 3;
    // Capital notes whose bands add to more than what is outstanding.
    parts.model.oo(b, CapitalNotesTable + 2) = 5;
    parts.model.oo(b, CapitalNotesTable + 3) = 80;
    parts.model.oo(b, DemandDeposits) = 20;
    Print();
    // The RSA band 1-90 takes the consumer principal 100, not the 50 balance.
    EXPECT_EQ(Value(57), "110.00");  // bills 10 + consumer principal 100
    EXPECT_EQ(Value(61), "3.00");
    EXPECT_EQ(Value(63), "63.00");     // bills 10 + muni 3 + consumer balance 50
    EXPECT_EQ(Value(124), "3.00");     // repayment 1 + a tenth of demand 2
    EXPECT_EQ(Value(128), "10.00");    // 2 + capital notes 8
    // Over 3Yrs holds the demand 16 plus 5 - 4 - 8 = -7.
    EXPECT_EQ(Value(129), "9.00");     // 16 + (5 - 4 - 8)
    EXPECT_EQ(Value(130), "25.00");    // 3 + 1 + 1 + 1 + 10 + 9
    // Gap 110 - 3 = 107, taken from the band values. The total gap 63 - 25 = 38 comes from the two
    // totals.
    EXPECT_EQ(Value(132), "107.000");  // the gap pattern exports three decimals
    EXPECT_EQ(Value(138), "38.000");
}

TEST_F(Page5Test, LabelsHeadingsAndExportLabelsOfTheGapTable) {
    Print();
    struct Line {
        const char* text;
        double row;
        int tab;
        int cell;
    } lines[] = {
        {"Rate Sensitive Assets", 7, 6, 7},
        {"U.S. governments", 8, 8, 8},
        {"State and munis", 9, 8, 11},
        {"Fed funds sold", 10, 8, 14},
        {"Syndicated loans", 11, 8, 18},
        {"Commercial loans", 12, 8, 25},
        {"Real estate loans", 13, 8, 32},
        {"Consumer loans", 14, 8, 40},
        {"Credit card loans", 15, 8, 48},
        {"Total RSAs", 16, 6, 56},
        {"Rate sensitive liabilities", 18, 6, 64},
        {"Money market savings", 19, 8, 65},
        {"Public time", 20, 8, 74},
        {"Demand deposits", 21, 8, 82},
        {"CDs", 22, 8, 90},
        {"Fed funds purchased", 23, 8, 98},
        {"FRB borrowing", 24, 8, 106},
        {"Capital notes", 25, 8, 114},
        {"Total RSLs", 26, 6, 123},
        {"Balance sheet gap", 29, 6, 131},
        {"IRR Cap. requirement", 30, 6, 139},
    };
    for (const Line& l : lines) {
        const auto* t = Find(l.text);
        ASSERT_NE(t, nullptr) << l.text;
        EXPECT_DOUBLE_EQ(t->row, l.row) << l.text;
        // Headings start at tab 6 and their lines at tab 8.
        EXPECT_NEAR(t->col, pw_.gtab(l.tab), 1e-6) << l.text;
        EXPECT_EQ(Label(l.cell), l.text);
    }
    EXPECT_TRUE(Find("Rate Sensitive Assets")->font.bold);
    EXPECT_TRUE(Find("Rate sensitive liabilities")->font.bold);
    EXPECT_FALSE(Find("Total RSAs")->font.bold);

    // Band headings centred over their columns on row 6, exported nowhere.
    const char* heads[] = {"1-90", "91-180", "181-270", "271-1Yr", "1Yr-3Yrs", "Over 3Yrs", "Total"};
    const auto row6 = Row(6);
    ASSERT_EQ(row6.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(row6[i].text, heads[i]);
        // Band i spans tabs 29 + 8i to 37 + 8i, 0.08 per tab, and is centred on its middle tab.
        // For example, "1-90" (4 characters, 0.05 each half) has centre 2.64 and starts at 2.44.
        const double centre = 0.08 * (29 + 8 * i + 4);
        EXPECT_NEAR(row6[i].col + 0.05 * Utf8Length(heads[i]), centre, 1e-5) << heads[i];
    }

    // Every value carries its band title; the blank bands have no cell.
    EXPECT_EQ(Label(9), "1-90");
    EXPECT_EQ(Label(362), "Over 3Yrs");
    EXPECT_EQ(Label(10), "Total");
    EXPECT_EQ(Label(16), "");
    EXPECT_EQ(Label(23), "1Yr-3Yrs");
    EXPECT_EQ(Label(24), "Total");
    EXPECT_EQ(Label(31), "Over 3Yrs");
    EXPECT_EQ(Label(294), "Total");
    EXPECT_EQ(Label(72), "");
    EXPECT_EQ(Label(122), "");
    // Syndicated loans print six numbers, with their Over 3Yrs band left blank.
    EXPECT_EQ(Numbers(11).size(), 6u);  // syndicated loans: Over 3Yrs stays blank
    EXPECT_EQ(Numbers(10).size(), 2u);  // fed funds sold
    // The commercial total does not stand under the next line's label.
    EXPECT_EQ(Value(32), "");
}

TEST_F(Page5Test, ValuesAlignOnTheirColumnsCentreAndTotalsCarryRules) {
    parts_->model.oo(kBank, CommercialLoans) = 120;
    parts_->model.oo(kBank, FedFundsSold) = 5;
    Print();
    const auto row12 = Row(12);
    // "120.00" in band 1-90: the point begins at the column's centre, tab stop 33.
    const auto* v = &row12[1];
    EXPECT_EQ(v->text, "120.00");
    // The point of "120.00" sits after three characters (0.3), so the text starts 0.3 left of tab
    // 33.
    EXPECT_NEAR(v->col + 0.3, 0.08 * 33, 1e-5);

    // Total RSAs and Total RSLs draw a rule above each of their seven values; other lines none.
    auto rulesOnRow = [&](double row) {
        std::vector<RecordingDevice::Line> out;
        for (const auto& l : dev_.current.lines)
            if (std::fabs(l.row - row) < 1e-6) out.push_back(l);
        return out;
    };
    for (double row : {16.0, 26.0}) {
        const auto rules = rulesOnRow(row);
        ASSERT_EQ(rules.size(), 7u) << row;
        for (int i = 0; i < 7; ++i) {
            // Band i's rule ends at tab s + 6 and starts no later than tab s + 3, further left for
            // wider figures.
            const int s = 29 + 8 * i;
            EXPECT_NEAR(rules[i].col2, 0.08 * (s + 6), 1e-5);
            EXPECT_LE(rules[i].col1, 0.08 * (s + 3) + 1e-6);
        }
    }
    // 125.00 (fed funds and commercial loans) is wider than the default start at tab 32.
    const auto rsa = rulesOnRow(16);
    // "125.00" starts 0.3 left of tab 33, to the left of the default tab 32 (2.56).
    EXPECT_NEAR(rsa[0].col1, 0.08 * 33 - 0.3, 1e-5);
    EXPECT_NEAR(rsa[1].col1, 0.08 * 41 - 0.1, 1e-5);  // "0.00" starts left of tab 40
    EXPECT_TRUE(rulesOnRow(12).empty());
}

TEST_F(Page5Test, SecuritiesDataWeighsEachBucketByThePortfolio) {
    PageParts& parts = *parts_;
    const int b = kBank;
    parts.model.gmvmuni(b, 1) = 30;
    parts.model.gwdmuni(b, 1) = 0.5;
    parts.model.gmvmuni(b, 7) = 10;
    parts.model.gwdmuni(b, 7) = 5.12345f;
    parts.model.gmvmuni(b, 11) = 40;
    parts.model.gmvgov(b, 2) = 60;
    parts.model.gwdgov(b, 2) = 1.5;
    parts.model.gmvgov(b, 6) = 60;
    Print();

    // Municipal bucket 1: MV 30, WD 0.5, WMV 30/100, WPD 0.5 x 30 / 100.
    EXPECT_EQ(Value(142), "1.");
    EXPECT_EQ(Label(142), "  Years To Maturity");
    EXPECT_EQ(Value(143), "30.000");
    EXPECT_EQ(Label(143), "  Market Value MV");
    EXPECT_EQ(Value(144), "0.5000");
    EXPECT_EQ(Value(145), "0.3000");
    EXPECT_EQ(Label(145), "Weighted Portfolio Market Value WMV");
    EXPECT_EQ(Value(146), "0.1500");
    EXPECT_EQ(Label(146), "  Weighted Portfolio Durations WPD");
    // Bucket 7: the duration is rounded to four decimals before it is weighed.
    EXPECT_EQ(Value(172), "7.");
    EXPECT_EQ(Value(175), "0.1000");
    EXPECT_EQ(Value(176), "0.5123");
    // Government bucket 2 and the rows without a government side.
    EXPECT_EQ(Label(196), "U.S. Securities");
    EXPECT_EQ(Label(202), "2");
    EXPECT_EQ(Value(202), "");
    EXPECT_EQ(Value(203), "60.000");
    EXPECT_EQ(Value(205), "0.6000");
    // 1.5 * 60 / 100 = 0.9000.
    EXPECT_EQ(Value(206), "0.9000");
    EXPECT_EQ(Value(198), "0.000");
    for (int cell = 222; cell <= 256; ++cell) EXPECT_EQ(Label(cell) + Value(cell), "") << cell;
    EXPECT_EQ(Row(43).size(), 5u);  // year 6: the municipal side only
    EXPECT_EQ(Row(42).size(), 9u);

    // Totals: sums of the printed weights; the WD columns have none.
    EXPECT_EQ(Label(257), "Total");
    EXPECT_EQ(Value(258), "40.000");
    EXPECT_EQ(Value(259), "0.4000");
    // 0.1500 + 0.5123 = 0.6623.
    EXPECT_EQ(Value(260), "0.6623");
    EXPECT_EQ(Value(261), "60.000");
    EXPECT_EQ(Value(262), "0.6000");
    EXPECT_EQ(Value(263), "0.9000");
    EXPECT_EQ(Row(48).size(), 7u);  // "Total" and six totals
    // The weighted portfolio duration adds the two rounded sums.
    EXPECT_EQ(Value(267), "1.5623");
    EXPECT_EQ(Value(273), "100.000");

    // Each total's rule spans exactly the printed figure.
    int rules = 0;
    for (const auto& l : dev_.current.lines) {
        if (std::fabs(l.row - 48) > 1e-6) continue;
        ++rules;
        bool matched = false;
        for (const auto& t : Row(48))
            if (std::fabs(t.col - l.col1) < 1e-6 && std::fabs(t.col + 0.1 * t.text.size() - l.col2) < 1e-6)
                matched = true;
        EXPECT_TRUE(matched) << l.col1;
    }
    EXPECT_EQ(rules, 6);
}

TEST_F(Page5Test, AnEmptyPortfolioWeighsNothingInsteadOfDividingByZero) {
    Print();
    // With no holdings every weight still exports a value, made only of zeros and points.
    for (int cell : {145, 146, 150, 151, 200, 201, 259, 260, 262, 263, 267}) {
        EXPECT_EQ(Value(cell).find_first_not_of("0."), std::string::npos) << cell << " " << Value(cell);
        EXPECT_FALSE(Value(cell).empty()) << cell;
    }
}

// The page shows the figures of the quarter's end yield by the model's formulas, and leaves the
// model's stored figures as they are: the page only reads the model.
TEST_F(Page5Test, FuturesNoteDurationAndPriceArePrintedFromTheYield) {
    struct Case {
        double y;
        std::string df, ft;
    } cases[] = {{0.02, "4.0879", "1.000"}, {0.015, "4.1477", "1.086"}};
    for (const Case& c : cases) {
        SetUp();
        parts_->model.gyield(20, 2) = c.y;
        parts_->model.gfuturesdf(kBank) = 9.5f;  // figures of another yield
        parts_->model.gfuturesprice(kBank) = 0.5f;
        Print();
        // The printed DF must equal the model's FuturesDurationFactor at the yield, rounded to
        // four decimals, not the stored 9.5.
        EXPECT_EQ(FormatReportNumber(Round4(Single(FuturesDurationFactor(c.y))), "0.0000"), c.df);
        EXPECT_EQ(Row(57).back().text, c.df);
        EXPECT_EQ(Row(64).back().text, c.ft);
        EXPECT_EQ(Value(272), c.df);
        EXPECT_EQ(Value(287), c.ft);
        EXPECT_EQ(parts_->model.gfuturesdf(kBank), Single(9.5f));
        EXPECT_EQ(parts_->model.gfuturesprice(kBank), Single(0.5f));
    }
}

TEST_F(Page5Test, AZeroYieldLeavesTheModelsFuturesFigures) {
    // With the yield at 0 the page shows the stored 4.45 and 1.4 and leaves them unchanged.
    parts_->model.gyield(20, 2) = 0;
    parts_->model.gfuturesdf(kBank) = 4.45f;
    parts_->model.gfuturesprice(kBank) = 1.4f;
    Print();
    EXPECT_EQ(parts_->model.gfuturesdf(kBank), Single(4.45f));
    EXPECT_EQ(parts_->model.gfuturesprice(kBank), Single(1.4f));
    EXPECT_EQ(Value(272), "4.4500");
    EXPECT_EQ(Value(287), "1.400");
}

TEST_F(Page5Test, FuturesWorksheetLines) {
    PageParts& parts = *parts_;
    const int b = kBank;
    parts.model.gyieldratio(b) = 1.2345678f;
    parts.model.gmatwdg1(b) = 0.12344f;
    parts.model.gmatwdg5(b) = 0.2f;
    parts.model.gmatwda(b) = 0.01f;
    parts.model.gmatwdb(b) = 0.00006f;
    parts.model.oo(b, FiveYearNotePar) = 1.0006f;
    parts.model.oo(b, OneYearNotePar) = 2;
    parts.model.oo(b, MuniAMarketValue) = 0.5f;
    parts.model.oo(b, MuniBMarketValue) = 0.25f;
    Print();

    struct Line {
        const char* text;
        double row;
        int tab;
        bool bold;
        int cell;
        const char* sign;
    } lines[] = {
        {"Futures Policy - Hedging Data and Hedge Ratio", 50, -1, true, 266, nullptr},
        {"Weighted Portfolio Duration = Sum of WPDs", 51, 6, true, 267, nullptr},
        {"W Duration of Maturing Securtities", 52, 8, false, 268, "-"},
        {"W Duration of Sales = ($S/$MV)(WD)", 53, 8, false, 269, "-"},
        {"W Duration of Purchases = ($P/AMV)(WD)", 54, 8, false, 270, "+"},
        {"Adjusted Weighted Duration of Portfolio (AWD)", 55, 8, false, 271, "="},
        {"Duration of 5-Year 8% T Note (DF)", 57, 6, true, 272, nullptr},
        {"Market Value of Portfolio = Sum of MVs", 58, 6, true, 273, nullptr},
        {"MV of Maturing Securities", 59, 8, false, 274, "-"},
        {"Sales of Securities ($ millions)", 60, 8, false, 275, "-"},
        {"Purchases of Securities ($ millions)", 61, 8, false, 276, "+"},
        {"Adjusted Market Value of Portfolio (AMV)", 62, 8, false, 286, "="},
        {"Futures Price of Futures Contract (Ft)", 64, 6, true, 287, nullptr},
        {"NF = (AWD/DF)([A or $]MV/Ft)*(1.234568)  ", 65, 8, false, 288, "="},
    };
    for (const Line& l : lines) {
        const auto* t = Find(l.text);
        ASSERT_NE(t, nullptr) << l.text;
        EXPECT_DOUBLE_EQ(t->row, l.row) << l.text;
        if (l.tab >= 0) {
            EXPECT_NEAR(t->col, pw_.gtab(l.tab), 1e-6) << l.text;
        }
        EXPECT_EQ(t->font.bold, l.bold) << l.text;
        EXPECT_EQ(Label(l.cell), l.text);
        if (l.sign) {
            bool found = false;
            for (const auto& s : Row(l.row))
                if (s.text == l.sign && std::fabs(s.col - pw_.gtab(38)) < 1e-6) found = true;
            EXPECT_TRUE(found) << l.text;
        }
    }
    // Values end at tab stop 46.
    EXPECT_EQ(Value(268), "0.3335");  // 0.2 + 0.1234 + 0.01 + 0.0001
    const auto row59 = Row(59);
    ASSERT_FALSE(row59.empty());
    const auto& maturing = row59.back();
    EXPECT_EQ(maturing.text, "3.751");  // 1.000 + 2.000 + 0.500 + 0.250 (each to three decimals)
    // "3.751" is five characters at 0.1 each, ending on tab 46.
    EXPECT_NEAR(maturing.col + 0.5, pw_.gtab(46), 1e-5);
    EXPECT_EQ(Value(274), "3.751");
    // The blanks are ruled for the player: single under 53, 54, 60, 61, double under 55, 62, 65,
    // from a tab after the sign's own (the widest sign and a blank end before the line) to the
    // value column's end.
    auto rulesUnder = [&](double row) {
        int n = 0;
        for (const auto& l : dev_.current.lines)
            if (std::fabs(l.row - (row + 1)) < 1e-6 || std::fabs(l.row - (row + 1.15)) < 1e-6)
                if (std::fabs(l.col1 - pw_.gtab(40)) < 1e-6 && std::fabs(l.col2 - pw_.gtab(46)) < 1e-6) ++n;
        return n;
    };
    for (double row : {53.0, 54.0, 60.0, 61.0}) EXPECT_EQ(rulesUnder(row), 1) << row;
    for (double row : {55.0, 62.0, 65.0}) EXPECT_EQ(rulesUnder(row), 2) << row;
    // These cells between the worksheet's lines carry no label.
    for (int cell : {264, 265, 277, 285}) EXPECT_EQ(Label(cell), "") << cell;
}

TEST_F(Page5Test, GainsAndGeneratedContracts) {
    struct Case {
        float futuresSold;
        float quarter;
        bool printed;
    } cases[] = {
        {250, 2.3f, false}, {-1, 2.3f, true}, {250, 1.3f, true}, {250, 1.4f, false}, {0, 1.1f, true}};
    for (const Case& c : cases) {
        SetUp();
        PageParts& parts = *parts_;
        parts.model.d(kBank, FuturesSold) = c.futuresSold;
        parts.model.gcurcycle = c.quarter;
        parts.model.dd(kBank, ChangeInSecuritiesValue) = -1.235f;
        parts.model.gfuturesgain(kBank) = 2.5f;
        parts.model.dd(kBank, SpeculativeCapital) = 0.125f;
        parts.model.gfuturesgen(kBank) = 37;
        Print();
        EXPECT_EQ(Value(290), "-1.24");
        EXPECT_EQ(Value(291), "2.50");
        // 0.125 is exact in binary, so "0.13" shows a tie rounding away from zero.
        EXPECT_EQ(Value(292), "0.13");
        EXPECT_EQ(Label(289), "Pretax Gain (Loss) on Futures and Securities");
        EXPECT_DOUBLE_EQ(Find("Pretax Gain (Loss) on Futures and Securities")->row, 51);
        EXPECT_DOUBLE_EQ(Find("Speculative Capital Requirements")->row, 54);
        EXPECT_EQ(Label(293), "Futures Contracts Generated");
        const auto* line = Find("Futures Contracts Generated");
        EXPECT_EQ(line != nullptr, c.printed) << c.futuresSold << " " << c.quarter;
        EXPECT_EQ(Value(293), c.printed ? "37." : "");
        // grow stops at row 54 without the generated-contracts line and at 56 with it.
        EXPECT_FLOAT_EQ(pw_.grow, c.printed ? 56 : 54);
        if (c.printed) {
            const auto row = Row(56);
            EXPECT_EQ(row.back().text, "37");
            // "37" ends on tab 82.
            EXPECT_NEAR(row.back().col + 0.2, pw_.gtab(82), 1e-5);
        }
    }
}

TEST_F(Page5Test, ReservedLabelsAndPageIdentity) {
    Print();
    EXPECT_EQ(pw_.gpage, 5);
    EXPECT_EQ(pw_.gpagebank, kBank);
    EXPECT_EQ(pw_.gpagetitle, "Static Gap Analysis \xE2\x80\x94 First Test");
    // The page replaces the labels of reserved slots 1–12 with its own or leaves them blank (357
    // and 368). Slots 13–25 keep "Reserved" with no value.
    for (int k = 1; k <= 12; ++k) EXPECT_NE(Label(356 + k), "Reserved " + std::to_string(k));
    EXPECT_EQ(Label(357), "");
    EXPECT_EQ(Label(368), "");
    for (int k = 13; k <= 25; ++k) {
        EXPECT_EQ(Label(356 + k), "Reserved " + std::to_string(k));
        EXPECT_EQ(Value(356 + k), "");
    }
}

// The cells of the bank's comma-separated file: every labelled cell, and no value without a label.
TEST_F(Page5Test, ExportCellsOfThePage) {
    // A FuturesSold of -1 prints the generated-contracts line, so cell 293 is labelled too.
    parts_->model.d(kBank, FuturesSold) = -1;
    Print();
    // Cells 1 to 400 are scanned in order, so this list must stay ascending. Cells 16, 72, 122,
    // 192–195, 222–256, 264–265, 277–285, 357 and 368 are left out.
    std::vector<int> expected = {2, 4, 5, 7};
    auto range = [&](int from, int to) {
        for (int c = from; c <= to; ++c) expected.push_back(c);
    };
    range(8, 15);
    range(17, 71);
    range(73, 121);
    range(123, 191);
    range(196, 221);
    range(257, 263);
    range(266, 276);
    range(286, 294);
    range(358, 367);
    range(369, 381);
    std::vector<int> labelled;
    for (int c = 1; c <= 400; ++c) {
        if (!Label(c).empty()) labelled.push_back(c);
        if (!Value(c).empty()) {
            EXPECT_FALSE(Label(c).empty()) << "value without a label in cell " << c;
        }
    }
    EXPECT_EQ(labelled, expected);
}

// After a real run the page agrees with the statements and with what the model stored.
TEST(Page5RunTest, PageOfARunGameMatchesTheModel) {
    // Runs a game and takes its final model, so the figures come from the simulation rather than
    // from the hand-set values above.
    test::FixtureGame game("bank_page05_run", {});
    auto parts = test::RunPageParts(game);
    ASSERT_TRUE(test::RunSucceeded(parts->model));
    RecordingDevice dev;
    PageWriter pw{dev};
    InitPrinter(pw, ReportPrinterChoice{});
    pw.gprinting = -1;
    for (int16_t b = 1; b <= parts->model.gnumberofbanks; ++b) {
        const Single df = parts->model.gfuturesdf(b), ft = parts->model.gfuturesprice(b);
        // Export cells are filed under gexportbank, so it must be set before each bank is printed.
        pw.gexportbank = b;
        PrintBankPage5(parts->model, pw, b);
        auto value = [&](int cell) { return pw.exports.gexportcell(kPage, cell, b); };
        // The page's recomputation shows the model's stored figures, bit for bit.
        EXPECT_EQ(value(272), FormatReportNumber(Round4(df), "0.0000")) << b;
        EXPECT_EQ(value(287), FormatReportNumber(Round3(ft), "0.000")) << b;
        // Real estate and demand totals are compared after two-decimal rounding. The consumer
        // total is formatted directly.
        EXPECT_EQ(value(39), FormatReportNumber(Round2(parts->model.oo(b, LoanEndBalance + 3)), "0.00")) << b;
        EXPECT_EQ(value(47), FormatReportNumber(parts->model.oo(b, LoanEndBalance + 4), "0.00")) << b;
        EXPECT_EQ(value(89), FormatReportNumber(Round2(parts->model.oo(b, DemandDeposits)), "0.00")) << b;
        for (int c = 1; c <= 400; ++c) {
            const std::string& v = value(c);
            // No exported value may contain the letters N or I.
            EXPECT_EQ(v.find_first_of("NI"), std::string::npos) << "bank " << b << " cell " << c << ": " << v;
        }
    }
}

}  // namespace
}  // namespace tlx
