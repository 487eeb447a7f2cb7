// Instructor page I1: every line's label and row, and its value from hand-set figures: worked
// examples, the zero guards (single-precision ones and the scaled ones in double precision), the
// average over banks with a guarded zero among them.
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

TEST(InstructorPage1, Labels) {
    // Each entry pairs a row, in row units, with the label expected there; the five leading spaces
    // of the indented labels are part of the expected text.
    const test::LabelLine lines[] = {
        {10.5, "Stock price"},
        {12.0, "Percent change"},
        {13.5, "Price/earnings"},
        {15.0, "Earnings per share"},
        {16.5, "Percent change EPS"},
        {19.0, "Annualized growth rates %"},
        {20.5, "     Total assets"},
        {22.0, "     Commercial loans"},
        {23.5, "     Demand deposits"},
        {25.0, "     Time deposits"},
        {27.5, "Pertinent ratios"},
        {29.0, "     Capital adequacy"},
        {30.5, "     FF + FRB / T.A."},
        {32.0, "     Capital notes / equity"},
        {33.5, "     Muni loans / assets"},
        {35.0, "Operating income"},
        {36.5, "Net interest income"},
        {39.0, "Interest income"},
        {40.5, "     Loans"},
        {42.0, "     Loan port. avg %"},
        {43.5, "     Securities"},
        {45.0, "     Security port. avg %"},
        {46.5, "     Fed Funds"},
        {49.0, "Interest expense"},
        {50.5, "     MM TDs"},
        {52.0, "     CDs"},
        {53.5, "     Cap. notes"},
        {55.0, "     FRB + Fed Funds"},
        {56.5, "% Chg interest income"},
        {58.0, "% Chg interest expense"},
    };
    test::CheckLabels(PrintInstructorPage1, lines);
}

// Every item a line reads, and the worked examples of the page.
TEST(InstructorPage1, Values) {
    // Each case gives a name, the row, a setter run for bank m, and the text expected on that row.
    const test::ValueCase cases[] = {
        {"stock price", 10.5, [](PageParts& parts, int m) { parts.model.oo(m, StockPrice) = 30.04f; },
         "30.0"},
        {"price up from 25 to 30", 12.0,
         [](PageParts& parts, int m) {
             // 30 against 25 is (30 - 25) / 25 × 100 = 20.0, printed with one decimal.
             parts.model.oo(m, StockPrice) = 30;
             parts.model.oo(m, PrevStockPrice) = 25;
         },
         "20.0"},
        {"price/earnings over StockEPS", 13.5,
         [](PageParts& parts, int m) {
             // The expected 5.0 equals 30 / (4 × 1.5) from StockEPS; a smoothed figure of 2 as
             // divisor would give another value, and in the Guards cases it only decides between
             // that ratio and 0.
             parts.model.oo(m, StockPrice) = 30;
             parts.model.dd(m, StockEPS) = 1.5;
             parts.model.oo(m, SmoothedOperatingEPS) = 2;
         },
         "5.0"},
        {"net income over shares", 15.0,
         [](PageParts& parts, int m) {
             // -2.5 / 10 gives -0.25; the stored EarningsPerShare of 7 would print differently, so
             // the line computes its own quotient.
             parts.model.oo(m, NetIncome) = -2.5;
             parts.model.oo(m, SharesIssued) = 10;
             parts.model.oo(m, EarningsPerShare) = 7;  // the line works it out, it does not print item 55
         },
         "-0.25"},
        {"EPS change divides before it scales", 16.5,
         [](PageParts& parts, int m) {
             // (1.5 - 1.2) / 1.2 × 100 = 25.0; the case name holds that the quotient is taken
             // before the factor 100.
             parts.model.oo(m, EarningsPerShare) = 1.5;
             parts.model.oo(m, PrevEarningsPerShare) = 1.2;
         },
         "25.0"},
        {"total assets 1,000 to 1,050", 20.5,
         [](PageParts& parts, int m) {
             // 1,050 over 1,000 is a 5 percent quarter, and 5 × 4 gives the annualized 20.0.
             parts.model.oo(m, TotalResources) = 1050;
             parts.model.oo(m, PrevTotalResources) = 1000;
         },
         "20.0"},
        {"commercial loans against the start of the quarter", 22.0,
         [](PageParts& parts, int m) {
             // The first three start balances sum to 150 + 150 + 100 = 400, and 420 against that
             // is 5 percent a quarter, 20.0 a year; adding the fourth would make the sum 1,399 and
             // show a fall.
             parts.model.oo(m, LoanBeginBalance) = 150;
             parts.model.oo(m, LoanBeginBalance + 1) = 150;
             parts.model.oo(m, LoanBeginBalance + 2) = 100;
             parts.model.oo(m, LoanBeginBalance + 3) = 999;  // real estate is no commercial loan
             parts.model.oo(m, CommercialLoans) = 420;
         },
         "20.0"},
        {"demand deposits", 23.5,
         [](PageParts& parts, int m) {
             // 190 against 200 is -5 percent a quarter, annualized to -20.0.
             parts.model.oo(m, DemandDeposits) = 190;
             parts.model.oo(m, PrevDemandDeposits) = 200;
         },
         "-20.0"},
        {"time deposits", 25.0,
         [](PageParts& parts, int m) {
             // 505 against 500 is 1 percent a quarter, 4.0 a year.
             parts.model.oo(m, TimeDeposits) = 505;
             parts.model.oo(m, PrevTimeDeposits) = 500;
         },
         "4.0"},
        {"capital adequacy", 29.0,
         [](PageParts& parts, int m) { parts.model.oo(m, CapitalAdequacyRatio) = 1.234f; }, "1.23"},
        {"fed funds and FRB over total assets", 30.5,
         [](PageParts& parts, int m) {
             // (30 + 20) / 1,000 = 0.05, a plain ratio printed with two decimals.
             parts.model.oo(m, FedFundsPurchased) = 30;
             parts.model.oo(m, FrbBorrowing) = 20;
             parts.model.oo(m, TotalResources) = 1000;
         },
         "0.05"},
        {"capital notes over last quarter's equity", 32.0,
         [](PageParts& parts, int m) {
             // 20 / 80 = 0.25; the current equity of 500 would give 0.04, so the divisor is last
             // quarter's equity.
             parts.model.oo(m, CapitalNotes) = 20;
             parts.model.oo(m, PrevTotalEquity) = 80;
             parts.model.oo(m, TotalEquity) = 500;
         },
         "0.25"},
        {"municipals over total assets", 33.5,
         [](PageParts& parts, int m) {
             // 120 / 1,000 = 0.12.
             parts.model.oo(m, MunicipalSecurities) = 120;
             parts.model.oo(m, TotalResources) = 1000;
         },
         "0.12"},
        {"operating income", 35.0,
         [](PageParts& parts, int m) { parts.model.oo(m, OperatingIncomeAfterTax) = 3.25f; }, "3.250"},
        {"net interest income", 36.5,
         [](PageParts& parts, int m) {
             // 40 - 25.5 = 14.5, printed with three decimals like the other money lines.
             parts.model.oo(m, TotalInterestIncome) = 40;
             parts.model.oo(m, TotalInterestPaid) = 25.5;
         },
         "14.500"},
        {"loan interest", 40.5, [](PageParts& parts, int m) { parts.model.oo(m, LoanInterestIncome) = 25; },
         "25.000"},
        {"loan portfolio yield", 42.0,
         [](PageParts& parts, int m) {
             // 25 / 1,000 is 0.025 a quarter; times 400 it gives the 10.00 percent yield.
             parts.model.oo(m, LoanInterestIncome) = 25;
             parts.model.oo(m, NetLoans) = 1000;
         },
         "10.00"},
        {"securities interest", 43.5,
         [](PageParts& parts, int m) { parts.model.oo(m, SecuritiesInterestIncome) = 5.125f; }, "5.125"},
        {"security portfolio yield", 45.0,
         [](PageParts& parts, int m) {
             // 5 / 400 × 400 = 5.00.
             parts.model.oo(m, SecuritiesInterestIncome) = 5;
             parts.model.oo(m, TotalSecurities) = 400;
         },
         "5.00"},
        {"fed funds interest", 46.5,
         [](PageParts& parts, int m) { parts.model.oo(m, FedFundsSoldInterest) = 1.5; }, "1.500"},
        {"money-market interest", 50.5,
         [](PageParts& parts, int m) { parts.model.oo(m, SavingsInterest) = 7.25; }, "7.250"},
        {"CD interest", 52.0, [](PageParts& parts, int m) { parts.model.oo(m, CDInterest) = 2.75; }, "2.750"},
        {"capital notes interest", 53.5,
         [](PageParts& parts, int m) { parts.model.oo(m, CapitalNotesInterest) = 0.5; }, "0.500"},
        {"borrowing interest", 55.0,
         [](PageParts& parts, int m) { parts.model.oo(m, BorrowingInterest) = 0.125; }, "0.125"},
        {"change of interest income", 56.5,
         [](PageParts& parts, int m) {
             // (40 - 32) / 32 × 100 = 25.00, two decimals and not annualized.
             parts.model.oo(m, TotalInterestIncome) = 40;
             parts.model.oo(m, PrevTotalInterestIncome) = 32;
         },
         "25.00"},
        {"change of interest expense", 58.0,
         [](PageParts& parts, int m) {
             // (24 - 32) / 32 × 100 = -25.00, the same rule as the line above.
             parts.model.oo(m, TotalInterestPaid) = 24;
             parts.model.oo(m, PrevTotalInterestPaid) = 32;
         },
         "-25.00"},
    };
    test::CheckValueCases(PrintInstructorPage1, cases);
}

// The zero guards: below 0.0009 in absolute value gives 0, exactly 0.0009 (as a single) the ratio;
// the scaled guards of price/earnings, EPS and the portfolio yields in double precision.
TEST(InstructorPage1, Guards) {
    // Cases that name a zero figure from last quarter leave that item unset.
    const test::ValueCase cases[] = {
        {"last price 0", 12.0, [](PageParts& parts, int m) { parts.model.oo(m, StockPrice) = 30; }, "0.0"},
        {"last price -0.00089", 12.0,
         [](PageParts& parts, int m) {
             parts.model.oo(m, StockPrice) = 30;
             // |-0.00089| is below 0.0009, so the change prints 0.0 even though the ratio would be
             // huge.
             parts.model.oo(m, PrevStockPrice) = -0.00089f;
         },
         "0.0"},
        {"last price 0.0009", 12.0,
         [](PageParts& parts, int m) {
             parts.model.oo(m, StockPrice) = 0.0018f;
             // 0.0009 as a single passes the guard, and 0.0018 against it is a doubling, 100.0.
             parts.model.oo(m, PrevStockPrice) = 0.0009f;
         },
         "100.0"},
        {"smoothed EPS beyond 4 / 0.0009", 13.5,
         [](PageParts& parts, int m) {
             parts.model.oo(m, StockPrice) = 30;
             parts.model.dd(m, StockEPS) = 1.5;
             // 4 / 5000 = 0.0008 falls below 0.0009, so the line prints 0.0 instead of 5.0.
             parts.model.oo(m, SmoothedOperatingEPS) = 5000;
         },
         "0.0"},
        {"smoothed EPS 4000: 4 / 4000 = 0.001 is no zero", 13.5,
         [](PageParts& parts, int m) {
             parts.model.oo(m, StockPrice) = 30;
             parts.model.dd(m, StockEPS) = 1.5;
             // 4 / 4000 = 0.001 passes, and the line keeps 30 / (4 × 1.5) = 5.0.
             parts.model.oo(m, SmoothedOperatingEPS) = 4000;
         },
         "5.0"},
        {"smoothed EPS 0 leaves the ratio over StockEPS", 13.5,
         [](PageParts& parts, int m) {
             // Smoothed EPS stays unset, and the expected 5.0 shows that a zero there does not
             // zero the line.
             parts.model.oo(m, StockPrice) = 30;
             parts.model.dd(m, StockEPS) = 1.5;
         },
         "5.0"},
        {"last EPS 0", 16.5, [](PageParts& parts, int m) { parts.model.oo(m, EarningsPerShare) = 1; }, "0.0"},
        {"last EPS 0.000008 (times 100 below the guard)", 16.5,
         [](PageParts& parts, int m) {
             parts.model.oo(m, EarningsPerShare) = 1;
             // 0.000008 × 100 = 0.0008 is under the guard, so the EPS change prints 0.0.
             parts.model.oo(m, PrevEarningsPerShare) = 0.000008f;
         },
         "0.0"},
        {"last EPS 0.00001 (times 100 above it)", 16.5,
         [](PageParts& parts, int m) {
             // 0.00001 × 100 = 0.001 passes; 0.00002 against 0.00001 is up 100.0.
             parts.model.oo(m, EarningsPerShare) = 0.00002f;
             parts.model.oo(m, PrevEarningsPerShare) = 0.00001f;
         },
         "100.0"},
        {"last total assets 0.0008", 20.5,
         [](PageParts& parts, int m) {
             parts.model.oo(m, TotalResources) = 1000;
             // 0.0008 is under the guard, so a total of 1,000 does not print a vast growth rate.
             parts.model.oo(m, PrevTotalResources) = 0.0008f;
         },
         "0.0"},
        {"commercial loans at the start 0.0004 + 0.0004", 22.0,
         [](PageParts& parts, int m) {
             // The two start balances sum to 0.0008, under the guard, so 420 of loans yields 0.0.
             parts.model.oo(m, LoanBeginBalance) = 0.0004f;
             parts.model.oo(m, LoanBeginBalance + 1) = 0.0004f;
             parts.model.oo(m, CommercialLoans) = 420;
         },
         "0.0"},
        {"no demand deposits last quarter", 23.5,
         [](PageParts& parts, int m) { parts.model.oo(m, DemandDeposits) = 9; }, "0.0"},
        {"no time deposits last quarter", 25.0,
         [](PageParts& parts, int m) { parts.model.oo(m, TimeDeposits) = 9; }, "0.0"},
        {"no total assets", 30.5, [](PageParts& parts, int m) { parts.model.oo(m, FrbBorrowing) = 9; },
         "0.00"},
        {"no equity last quarter", 32.0,
         [](PageParts& parts, int m) { parts.model.oo(m, CapitalNotes) = 20; }, "0.00"},
        {"no total assets for municipals", 33.5,
         [](PageParts& parts, int m) { parts.model.oo(m, MunicipalSecurities) = 9; }, "0.00"},
        {"net loans 0", 42.0, [](PageParts& parts, int m) { parts.model.oo(m, LoanInterestIncome) = 25; },
         "0.00"},
        {"net loans 0.000002 (times 400 below the guard)", 42.0,
         [](PageParts& parts, int m) {
             // 0.000002 × 400 = 0.0008 fails the guard, so the yield prints 0.00.
             parts.model.oo(m, LoanInterestIncome) = 25;
             parts.model.oo(m, NetLoans) = 0.000002f;
         },
         "0.00"},
        {"net loans 0.0001 (times 400 above it)", 42.0,
         [](PageParts& parts, int m) {
             // 0.0001 × 400 = 0.04 passes, and 0.00000025 / 0.0001 × 400 = 1.00.
             parts.model.oo(m, LoanInterestIncome) = 0.00000025f;
             parts.model.oo(m, NetLoans) = 0.0001f;
         },
         "1.00"},
        {"securities 0.000002", 45.0,
         [](PageParts& parts, int m) {
             // This gives the same 0.0008 product as the net-loans case, so the security yield
             // also prints 0.00.
             parts.model.oo(m, SecuritiesInterestIncome) = 5;
             parts.model.oo(m, TotalSecurities) = 0.000002f;
         },
         "0.00"},
        {"no interest income last quarter", 56.5,
         [](PageParts& parts, int m) { parts.model.oo(m, TotalInterestIncome) = 9; }, "0.00"},
        {"no interest expense last quarter", 58.0,
         [](PageParts& parts, int m) { parts.model.oo(m, TotalInterestPaid) = 9; }, "0.00"},
    };
    test::CheckValueCases(PrintInstructorPage1, cases);
}

// The average divides the sum of the printed values, a guarded 0 included, by the banks in play.
TEST(InstructorPage1, AverageCountsGuardedZeros) {
    // Each bank gets 1,050 in total assets; bank 2 alone has a previous total of 0, and the stock
    // prices are 10, 20 and 30.
    const BankSetter set = [](PageParts& parts, int m) {
        parts.model.oo(m, TotalResources) = 1050;
        parts.model.oo(m, PrevTotalResources) = m == 2 ? 0.0f : 1000.0f;
        parts.model.oo(m, StockPrice) = 10.0f * m;
    };
    // Bank 2's guarded column prints 0.0.
    EXPECT_EQ(PrintedCell(PrintInstructorPage1, 20.5, set, 3, 2), "0.0");
    // Column 4, one past the three banks, averages (20.0 + 0.0 + 20.0) / 3 = 13.33, printed as
    // 13.3; leaving the zero out would give 20.0.
    EXPECT_EQ(PrintedCell(PrintInstructorPage1, 20.5, set, 3, 4), "13.3");
    // The prices 10, 20 and 30 average 20.0.
    EXPECT_EQ(PrintedCell(PrintInstructorPage1, 10.5, set, 3, 4), "20.0");
    // One bank: the average repeats it.
    EXPECT_EQ(PrintedCell(PrintInstructorPage1, 20.5, set, 1, 2), "20.0");
}

}  // namespace
}  // namespace tlx
