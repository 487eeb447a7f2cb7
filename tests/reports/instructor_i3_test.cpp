// Instructor page I3: labels and rows, the worked decomposition of return on equity, margin and
// spread, burden and overhead cover, interest costs, liabilities over total assets, the guards
// (spread included) and an average with guarded zeros.
#include <gtest/gtest.h>

#include <string>

#include "instructor_page_rig.h"
#include "state/items.h"
#include "support/page_parts.h"

namespace tlx {
namespace {

using test::BankSetter;
using test::PageParts;
using test::PrintedCell;

// Checks instructor page I3 cell by cell. Each case hands a setter that writes one bank's
// quarterly figures into the model, prints the page, and compares the exact text at one row
// position. Profitable, Margins and Overhead each build one quarter whose rows can all be traced
// from the same numbers. Balance and Cost return setters for a single item, capturing their
// arguments by value so they can sit in the case tables. Many rows multiply the quarter by four,
// for example return on equity 2.5 × 4 / 80 = 12.50%, while spread and the revenue shares stay
// quarterly.
TEST(InstructorPage3, Labels) {
    // Each entry pairs a row position with the exact text expected there. The two leading spaces
    // of the indented sub-rows are part of what is compared.
    const test::LabelLine lines[] = {
        {10.5, "Performance Ratios"},
        {12.0, "Return on Equity"},
        {13.5, "Return on Assets"},
        {15.0, "Equity Multiplier"},
        {16.5, "Profit Margin"},
        {18.0, "Asset Utilization"},
        {19.5, "Net Interest Margin"},
        {21.0, "Earnings Base"},
        {22.5, "Spread"},
        {24.0, "Burden/Total Assets"},
        {25.5, "Non Int Inc/ Ovrhd Exp"},
        {28.0, "Expense Control: PM Components"},
        {29.5, "Int Exp / Total Rev."},
        {31.0, "Average Interest cost of liabilities:"},
        {32.5, "  Public Funds"},
        {34.0, "  CD's"},
        {35.5, "  Savings Deposits"},
        {37.0, "  Fed Funds Purchased"},
        {38.5, "  FRB Borrowing"},
        {40.0, "  Capital Notes"},
        {42.5, "Liabilities (Percent of Total Assets)"},
        {44.0, "Demand Deposit Accts:"},
        {45.5, "  Commercial"},
        {47.0, "  Consumer"},
        {48.5, "  Public Funds"},
        {50.0, "Time Deposit Accts:"},
        {51.5, "  Money Market Savings"},
        {53.0, "  Certificates of Deposit"},
        {54.5, "  Public Funds"},
        {56.0, "Fed Funds Purchased"},
        {57.5, "FRB Borrowing"},
        {59.0, "Capital Notes"},
        {60.5, "Other Borrowing"},
        {62.0, "Int. Bearing Liabs"},
        {63.5, "Stockholders' Equity"},
    };
    test::CheckLabels(PrintInstructorPage3, lines);
}

// Total assets 1,000 and equity 80; net income 2.5 and total revenue 25 in the quarter.
void Profitable(PageParts& parts, int m) {
    // These four figures trace the decomposition. Return on assets is 2.5 × 4 / 1000 = 1.00% and
    // the multiplier is 1000 / 80 = 12.50, so return on equity is 1.00% × 12.50 = 12.50%. Profit
    // margin 2.5 / 25 = 10.00% times asset utilization 25 × 4 / 1000 = 0.1000 gives the same
    // 1.00%.
    parts.model.oo(m, TotalResources) = 1000;
    parts.model.oo(m, TotalEquity) = 80;
    parts.model.oo(m, NetIncome) = 2.5;
    parts.model.oo(m, GrossOperatingIncome) = 25;
}

// Earning assets 100 (10 + 30 + 60) earning 1.5, interest-bearing liabilities 80 (10 + 60 + 10)
// costing 0.8, in the quarter.
void Margins(PageParts& parts, int m) {
    // Net interest margin is (1.5 − 0.8) × 4 over the earning assets of 100, which is 0.0280; over
    // total assets it would be 0.0028. Earnings base is 100 / 1000 = 0.1000. Spread is 1.5 / 100 −
    // 0.8 / 80 = 0.0050 and is not multiplied by four.
    parts.model.oo(m, TotalResources) = 1000;
    // Fed funds sold, securities and net loans are the three earning-asset items; the spread and
    // margin guard cases zero or shrink exactly these.
    parts.model.oo(m, FedFundsSold) = 10;
    parts.model.oo(m, TotalSecurities) = 30;
    parts.model.oo(m, NetLoans) = 60;
    parts.model.oo(m, TotalInterestIncome) = 1.5;
    // These three liabilities make the 80 that row 62.0 prints as 8.00% of total assets.
    parts.model.oo(m, FedFundsPurchased) = 10;
    parts.model.oo(m, TimeDeposits) = 60;
    parts.model.oo(m, FrbBorrowing) = 10;
    parts.model.oo(m, TotalInterestPaid) = 0.8;
}

// Noninterest income 3 (1 + 2); occupancy 1, salaries 2 (with benefits 4), business development
// 0.5 and other expenses 1.
void Overhead(PageParts& parts, int m) {
    // Burden uses salaries without benefits: (3 − (1 + 2 + 0.5 + 1)) × 4 / 1000 = −0.0060.
    // Overhead cover uses salaries and benefits: 3 / (1 + 4 + 0.5 + 1) = 0.4615. Setting the two
    // salary items to different values is what tells the rows apart.
    parts.model.oo(m, TotalResources) = 1000;
    parts.model.oo(m, NetServiceChargeIncome) = 1;
    parts.model.oo(m, FeesAndOtherIncome) = 2;
    parts.model.oo(m, OccupancyExpense) = 1;
    parts.model.oo(m, Salaries) = 2;
    parts.model.oo(m, SalariesAndBenefits) = 4;
    parts.model.oo(m, BusinessDevelopmentExpense) = 0.5;
    parts.model.oo(m, OtherExpenses) = 1;
}

// A balance and its interest for the quarter, and total assets of 1,000.
BankSetter Balance(int item, float value) {
    // Total assets of 1,000 make each printed percent the balance divided by ten, so 314.3 prints
    // as 31.43%.
    return [item, value](PageParts& parts, int m) {
        parts.model.oo(m, TotalResources) = 1000;
        parts.model.oo(m, item) = value;
    };
}
BankSetter Cost(int interest, int balance) {
    return [interest, balance](PageParts& parts, int m) {
        // 1.5 × 4 / 100 = 6.00% a year. No total assets are set, and the rows still print 6.00%,
        // so they divide only by the balance.
        parts.model.oo(m, interest) = 1.5;
        parts.model.oo(m, balance) = 100;
    };
}

TEST(InstructorPage3, Values) {
    // Each case names the row, the setter and the exact printed text, so the format is checked
    // together with the value: two-decimal percents, and four decimals for the margin rows.
    const test::ValueCase cases[] = {
        {"return on equity", 12.0, Profitable, "12.50%"},
        {"return on assets", 13.5, Profitable, "1.00%"},
        {"equity multiplier", 15.0, Profitable, "12.50"},
        {"profit margin", 16.5, Profitable, "10.00%"},
        {"asset utilization", 18.0, Profitable, "0.1000"},
        {"net interest margin", 19.5, Margins, "0.0280"},
        {"earnings base", 21.0, Margins, "0.1000"},
        {"spread, a quarterly figure", 22.5, Margins, "0.0050"},
        {"burden with salaries without benefits", 24.0, Overhead, "-0.0060"},
        {"overhead cover with salaries and benefits", 25.5, Overhead, "0.4615"},
        {"interest over total revenue", 29.5,
         [](PageParts& parts, int m) {
             // The interest share of revenue is not annualized: 10 / 40 = 25.00%.
             parts.model.oo(m, TotalInterestPaid) = 10;
             parts.model.oo(m, GrossOperatingIncome) = 40;
         },
         "25.00%"},
        {"public time deposits", 32.5, Cost(PublicTimeDepositInterest, PublicTimeDeposits), "6.00%"},
        {"CDs", 34.0, Cost(CDInterest, PrivateCDs), "6.00%"},
        {"savings", 35.5, Cost(SavingsInterest, MoneyMarketSavings), "6.00%"},
        {"fed funds purchased", 37.0, Cost(FedFundsPurchasedInterest, FedFundsPurchased), "6.00%"},
        {"FRB borrowing", 38.5, Cost(FrbBorrowingInterest, FrbBorrowing), "6.00%"},
        {"capital notes", 40.0, Cost(CapitalNotesInterest, CapitalNotes), "6.00%"},
        {"demand deposits", 44.0, Balance(DemandDeposits, 314.3f), "31.43%"},
        {"commercial with due to banks", 45.5,
         [](PageParts& parts, int m) {
             // The commercial row adds what is due to banks: (141.2 + 50) / 1000 = 19.12%.
             parts.model.oo(m, TotalResources) = 1000;
             parts.model.oo(m, DueToBanks) = 50;
             parts.model.oo(m, CommercialDemandDeposits) = 141.2f;
         },
         "19.12%"},
        {"consumer", 47.0, Balance(RegularCheckingDeposits, 89.2f), "8.92%"},
        {"public demand deposits", 48.5, Balance(PublicDemandDeposits, 33.8f), "3.38%"},
        {"time deposits", 50.0, Balance(TimeDeposits, 608.3f), "60.83%"},
        {"money-market savings", 51.5, Balance(MoneyMarketSavings, 438.0f), "43.80%"},
        {"certificates of deposit", 53.0, Balance(PrivateCDs, 95.1f), "9.51%"},
        {"public time deposits", 54.5, Balance(PublicTimeDeposits, 75.2f), "7.52%"},
        {"fed funds purchased", 56.0, Balance(FedFundsPurchased, 12.5f), "1.25%"},
        {"FRB borrowing", 57.5, Balance(FrbBorrowing, 7.5f), "0.75%"},
        {"capital notes", 59.0, Balance(CapitalNotes, 6.6f), "0.66%"},
        {"other borrowing", 60.5, Balance(OtherLiabilities, 8.3f), "0.83%"},
        {"interest-bearing liabilities", 62.0, Margins, "8.00%"},
        {"equity", 63.5, Balance(TotalEquity, 60.8f), "6.08%"},
    };
    test::CheckValueCases(PrintInstructorPage3, cases);
}

TEST(InstructorPage3, Guards) {
    const test::ValueCase cases[] = {
        {"equity below 0.0009: no return on equity", 12.0,
         [](PageParts& parts, int m) {
             Profitable(parts, m);
             // 0.0008 is under the 0.0009 cutoff, so return on equity prints 0.00% instead of 10 /
             // 0.0008.
             parts.model.oo(m, TotalEquity) = 0.0008f;
         },
         "0.00%"},
        {"equity below 0.0009: no multiplier", 15.0,
         [](PageParts& parts, int m) {
             Profitable(parts, m);
             // The cutoff goes by size: −0.0008 also counts as no equity, while −50 in the next
             // cases still divides.
             parts.model.oo(m, TotalEquity) = -0.0008f;
         },
         "0.00"},
        {"negative equity: negative multiplier", 15.0,
         [](PageParts& parts, int m) {
             Profitable(parts, m);
             // 1000 / −50 = −20.00.
             parts.model.oo(m, TotalEquity) = -50;
         },
         "-20.00"},
        {"negative equity: return of the opposite sign", 12.0,
         [](PageParts& parts, int m) {
             Profitable(parts, m);
             // 2.5 × 4 / −50 = −20.00%: a profit over negative equity prints as a negative return.
             parts.model.oo(m, TotalEquity) = -50;
         },
         "-20.00%"},
        {"total assets of exactly 0.0009 divide", 44.0,
         [](PageParts& parts, int m) {
             // 0.00045 / 0.0009 = 50.00%; the cutoff is inclusive, so 0.0009 itself divides.
             parts.model.oo(m, TotalResources) = 0.0009f;
             parts.model.oo(m, DemandDeposits) = 0.00045f;
         },
         "50.00%"},
        {"total assets of 0.00089 do not", 44.0,
         [](PageParts& parts, int m) {
             // 0.00089 is just under the cutoff, so the row prints 0.00% although the quotient
             // would be about 50%.
             parts.model.oo(m, TotalResources) = 0.00089f;
             parts.model.oo(m, DemandDeposits) = 0.00045f;
         },
         "0.00%"},
        {"no FRB borrowing", 38.5,
         [](PageParts& parts, int m) { parts.model.oo(m, FrbBorrowingInterest) = 0.1f; }, "0.00%"},
        {"no earning assets: no spread", 22.5,
         [](PageParts& parts, int m) {
             Margins(parts, m);
             // With no earning assets the spread prints 0 rather than 0 − 0.8 / 80 = −0.0100, so a
             // missing yield side zeroes the whole spread.
             parts.model.oo(m, FedFundsSold) = 0;
             parts.model.oo(m, TotalSecurities) = 0;
             parts.model.oo(m, NetLoans) = 0;
         },
         "0.0000"},
        {"no interest-bearing liabilities: no spread", 22.5,
         [](PageParts& parts, int m) {
             Margins(parts, m);
             // With no interest-bearing liabilities the spread is again 0, not 1.5 / 100 = 0.0150.
             parts.model.oo(m, FedFundsPurchased) = 0;
             parts.model.oo(m, TimeDeposits) = 0;
             parts.model.oo(m, FrbBorrowing) = 0;
         },
         "0.0000"},
        {"no earning assets: no margin", 19.5,
         [](PageParts& parts, int m) {
             Margins(parts, m);
             // Earning assets of 0.0008 fall under the cutoff, so the margin prints 0.0000
             // although interest income and expense are set.
             parts.model.oo(m, FedFundsSold) = 0.0004f;
             parts.model.oo(m, TotalSecurities) = 0.0004f;
             parts.model.oo(m, NetLoans) = 0;
         },
         "0.0000"},
        {"no overhead", 25.5, [](PageParts& parts, int m) { parts.model.oo(m, FeesAndOtherIncome) = 2; },
         "0.0000"},
    };
    test::CheckValueCases(PrintInstructorPage3, cases);
}

// Three banks of which only the first borrows from the FRB, at 6.00% a year.
TEST(InstructorPage3, AverageCountsBanksWithoutBorrowing) {
    const BankSetter set = [](PageParts& parts, int m) {
        // Only bank 1 gets 1.5 of interest on a balance of 100; banks 2 and 3 have no FRB balance
        // and print 0.00%.
        if (m == 1) Cost(FrbBorrowingInterest, FrbBorrowing)(parts, m);
    };
    // The last two arguments give three banks and the column to read.
    EXPECT_EQ(PrintedCell(PrintInstructorPage3, 38.5, set, 3, 1), "6.00%");
    EXPECT_EQ(PrintedCell(PrintInstructorPage3, 38.5, set, 3, 2), "0.00%");
    // Column 4 averages the three banks: (6.00 + 0 + 0) / 3 = 2.00%. Banks without borrowing enter
    // the mean as zeros rather than being left out.
    EXPECT_EQ(PrintedCell(PrintInstructorPage3, 38.5, set, 3, 4), "2.00%");
}

}  // namespace
}  // namespace tlx
