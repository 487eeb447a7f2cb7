// Instructor page I7: labels and rows, the repriceable assets, liabilities and gaps with the
// consumer-loan ladder, capital ratios and growth, expenses and figures per branch, the guards
// and an average with guarded zeros.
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
using test::SetItems;

// Checks instructor page I7, the interest-rate, capital and operational-risk rows. Risk fills one
// bank so every row can be traced, including items that must not count, such as a CD rate and a
// syndicated slot beyond a year. The consumer-ladder test varies only consumer loans, their
// payment and real-estate loans, to pin what reprices within three months and within a year. The
// guard cases cover the divisors of growth, payout, per-branch figures and total assets. The last
// test shows a bank without total assets averaging in as zero while its per-branch figures still
// print.
TEST(InstructorPage7, Labels) {
    const test::LabelLine lines[] = {
        {10.5, "Interest Rate Risk"},
        {12.0, "Repriceable Assets / Total Assets:"},
        {13.5, "  Within three months"},
        {15.0, "  Within one year"},
        {16.5, "Repriceable liabilities / Total Assets"},
        {18.0, "  Within three months"},
        {19.5, "  Within one year"},
        {21.0, "Repriceable Gap / Total Assets"},
        {22.5, "  Within three months"},
        {24.0, "  Within one year"},
        {26.5, "Capital Risk"},
        {28.0, "Total Equity"},
        {29.5, "  / Total Assets"},
        {31.0, " Total Qualifying Capital"},
        {32.5, "  / Total Assets"},
        {34.0, "Capital Notes"},
        {35.5, "  / Total Assets"},
        {37.0, "Cash Dividends"},
        {38.5, "  / Net Income"},
        {40.0, "Annualized growth"},
        {41.5, "  in Total Equity"},
        {43.0, "Annualized growth"},
        {44.5, "  in Tot Qual Capital"},
        {47.0, "Operational Risk"},
        {48.5, "Personnel Expense"},
        {50.0, "  / Total Assets"},
        {51.5, "Occupancy Expense"},
        {53.0, "  / Total Assets"},
        {54.5, "Business Development Expense"},
        {56.0, "  / Total Assets"},
        {57.5, "Total Assets"},
        {59.0, "  / Number of branches"},
        {60.5, "Total Deposits"},
        {62.0, "  / Number of branches"},
        {63.5, "Total Loans"},
        {65.0, "  / Number of branches"},
    };
    test::CheckLabels(PrintInstructorPage7, lines);
}

// The ladder test below varies these three items alone.
constexpr int ConsumerPayments = NextQuarterPayments + 4;  // item 101
constexpr int ConsumerLoans = LoanEndBalance + 4;          // item 88
constexpr int RealEstateLoans = LoanEndBalance + 3;        // item 87

// Total assets 1,000. Repriceable within three months: 450 of assets (securities 106, fed funds
// 14, syndicated 20, commercial 100, real estate 150, this quarter's consumer payment 10, cards
// 50) and 330 of liabilities; within one year 500 of assets (30 more syndicated, 30 more consumer
// payments) and 390 of liabilities.
void Risk(PageParts& parts, int m) {
    // Repriceable assets and liabilities give gaps of (450 − 330) / 1000 = 12.00% within three
    // months and (500 − 390) / 1000 = 11.00% within a year.
    parts.model.oo(m, TotalResources) = 1000;
    parts.model.oo(m, OneYearNotesMarketValue) = 10;
    parts.model.oo(m, TreasuryBills) = 20;
    parts.model.oo(m, FiveYearNotesMarketValue) = 30;
    SetItems(parts, m, MuniBMarketValue, MuniBMarketValueLast, 1);
    SetItems(parts, m, MuniAMarketValue, MuniAMarketValueLast, 0.5f);
    parts.model.oo(m, FedFundsSold) = 14;
    // Slot 5 of the syndicated ladder, set to 99, must stay out of both the three-month and the
    // one-year rows.
    parts.model.dd(m, SyndicatedAmountLadder + 1) = 20;
    parts.model.dd(m, SyndicatedAmountLadder + 2) = 5;
    parts.model.dd(m, SyndicatedAmountLadder + 3) = 5;
    parts.model.dd(m, SyndicatedAmountLadder + 4) = 10;
    parts.model.dd(m, SyndicatedAmountLadder + 5) = 99;  // beyond a year
    parts.model.oo(m, CommercialLoans) = 100;
    parts.model.oo(m, RealEstateLoans) = 150;
    // A consumer balance of 50 with payments of 10 reprices 10 within three months and 40 within a
    // year, as the ladder test traces.
    parts.model.oo(m, ConsumerLoans) = 50;
    parts.model.oo(m, ConsumerPayments) = 10;
    parts.model.oo(m, CreditCardReceivables) = 50;

    parts.model.oo(m, MoneyMarketSavings) = 200;
    parts.model.oo(m, PublicTimeDeposits) = 50;
    parts.model.oo(m, DemandDeposits) = 300;
    parts.model.oo(m, CD3M + 1) = 10;
    parts.model.oo(m, CD6MSlot1 + 1) = 5;
    parts.model.oo(m, CD1YSlot1 + 1) = 5;
    parts.model.oo(m, FedFundsPurchased) = 20;
    parts.model.oo(m, FrbBorrowing) = 8;
    for (int issue = 0; issue < 4; ++issue) {
        parts.model.oo(m, CapitalNotesTable + 4 * issue) = 7;  // the other members of an issue
        parts.model.oo(m, CapitalNotesTable + 4 * issue + 3) = 40;
    }
    parts.model.oo(m, CD6M + 1) = 10;
    parts.model.oo(m, CD1YSlot2 + 1) = 10;
    parts.model.oo(m, CD1YSlot3 + 1) = 10;
    parts.model.oo(m, CD1Y + 1) = 24;
    parts.model.oo(m, CD1Y) = 999;  // a rate, not an amount

    parts.model.oo(m, TotalEquity) = 60;
    // Equity growth is (60 − 57.5) / 57.5 × 4 = 17.39%, and equity over assets is 60 / 1000 =
    // 6.00%.
    parts.model.oo(m, PrevTotalEquity) = 57.5f;
    // Qualifying capital adds half the reserves: 70 + (2 + six × 1) / 2 = 74, which is 7.40%. Last
    // quarter it was 65 + (1 + six × 0.5) / 2 = 67, so growth is (74 − 67) / 67 × 4 = 41.79%.
    parts.model.oo(m, CapitalNotesAndEquity) = 70;
    parts.model.dd(m, SyndicatedReserve) = 2;
    SetItems(parts, m, LoanLossReserve, LoanLossReserveLast, 1);
    parts.model.oo(m, PrevCapitalNotesAndEquity) = 65;
    parts.model.dd(m, SyndicatedReserveBegin) = 1;
    SetItems(parts, m, LoanLossReserveBegin, LoanLossReserveBeginLast, 0.5f);
    parts.model.oo(m, CapitalNotes) = 10;
    // Payout is not annualized: 1.5 / 5 = 30.00%.
    parts.model.oo(m, DividendDeclared) = 1.5f;
    parts.model.oo(m, NetIncome) = 5;

    // Operational rows annualize over total assets: 3.5 × 4 / 1000 = 1.40%. Salaries of 99 must
    // not count.
    parts.model.oo(m, SalariesAndBenefits) = 3.5f;
    parts.model.oo(m, Salaries) = 99;
    parts.model.oo(m, OccupancyExpense) = 1;
    parts.model.oo(m, BusinessDevelopmentExpense) = 0.625f;
    // Per-branch rows divide by Branches less 4: 1000 / 10 = 100.000, 850 / 10 = 85.000, and net
    // loans 620 / 10 = 62.000.
    parts.model.oo(m, Branches) = 14;
    parts.model.oo(m, TotalDeposits) = 850;
    parts.model.oo(m, NetLoans) = 620;
}

TEST(InstructorPage7, Values) {
    const test::ValueCase cases[] = {
        {"assets within three months", 13.5, Risk, "45.00%"},
        {"assets within one year", 15.0, Risk, "50.00%"},
        {"liabilities within three months", 18.0, Risk, "33.00%"},
        {"liabilities within one year", 19.5, Risk, "39.00%"},
        {"gap within three months", 22.5, Risk, "12.00%"},
        {"gap within one year", 24.0, Risk, "11.00%"},
        {"equity", 29.5, Risk, "6.00%"},
        {"qualifying capital with half the reserves", 32.5, Risk, "7.40%"},
        {"capital notes", 35.5, Risk, "1.00%"},
        {"payout", 38.5, Risk, "30.00%"},
        {"equity growth per year", 41.5, Risk, "17.39%"},
        {"qualifying capital growth per year", 44.5, Risk, "41.79%"},
        {"personnel per year", 50.0, Risk, "1.40%"},
        {"occupancy per year", 53.0, Risk, "0.40%"},
        {"business development per year", 56.0, Risk, "0.25%"},
        {"assets per branch (the item less 4)", 59.0, Risk, "100.000"},
        {"deposits per branch", 62.0, Risk, "85.000"},
        {"net loans per branch", 65.0, Risk, "62.000"},
    };
    test::CheckValueCases(PrintInstructorPage7, cases);
}

// The consumer ladder: one payment within three months, up to three more within the year while
// the balance, less 0.3333 of a payment and the first payment, lasts; real-estate loans count in
// full within three months and add nothing within the year.
TEST(InstructorPage7, ConsumerAndRealEstateLoans) {
    const auto loans = [](float consumer, float payment, float realEstate) -> BankSetter {
        return [=](PageParts& parts, int m) {
            // Total assets of 100 make each printed percent equal the amount repriced.
            parts.model.oo(m, TotalResources) = 100;
            parts.model.oo(m, ConsumerLoans) = consumer;
            parts.model.oo(m, ConsumerPayments) = payment;
            parts.model.oo(m, RealEstateLoans) = realEstate;
        };
    };
    // The year adds to the first payment the balance less 0.3333 of a payment and less that
    // payment, capped at three payments. 50 − 3.333 − 10 = 36.67 caps at 30, giving 40. 30 − 3.333
    // − 10 = 16.67, giving 26.67. 12 leaves nothing, so only the 10 counts.
    const test::ValueCase cases[] = {
        {"12 with payments of 10, three months", 13.5, loans(12, 10, 0), "10.00%"},
        {"12 with payments of 10, a year", 15.0, loans(12, 10, 0), "10.00%"},
        {"50 with payments of 10, three months", 13.5, loans(50, 10, 0), "10.00%"},
        {"50 with payments of 10, a year", 15.0, loans(50, 10, 0), "40.00%"},
        {"30 with payments of 10: 16.667 left after the first", 15.0, loans(30, 10, 0), "26.67%"},
        {"real estate, three months", 13.5, loans(0, 0, 50), "50.00%"},
        {"real estate, a year", 15.0, loans(0, 0, 50), "50.00%"},
    };
    test::CheckValueCases(PrintInstructorPage7, cases);
}

TEST(InstructorPage7, Guards) {
    const test::ValueCase cases[] = {
        {"no branches shown", 59.0,
         [](PageParts& parts, int m) {
             Risk(parts, m);
             // 4 − 4 leaves no branches, so assets per branch print 0.000.
             parts.model.oo(m, Branches) = 4;
         },
         "0.000"},
        {"no equity last quarter", 41.5,
         [](PageParts& parts, int m) {
             Risk(parts, m);
             // Equity growth has no base and prints 0.00%.
             parts.model.oo(m, PrevTotalEquity) = 0;
         },
         "0.00%"},
        {"no qualifying capital last quarter", 44.5,
         [](PageParts& parts, int m) {
             Risk(parts, m);
             // −2 plus half of last quarter's reserves of 4 leaves no qualifying capital, so its
             // growth prints 0.00%.
             parts.model.oo(m, PrevCapitalNotesAndEquity) = -2;
         },
         "0.00%"},
        {"a loss: payout of the opposite sign", 38.5,
         [](PageParts& parts, int m) {
             Risk(parts, m);
             // Payout keeps the sign of net income: 1 / −4 = −25.00%.
             parts.model.oo(m, DividendDeclared) = 1;
             parts.model.oo(m, NetIncome) = -4;
         },
         "-25.00%"},
        {"net income of exactly 0", 38.5,
         [](PageParts& parts, int m) {
             Risk(parts, m);
             // Zero net income is guarded and prints 0.00% instead of dividing.
             parts.model.oo(m, NetIncome) = 0;
         },
         "0.00%"},
        {"total assets below 0.0009", 29.5,
         [](PageParts& parts, int m) {
             Risk(parts, m);
             // 0.00089 is under the cutoff, so equity over assets prints 0.00%.
             parts.model.oo(m, TotalResources) = 0.00089f;
         },
         "0.00%"},
    };
    test::CheckValueCases(PrintInstructorPage7, cases);
}

TEST(InstructorPage7, AverageCountsGuardedZeros) {
    InstructorRig rig(3);
    for (int m = 1; m <= 3; ++m) Risk(rig.parts, m);
    // Bank 3 loses its total assets, so its equity share is 0 and column 4 averages (6 + 6 + 0) /
    // 3 = 4.00%.
    rig.parts.model.oo(3, TotalResources) = 0;
    // Bank 2 then has 9 − 4 = 5 branches, so 850 / 5 = 170.000. The average (85 + 170 + 85) / 3 =
    // 113.333 shows that bank 3 still prints deposits per branch, a row that does not divide by
    // total assets.
    rig.parts.model.oo(2, Branches) = 9;
    rig.Print(PrintInstructorPage7);
    EXPECT_EQ(rig.Cell(29.5, 3), "0.00%");
    EXPECT_EQ(rig.Cell(29.5, 4), "4.00%");
    EXPECT_EQ(rig.Cell(62.0, 2), "170.000");
    EXPECT_EQ(rig.Cell(62.0, 4), "113.333");
}

}  // namespace
}  // namespace tlx
