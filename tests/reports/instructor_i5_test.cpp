// Instructor page I5: labels and rows, every asset line over total assets, the guard on total
// assets counting in the average, and gross loans as net loans plus every reserve.
#include <gtest/gtest.h>

#include <string>

#include "instructor_page_rig.h"
#include "state/items.h"
#include "support/page_parts.h"

namespace tlx {
namespace {

using test::BankSetter;
using test::InstructorRig;
using test::PageParts;
using test::PrintedCell;

// Checks instructor page I5, where each asset line is printed as a percent of total assets. It
// covers the labels, every row from one hand-set balance sheet, the inclusive 0.0009 cutoff, and
// how a bank without total assets enters the average column. Because Assets sets distinct
// balances, a row that reads the wrong item prints a visibly wrong percent.
TEST(InstructorPage5, Labels) {
    const test::LabelLine lines[] = {
        {10.5, "Assets (Percent of Total Assets)"},
        {12.0, "Gross Loans & Mort."},
        {13.5, "  Syndicated Loans"},
        {15.0, "  Prime Loans"},
        {16.5, "  High Grade Loans"},
        {18.0, "  Medium Loans"},
        {19.5, "  Real Estate Loans"},
        {21.0, "  Consumer Loans"},
        {22.5, " Credit Card Rcvbls"},
        {24.0, "Loan Loss Reserve"},
        {25.5, "Total Inv. Secs."},
        {27.0, "  Treasury Bills"},
        {28.5, "  U.S.Govt. Notes"},
        {30.0, "  State & Muni Secs."},
        {31.5, "Cash and Due from Banks"},
        {33.0, "Bank Premises"},
        {34.5, "Other Assets"},
    };
    test::CheckLabels(PrintInstructorPage5, lines);
}

// Total assets 2,000; every asset line a different balance; reserves 1 (syndicated) and 0.5 for
// each of the six loan classes.
void Assets(PageParts& parts, int m) {
    // Gross loans are net loans plus every reserve: 1296 + 1 + six × 0.5 = 1300, which is 65.00%
    // of 2,000. The reserves alone, 4, print 0.20%.
    parts.model.oo(m, TotalResources) = 2000;
    parts.model.oo(m, NetLoans) = 1296;
    parts.model.dd(m, SyndicatedReserve) = 1;
    for (int k = LoanLossReserve; k <= LoanLossReserveLast; ++k) parts.model.oo(m, k) = 0.5f;
    // Syndicated 300 prints 15.00%, and each of the five classes from LoanEndBalance maps to one
    // row, for example prime 220 / 2000 = 11.00%.
    parts.model.dd(m, SyndicatedLoans) = 300;
    parts.model.oo(m, LoanEndBalance) = 220;
    parts.model.oo(m, LoanEndBalance + 1) = 240;
    parts.model.oo(m, LoanEndBalance + 2) = 150;
    parts.model.oo(m, LoanEndBalance + 3) = 210;
    parts.model.oo(m, LoanEndBalance + 4) = 80;
    parts.model.oo(m, CreditCardReceivables) = 100;
    // Investment securities sum bills, both notes market values and municipals: 86 + 40 + 50 + 170
    // = 346, or 17.30%. The notes alone, 90, print 4.50%.
    parts.model.oo(m, TreasuryBills) = 86;
    parts.model.oo(m, OneYearNotesMarketValue) = 40;
    parts.model.oo(m, FiveYearNotesMarketValue) = 50;
    parts.model.oo(m, MunicipalSecurities) = 170;
    parts.model.oo(m, TotalCash) = 160;
    parts.model.oo(m, BankPremises) = 12;
    parts.model.oo(m, OtherAssets) = 4;
}

TEST(InstructorPage5, Values) {
    const test::ValueCase cases[] = {
        {"gross loans", 12.0, Assets, "65.00%"},
        {"syndicated", 13.5, Assets, "15.00%"},
        {"prime", 15.0, Assets, "11.00%"},
        {"high grade", 16.5, Assets, "12.00%"},
        {"medium", 18.0, Assets, "7.50%"},
        {"real estate", 19.5, Assets, "10.50%"},
        {"consumer", 21.0, Assets, "4.00%"},
        {"credit cards", 22.5, Assets, "5.00%"},
        {"reserves", 24.0, Assets, "0.20%"},
        {"investment securities", 25.5, Assets, "17.30%"},
        {"bills", 27.0, Assets, "4.30%"},
        {"notes", 28.5, Assets, "4.50%"},
        {"municipals", 30.0, Assets, "8.50%"},
        {"cash", 31.5, Assets, "8.00%"},
        {"premises", 33.0, Assets, "0.60%"},
        {"other", 34.5, Assets, "0.20%"},
        {"total assets of exactly 0.0009", 33.0,
         [](PageParts& parts, int m) {
             // 0.00009 / 0.0009 = 10.00%: total assets at the cutoff still divide.
             parts.model.oo(m, TotalResources) = 0.0009f;
             parts.model.oo(m, BankPremises) = 0.00009f;
         },
         "10.00%"},
    };
    test::CheckValueCases(PrintInstructorPage5, cases);
}

// A bank without total assets shows 0.00% on every row, and its zeros count in the averages.
TEST(InstructorPage5, BankWithoutAssets) {
    InstructorRig rig(2);
    Assets(rig.parts, 1);
    Assets(rig.parts, 2);
    // 0.00089 is under the cutoff, so every row of bank 2 prints 0.00%.
    rig.parts.model.oo(2, TotalResources) = 0.00089f;
    rig.Print(PrintInstructorPage5);
    // 1.5 steps exactly in binary, so the loop visits all sixteen value rows from 12.0 to 34.5.
    for (double row = 12.0; row <= 34.5; row += 1.5) EXPECT_EQ(rig.Cell(row, 2), "0.00%") << row;
    // Column 3 averages both banks with bank 2 as zero: (65.00 + 0) / 2 = 32.50%, and below (8.00
    // + 0) / 2 = 4.00%.
    EXPECT_EQ(rig.Cell(12.0, 3), "32.50%");
    EXPECT_EQ(rig.Cell(31.5, 3), "4.00%");
}

}  // namespace
}  // namespace tlx
