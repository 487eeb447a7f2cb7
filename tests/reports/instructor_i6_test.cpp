// Instructor page I6: labels and rows (each ratio's value on its second label line), every credit
// and liquidity ratio from hand-set figures, the items around them that must not count, the
// guards, a negative net volatile share shown as 0, and averages with guarded zeros.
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

// Checks instructor page I6, the credit-risk and liquidity-risk ratios. It covers the labels,
// values from one hand-set bank, the divisor guards, and guarded zeros in the average. Credit sets
// loans, reserves and liabilities for one quarter, plus items such as a CD rate and pledged
// governments at 999, so a row that wrongly read them would be far off. Rows over gross loans
// divide by net loans plus reserves, so the guard cases move NetLoans to bring that sum to or
// below the cutoff.
TEST(InstructorPage6, Labels) {
    const test::LabelLine lines[] = {
        {10.5, "Credit Risk Ratios"},
        {12.0, "Net Loan charge-offs"},
        {13.5, "  / Gross Loans & Mort."},
        {15.0, "Loan loss reserves"},
        {16.5, "  / Gross Loans & Mort."},
        {18.0, "Loan loss reserves"},
        {19.5, "  / Nonaccrual loans"},
        {21.0, "Current provision for loan losses"},
        {22.5, "  / Gross Loans & Mort."},
        {24.0, "Loans refused"},
        {25.5, "  / Gross Loans & Mort."},
        {27.0, "Annualized growth in"},
        {28.5, "  Gross Loans & Mort."},
        {30.0, "Annualized growth in"},
        {31.5, "  Prov. for loan losses"},
        {34.0, "Liquidity Risk Ratios"},
        {36.0, "Core deposits"},
        {37.5, "  / Total Assets"},
        {39.0, "Volatile liabilities"},
        {40.5, "  / Total Assets"},
        {42.0, "Liquid Assets"},
        {43.5, "  / Total Assets"},
        {45.0, "Net Volatile Assets"},
        {46.5, "  / Total Assets"},
        {48.0, "Securities maturing within one year"},
        {49.5, "  / Total Assets"},
        {51.0, "Net loans and mortgages"},
        {52.5, "  / Total Assets"},
        {54.0, "Net loans and mortgages"},
        {55.5, "  / Total Deposits"},
    };
    test::CheckLabels(PrintInstructorPage6, lines);
}

// Reserves 10 (4 syndicated, 1 per loan class) on net loans of 990: gross loans 1,000; at the
// start of the quarter reserves 12 (3 and 1.5 per class) on last quarter's net loans of 938.
// Total assets 2,000.
void Credit(PageParts& parts, int m) {
    // Gross loans are 990 + 4 + six × 1 = 1000, the divisor of rows 13.5 to 25.5. Reserves of 10
    // print 1.00%.
    parts.model.oo(m, NetLoans) = 990;
    parts.model.dd(m, SyndicatedReserve) = 4;
    SetItems(parts, m, LoanLossReserve, LoanLossReserveLast, 1);
    // Last quarter's gross loans are 938 + 3 + six × 1.5 = 950. Loan growth is (1000 − 950) / 950
    // × 4 = 21.05%, and reserve growth is (10 − 12) / 12 × 4 = −66.67%.
    parts.model.oo(m, PrevNetLoans) = 938;
    parts.model.dd(m, SyndicatedReserveBegin) = 3;
    SetItems(parts, m, LoanLossReserveBegin, LoanLossReserveBeginLast, 1.5f);
    // Charge-offs are 0.5 + six × 0.25 = 2 a quarter, and 2 × 4 / 1000 = 0.80% a year.
    parts.model.dd(m, SyndicatedChargeOffs) = 0.5f;
    SetItems(parts, m, ChargeOffs, ChargeOffsLast, 0.25f);
    // Reserves over nonaccrual loans are not annualized: 10 / (six × 2.5) = 66.67%.
    SetItems(parts, m, NonAccruingLoans, NonAccruingLoansLast, 2.5f);
    // Provisions total 1.25 with the credit-card provision: 1.25 × 4 / 1000 = 0.50%.
    parts.model.dd(m, SyndicatedProvision) = 0.5f;
    SetItems(parts, m, LoanLossProvision, LoanLossProvisionLast, 0.1f);
    parts.model.oo(m, CreditCardLossProvision) = 0.25f;
    // Refused loans total 5, and 5 × 4 / 1000 = 2.00% a year.
    SetItems(parts, m, LoansRefused, LoansRefusedLast, 1);

    parts.model.oo(m, TotalResources) = 2000;
    parts.model.oo(m, DemandDeposits) = 500;
    parts.model.oo(m, MoneyMarketSavings) = 600;
    parts.model.oo(m, PublicTimeDeposits) = 100;
    parts.model.oo(m, CD3M) = 999;  // the rate of the 3-month CDs, beside their amount
    parts.model.oo(m, CD3M + 1) = 30;
    parts.model.oo(m, FedFundsPurchased) = 15;
    parts.model.oo(m, FrbBorrowing) = 5;
    parts.model.oo(m, FedFundsSold) = 40;
    parts.model.oo(m, TotalCash) = 100;
    parts.model.oo(m, TreasuryBills) = 60;
    parts.model.oo(m, OneYearNotesMarketValue) = 30;
    parts.model.oo(m, FiveYearNotesMarketValue) = 70;
    parts.model.oo(m, MunicipalMarketValue) = 150;
    parts.model.oo(m, DueFromBanks) = 20;
    parts.model.oo(m, FedFundsSoldInterest) = 10;
    parts.model.oo(m, OneYearNotesPar) = 40;
    // Pledged municipals reduce net volatile assets. At 400 instead of 40 the share turns negative
    // and prints as 0.00%.
    parts.model.oo(m, PledgedMunicipals) = 40;
    parts.model.oo(m, PledgedGovernments) = 999;
    // Securities maturing within a year take four slots from each ladder: 20 + 20 + 40 + 20 = 100,
    // which is 5.00% of 2,000.
    SetItems(parts, m, MuniAMarketValue, MuniAMarketValue + 4, 5);  // slot 5 matures later
    SetItems(parts, m, MuniBMarketValue, MuniBMarketValue + 4, 5);
    SetItems(parts, m, OneYearNoteMarketValue, OneYearNoteMarketValue + 3, 10);
    SetItems(parts, m, FiveYearNoteMarketValue, FiveYearNoteMarketValue + 4, 5);
    // Net loans over deposits are 990 / 1800 = 55.00%; over total assets, 990 / 2000 = 49.50%.
    parts.model.oo(m, TotalDeposits) = 1800;
}

TEST(InstructorPage6, Values) {
    const test::ValueCase cases[] = {
        {"charge-offs per year", 13.5, Credit, "0.80%"},
        {"reserves over gross loans", 16.5, Credit, "1.00%"},
        {"reserves over nonaccrual loans", 19.5, Credit, "66.67%"},
        {"provisions per year", 22.5, Credit, "0.50%"},
        {"refused loans per year", 25.5, Credit, "2.00%"},
        {"growth of gross loans", 28.5, Credit, "21.05%"},
        {"falling reserves", 31.5, Credit, "-66.67%"},
        {"core deposits", 37.5, Credit, "50.00%"},
        {"volatile liabilities", 40.5, Credit, "5.00%"},
        {"liquid assets", 43.5, Credit, "15.00%"},
        {"net volatile assets", 46.5, Credit, "10.00%"},
        {"four slots of each ladder", 49.5, Credit, "5.00%"},
        {"net loans over total assets", 52.5, Credit, "49.50%"},
        {"net loans over total deposits", 55.5, Credit, "55.00%"},
    };
    test::CheckValueCases(PrintInstructorPage6, cases);
}

TEST(InstructorPage6, Guards) {
    const test::ValueCase cases[] = {
        {"gross loans below 0.0009", 16.5,
         [](PageParts& parts, int m) {
             Credit(parts, m);
             // −9.9992 + 10 = 0.0008 is under the cutoff, so reserves over gross loans print
             // 0.00%.
             parts.model.oo(m, NetLoans) = -9.9992f;  // plus reserves of 10
         },
         "0.00%"},
        {"no nonaccrual loans", 19.5,
         [](PageParts& parts, int m) {
             Credit(parts, m);
             SetItems(parts, m, NonAccruingLoans, NonAccruingLoansLast, 0);
         },
         "0.00%"},
        {"no gross loans last quarter", 28.5,
         [](PageParts& parts, int m) {
             Credit(parts, m);
             // −12 plus last quarter's reserves of 12 leaves no gross loans a quarter ago, so loan
             // growth prints 0.00%.
             parts.model.oo(m, PrevNetLoans) = -12;
         },
         "0.00%"},
        {"no reserves last quarter", 31.5,
         [](PageParts& parts, int m) {
             Credit(parts, m);
             parts.model.dd(m, SyndicatedReserveBegin) = 0;
             // Without beginning reserves, reserve growth has no base and prints 0.00%.
             SetItems(parts, m, LoanLossReserveBegin, LoanLossReserveBeginLast, 0);
         },
         "0.00%"},
        {"negative net volatile assets", 46.5,
         [](PageParts& parts, int m) {
             Credit(parts, m);
             parts.model.oo(m, PledgedMunicipals) = 400;
         },
         "0.00%"},
        {"no total assets", 37.5,
         [](PageParts& parts, int m) {
             Credit(parts, m);
             parts.model.oo(m, TotalResources) = 0;
         },
         "0.00%"},
        {"total assets of exactly 0.0009", 43.5,
         [](PageParts& parts, int m) {
             parts.model.oo(m, TotalResources) = 0.0009f;
             // 0.00009 / 0.0009 = 10.00%: liquid assets over total assets at the cutoff still
             // divide.
             parts.model.oo(m, TotalCash) = 0.00009f;
         },
         "10.00%"},
        {"no deposits", 55.5,
         [](PageParts& parts, int m) {
             Credit(parts, m);
             parts.model.oo(m, TotalDeposits) = 0;
         },
         "0.00%"},
    };
    test::CheckValueCases(PrintInstructorPage6, cases);
}

// A bank with no gross loans prints 0.00% on the four rows over gross loans, and those zeros count
// in the averages.
TEST(InstructorPage6, AverageCountsGuardedZeros) {
    InstructorRig rig(2);
    Credit(rig.parts, 1);
    Credit(rig.parts, 2);
    // −10 plus reserves of 10 leaves bank 2 with no gross loans.
    rig.parts.model.oo(2, NetLoans) = -10;
    rig.Print(PrintInstructorPage6);
    for (double row : {13.5, 16.5, 22.5, 25.5}) EXPECT_EQ(rig.Cell(row, 2), "0.00%") << row;
    // Column 3 averages the two banks with bank 2 as zero: 1.00 / 2 = 0.50%, and refused loans
    // 2.00 / 2 = 1.00%.
    EXPECT_EQ(rig.Cell(16.5, 3), "0.50%");
    EXPECT_EQ(rig.Cell(25.5, 3), "1.00%");
}

}  // namespace
}  // namespace tlx
