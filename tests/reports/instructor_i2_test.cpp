// Instructor page I2: labels and rows, the income and expense lines with their changes, the
// tax-rate guard on income times 100, deposit changes, and the stock-pricing figures printed as
// stored in every bank column with nothing under "TLX".
#include <gtest/gtest.h>

#include <string>

#include "instructor_page_rig.h"
#include "platform/number_format.h"
#include "state/items.h"
#include "support/page_parts.h"

namespace tlx {
namespace {

using test::BankSetter;
using test::InstructorRig;
using test::PageParts;
using test::PrintedCell;

// The rows and labels of the page; the indented lines keep their five leading spaces as part of
// the expected text.
const test::LabelLine kLines[] = {
    {10.5, "Total other expense"},
    {12.0, "% Change tot. oth. exp."},
    {13.5, "Total fee income"},
    {15.0, "% Change tot. fee. inc."},
    {16.5, "Net service charge inc."},
    {18.0, "% Chg. net S/C inc."},
    {19.5, "Pre-Tax earn/grs int exp"},
    {21.0, "Tax rate percent"},
    {23.5, "Net change"},
    {25.0, "     Commercial DDs"},
    {26.5, "     Regular DDs"},
    {28.0, "     Regular TDs"},
    {29.5, "     CDs"},
    {32.0, "Stock pricing factors"},
    {33.5, "     Capital adequacy"},
    {35.0, "     Capital leverage"},
    {36.5, "     Non accruing loans"},
    {38.0, "     Asset growth"},
    {39.5, "     WOEPS growth"},
    {41.0, "     Liquidity"},
    {42.5, "     Business development"},
    {44.0, "     Fed Funds borrowing"},
    {45.5, "     FRB borrowing"},
    {47.0, "     Dividend payout ratio"},
    {48.5, "     Dividend cut"},
    {50.0, "     Interest rate risk"},
    {51.5, "     K-factor"},
    {53.0, "     NOEPS"},
    {54.5, "     WAOEPS"},
    {56.0, "     Stock EPS"},
    {57.5, "     Stock price"},
    {59.0, "     Minimum price"},
};

TEST(InstructorPage2, Labels) {
    test::CheckLabels(PrintInstructorPage2, kLines);
}

TEST(InstructorPage2, IncomeExpenseAndDeposits) {
    const test::ValueCase cases[] = {
        {"other expense", 10.5, [](PageParts& parts, int m) { parts.model.oo(m, OtherExpenses) = 2.5; },
         "2.500"},
        {"other expense up from 2 to 2.5", 12.0,
         [](PageParts& parts, int m) {
             // (2.5 - 2) / 2 × 100 = 25.00, with two decimals and not annualized.
             parts.model.oo(m, OtherExpenses) = 2.5;
             parts.model.oo(m, PrevOtherExpenses) = 2;
         },
         "25.00"},
        {"fee income", 13.5, [](PageParts& parts, int m) { parts.model.oo(m, FeesAndOtherIncome) = 3; },
         "3.000"},
        {"fee income down from 4 to 3", 15.0,
         [](PageParts& parts, int m) {
             // (3 - 4) / 4 × 100 = -25.00.
             parts.model.oo(m, FeesAndOtherIncome) = 3;
             parts.model.oo(m, PrevFeesAndOtherIncome) = 4;
         },
         "-25.00"},
        {"service charge income", 16.5,
         [](PageParts& parts, int m) { parts.model.oo(m, NetServiceChargeIncome) = 3; }, "3.000"},
        {"service charge income down from 4 to 3", 18.0,
         [](PageParts& parts, int m) {
             // By the same rule, 3 against 4 is -25.00.
             parts.model.oo(m, NetServiceChargeIncome) = 3;
             parts.model.oo(m, PrevNetServiceChargeIncome) = 4;
         },
         "-25.00"},
        {"pre-tax earnings over revenue less interest", 19.5,
         [](PageParts& parts, int m) {
             // 5 / (45 - 25) = 0.25, so the divisor is revenue less the interest paid.
             parts.model.oo(m, IncomeBeforeTaxes) = 5;
             parts.model.oo(m, GrossOperatingIncome) = 45;
             parts.model.oo(m, TotalInterestPaid) = 25;
         },
         "0.25"},
        {"revenue equal to interest paid", 19.5,
         [](PageParts& parts, int m) {
             // Revenue equal to the interest paid leaves a zero divisor, and the line prints 0.00.
             parts.model.oo(m, IncomeBeforeTaxes) = 5;
             parts.model.oo(m, GrossOperatingIncome) = 25;
             parts.model.oo(m, TotalInterestPaid) = 25;
         },
         "0.00"},
        {"tax rate", 21.0,
         [](PageParts& parts, int m) {
             // 1.5 / 5 × 100 = 30.00.
             parts.model.oo(m, ApplicableTaxes) = 1.5;
             parts.model.oo(m, IncomeBeforeTaxes) = 5;
         },
         "30.00"},
        {"tax rate on an income of 0.00005 (tested as 0.005)", 21.0,
         [](PageParts& parts, int m) {
             // The guard tests income times 100: 0.00005 × 100 = 0.005 passes, and 0.00001 /
             // 0.00005 × 100 = 20.00.
             parts.model.oo(m, ApplicableTaxes) = 0.00001f;
             parts.model.oo(m, IncomeBeforeTaxes) = 0.00005f;
         },
         "20.00"},
        {"tax rate on an income of 0.000005 (tested as 0.0005)", 21.0,
         [](PageParts& parts, int m) {
             // 0.000005 × 100 = 0.0005 falls below 0.0009, so the rate prints 0.00.
             parts.model.oo(m, ApplicableTaxes) = 0.000001f;
             parts.model.oo(m, IncomeBeforeTaxes) = 0.000005f;
         },
         "0.00"},
        {"last quarter's other expense 0.00089", 12.0,
         [](PageParts& parts, int m) {
             // 0.00089 is under 0.0009, so the change prints 0.00 instead of a large percent.
             parts.model.oo(m, OtherExpenses) = 2;
             parts.model.oo(m, PrevOtherExpenses) = 0.00089f;
         },
         "0.00"},
        {"commercial demand deposits", 25.0,
         [](PageParts& parts, int m) {
             // The deposit lines print the plain difference, here 101.25 - 100 = 1.250, with three
             // decimals and not as a percent.
             parts.model.oo(m, CommercialDemandDeposits) = 101.25;
             parts.model.oo(m, PrevCommercialDemandDeposits) = 100;
         },
         "1.250"},
        {"regular demand deposits shrank", 26.5,
         [](PageParts& parts, int m) {
             // 98.75 - 100 = -1.250.
             parts.model.oo(m, RegularCheckingDeposits) = 98.75;
             parts.model.oo(m, PrevRegularCheckingDeposits) = 100;
         },
         "-1.250"},
        {"money-market savings", 28.0,
         [](PageParts& parts, int m) {
             // 300.5 - 300 = 0.500.
             parts.model.oo(m, MoneyMarketSavings) = 300.5;
             parts.model.oo(m, PrevMoneyMarketSavings) = 300;
         },
         "0.500"},
        {"CDs", 29.5,
         [](PageParts& parts, int m) {
             // 40 - 42 = -2.000.
             parts.model.oo(m, PrivateCDs) = 40;
             parts.model.oo(m, PrevPrivateCDs) = 42;
         },
         "-2.000"},
    };
    test::CheckValueCases(PrintInstructorPage2, cases);
}

TEST(InstructorPage2, AveragesOfChangesAndDeposits) {
    const BankSetter set = [](PageParts& parts, int m) {
        parts.model.oo(m, OtherExpenses) = 2.2;
        // Bank 1 rises 10 percent, and bank 2's zero for last quarter makes its change 0.00.
        parts.model.oo(m, PrevOtherExpenses) = m == 1 ? 2.0f : 0.0f;  // bank 2 had none last quarter
        parts.model.oo(m, PrivateCDs) = 40;
        // Bank 1 falls from 41 to 40 and bank 2 from 42 to 40.
        parts.model.oo(m, PrevPrivateCDs) = 40.0f + m;  // both shrank
    };
    EXPECT_EQ(PrintedCell(PrintInstructorPage2, 12.0, set, 2, 1), "10.00");
    EXPECT_EQ(PrintedCell(PrintInstructorPage2, 12.0, set, 2, 2), "0.00");
    // Column 3, one past the two banks, averages 10.00 and the guarded 0.00 to 5.00.
    EXPECT_EQ(PrintedCell(PrintInstructorPage2, 12.0, set, 2, 3), "5.00");
    // The CD changes of -1 and -2 average -1.500.
    EXPECT_EQ(PrintedCell(PrintInstructorPage2, 29.5, set, 2, 3), "-1.500");
}

// The stock-pricing rows print each bank's stored figure as it stands, and nothing under "TLX",
// whose heading still stands.
TEST(InstructorPage2, StockPricingFigures) {
    const int n = 3;
    InstructorRig rig(n);
    PageParts& parts = rig.parts;
    for (int m = 1; m <= n; ++m) {
        // Factor k of bank m is 0.1k + 0.001m, so every cell differs; for example, factor 2 of
        // bank 3 is 0.203.
        for (int k = 1; k <= 18; ++k) parts.model.gstockfactor(k, m) = 0.1f * k + 0.001f * m;
        // Factors 14, 16 and 17 are set to 99 so that printing any of them would show as a
        // mismatch; no entry in the table below reads them.
        parts.model.gstockfactor(14, m) = 99;  // not printed
        parts.model.gstockfactor(16, m) = 99;
        parts.model.gstockfactor(17, m) = 99;
        // NOEPS reads this ratio instead of a stock factor, and bank 2's value of -3 is checked at
        // the end.
        parts.model.gcompratio(6, m) = -1.5f * m;
        parts.model.dd(m, StockEPS) = 1.25f + m;
        parts.model.oo(m, StockPrice) = 20.0f + m;
    }
    rig.Print(PrintInstructorPage2);
    // Each figure pairs a row with the stored value that the row should print.
    struct Figure {
        double row;
        Single (*value)(const PageParts&, int);
    } figures[] = {
        {33.5, [](const PageParts& g, int m) { return g.model.gstockfactor(1, m); }},
        {35.0, [](const PageParts& g, int m) { return g.model.gstockfactor(2, m); }},
        {36.5, [](const PageParts& g, int m) { return g.model.gstockfactor(3, m); }},
        {38.0, [](const PageParts& g, int m) { return g.model.gstockfactor(4, m); }},
        {39.5, [](const PageParts& g, int m) { return g.model.gstockfactor(5, m); }},
        {41.0, [](const PageParts& g, int m) { return g.model.gstockfactor(6, m); }},
        {42.5, [](const PageParts& g, int m) { return g.model.gstockfactor(7, m); }},
        {44.0, [](const PageParts& g, int m) { return g.model.gstockfactor(8, m); }},
        {45.5, [](const PageParts& g, int m) { return g.model.gstockfactor(9, m); }},
        {47.0, [](const PageParts& g, int m) { return g.model.gstockfactor(10, m); }},
        {48.5, [](const PageParts& g, int m) { return g.model.gstockfactor(11, m); }},
        {50.0, [](const PageParts& g, int m) { return g.model.gstockfactor(12, m); }},
        {51.5, [](const PageParts& g, int m) { return g.model.gstockfactor(13, m); }},
        {53.0, [](const PageParts& g, int m) { return g.model.gcompratio(6, m); }},
        {54.5, [](const PageParts& g, int m) { return g.model.gstockfactor(15, m); }},
        {56.0, [](const PageParts& g, int m) { return g.model.dd(m, StockEPS); }},
        {57.5, [](const PageParts& g, int m) { return g.model.oo(m, StockPrice); }},
        {59.0, [](const PageParts& g, int m) { return g.model.gstockfactor(18, m); }},
    };
    for (const auto& f : figures) {
        for (int m = 1; m <= n; ++m)
            EXPECT_EQ(rig.Cell(f.row, m), FormatReportNumber(f.value(parts, m), "#0.000"))
                << f.row << " bank " << m;
        EXPECT_EQ(rig.Cell(f.row, n + 1), "<none>") << f.row;
    }
    // The TLX heading on row 9.0 still stands over that empty column.
    EXPECT_EQ(rig.Cell(9.0, n + 1), "TLX");
    // This checks one value directly: -1.5 × 2 = -3.000, printed with its minus sign.
    EXPECT_EQ(rig.Cell(53.0, 2), "-3.000");
}

}  // namespace
}  // namespace tlx
