// Instructor page I4: labels and rows (the two-line labels carry their value on the second line),
// every share of total revenue, every yearly yield over its balance, the noninterest income rows,
// the guard on each divisor, and the sums the rows add up to.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "instructor_page_rig.h"
#include "reports/run_page_parts.h"
#include "state/items.h"
#include "support/page_parts.h"
#include "support/run_checks.h"

namespace tlx {
namespace {

using test::BankSetter;
using test::InstructorRig;
using test::PageParts;

TEST(InstructorPage4, Labels) {
    const test::LabelLine lines[] = {
        {10.5, "Overhead Expenses (Percent of Total Revenue)"},
        {12.0, "Personnel Expense"},
        {13.5, "Occupancy Expenses"},
        {15.0, "Business Dev. Expense"},
        {16.5, "Other Oper. Expenses"},
        {18.0, "Total Oper. Exp."},
        {19.5, "Current Loan Loss Provision"},
        {21.0, "  / Total Revenue"},
        {22.5, "Income Taxes"},
        {24.0, "  / Total Revenue"},
        {25.5, "Extraordinary gains"},
        {27.0, "  / Total Revenue"},
        {29.5, "Gross Income: AU Components"},
        {31.0, "Interest Income"},
        {32.5, "  / Total Assets"},
        {34.0, "Gross yields on assets:"},
        {35.5, "  Syndicated Loans"},
        {37.0, "  Prime Loans"},
        {38.5, "  High Grade Loans"},
        {40.0, "  Medium Grade Loans"},
        {41.5, "  Real Estate Loans"},
        {43.0, "  Consumer Loans"},
        {44.5, "  Credit Card Rcvbls"},
        {46.0, "  Fed Funds Sold"},
        {47.5, "  Treasury Bills"},
        {49.0, "  U.S. Govt. Notes"},
        {50.5, "  State & Muni bonds"},
        {52.0, "Noninterest Income (Percent of Total Assets)"},
        {53.5, "Total Nonint. Inc."},
        {55.0, "  Service Charge Income"},
        {56.5, "  Fees and Other Income"},
        {58.0, "  Trust Income"},
        {59.5, "  Real Estate Income"},
        {61.0, "  Credit Card Income"},
        {62.5, "  Comm. loan fee inc."},
        {64.0, "  Other Fee Income"},
    };
    test::CheckLabels(PrintInstructorPage4, lines);
}

// A quarter with total revenue 40 and total assets 1,000, its expenses, provisions, taxes, gains,
// and fee income 5 of which 4.3 from the named fee businesses.
void Quarter(PageParts& parts, int m) {
    // Revenue of 40 divides rows 12.0 to 27.0, none of them annualized: personnel 6 / 40 = 15.00%,
    // and total operating (6 + 2 + 1 + 3) / 40 = 30.00%.
    parts.model.oo(m, GrossOperatingIncome) = 40;
    parts.model.oo(m, TotalResources) = 1000;
    parts.model.oo(m, SalariesAndBenefits) = 6;
    parts.model.oo(m, Salaries) = 99;  // personnel expense counts benefits too
    parts.model.oo(m, OccupancyExpense) = 2;
    parts.model.oo(m, BusinessDevelopmentExpense) = 1;
    parts.model.oo(m, OtherExpenses) = 3;
    // Provisions sum to 1.0: syndicated 0.2, the looped loan classes 0.5 together, and credit
    // cards 0.3. The row prints 1.0 / 40 = 2.50%.
    parts.model.dd(m, SyndicatedProvision) = 0.2f;
    for (int k = LoanLossProvision; k <= LoanLossProvisionLast; ++k) parts.model.oo(m, k) = 0.1f;
    parts.model.oo(m, CreditCardLossProvision) = 0.3f;
    parts.model.oo(m, ApplicableTaxes) = 1.2f;
    // A securities loss keeps its sign: −0.6 / 40 = −1.50%.
    parts.model.oo(m, AfterTaxSecuritiesGains) = -0.6f;
    // Interest income is annualized over total assets: 20 × 4 / 1000 = 8.00%.
    parts.model.oo(m, TotalInterestIncome) = 20;
    // Noninterest income is service charges plus fees: (1.25 + 5) × 4 / 1000 = 2.50%.
    parts.model.oo(m, NetServiceChargeIncome) = 1.25f;
    parts.model.oo(m, FeesAndOtherIncome) = 5;
    // The named lines split the fees of 5. Trust is 1, real estate 0.5 + 0.25, credit cards 1.5,
    // and commercial 0.25 + 0.5 + 0.3 = 1.05. That leaves 5 − 4.3 = 0.7 for other fees, which
    // prints 0.28%.
    parts.model.oo(m, TrustFeeIncome) = 1;
    parts.model.oo(m, LoanInitiationFees) = 0.5f;
    parts.model.oo(m, RealEstateServicingIncome) = 0.25f;
    parts.model.oo(m, CreditCardFeeIncome) = 1.5f;
    parts.model.oo(m, LocFees) = 0.25f;
    parts.model.oo(m, FinancialServicesFees) = 0.5f;
    parts.model.oo(m, CommitmentFees) = 0.3f;
}

// Interest of 2.5 in the quarter on a balance of 100: 10.00% a year.
BankSetter Yield(int interest, int balance, bool dd = false) {
    // The flag picks which accessor receives the pair; only the syndicated case sets it. Either
    // way 2.5 × 4 / 100 = 10.00%.
    return [=](PageParts& parts, int m) {
        if (dd) {
            parts.model.dd(m, interest) = 2.5f;
            parts.model.dd(m, balance) = 100;
        } else {
            parts.model.oo(m, interest) = 2.5f;
            parts.model.oo(m, balance) = 100;
        }
    };
}

TEST(InstructorPage4, Values) {
    const test::ValueCase cases[] = {
        {"personnel", 12.0, Quarter, "15.00%"},
        {"occupancy", 13.5, Quarter, "5.00%"},
        {"business development", 15.0, Quarter, "2.50%"},
        {"other operating", 16.5, Quarter, "7.50%"},
        {"total operating", 18.0, Quarter, "30.00%"},
        {"provisions (1.0 of them)", 21.0, Quarter, "2.50%"},
        {"taxes", 24.0, Quarter, "3.00%"},
        {"a securities loss", 27.0, Quarter, "-1.50%"},
        {"interest income per year over total assets", 32.5, Quarter, "8.00%"},
        {"syndicated loans", 35.5, Yield(SyndicatedInterest, SyndicatedBeginBalance, true), "10.00%"},
        {"prime", 37.0, Yield(PrimeLoanInterest, LoanBeginBalance), "10.00%"},
        {"high grade", 38.5, Yield(HighLoanInterest, LoanBeginBalance + 1), "10.00%"},
        {"medium grade", 40.0, Yield(MediumLoanInterest, LoanBeginBalance + 2), "10.00%"},
        {"real estate", 41.5, Yield(RealEstateLoanInterest, LoanBeginBalance + 3), "10.00%"},
        {"consumer", 43.0, Yield(ConsumerLoanInterest, LoanBeginBalance + 4), "10.00%"},
        {"credit cards", 44.5, Yield(CreditCardInterest, CreditCardBeginBalance), "10.00%"},
        {"fed funds sold", 46.0, Yield(FedFundsSoldInterest, FedFundsSold), "10.00%"},
        {"treasury bills", 47.5, Yield(TreasuryBillInterest, TreasuryBills), "10.00%"},
        {"notes over both ladders", 49.0,
         [](PageParts& parts, int m) {
             // The notes yield divides by both market values: 2.5 × 4 / (60 + 40) = 10.00%.
             parts.model.oo(m, GovtNotesInterest) = 2.5f;
             parts.model.oo(m, FiveYearNotesMarketValue) = 60;
             parts.model.oo(m, OneYearNotesMarketValue) = 40;
         },
         "10.00%"},
        {"municipals", 50.5, Yield(MunicipalInterest, MunicipalSecurities), "10.00%"},
        {"noninterest income", 53.5, Quarter, "2.50%"},
        {"service charges", 55.0, Quarter, "0.50%"},
        {"fees and other income", 56.5, Quarter, "2.00%"},
        {"trust", 58.0, Quarter, "0.40%"},
        {"real estate", 59.5, Quarter, "0.30%"},
        {"credit cards", 61.0, Quarter, "0.60%"},
        {"commercial loan fees", 62.5, Quarter, "0.42%"},
        {"other fees", 64.0, Quarter, "0.28%"},
        {"no syndicated loans at the start", 35.5,
         [](PageParts& parts, int m) { parts.model.dd(m, SyndicatedInterest) = 1; }, "0.00%"},
        {"notes ladders of 0.0004 and 0.0004", 49.0,
         [](PageParts& parts, int m) {
             // 0.0004 + 0.0004 = 0.0008 is under the cutoff, so the guard applies to the summed
             // divisor, not to each ladder alone.
             parts.model.oo(m, GovtNotesInterest) = 1;
             parts.model.oo(m, FiveYearNotesMarketValue) = 0.0004f;
             parts.model.oo(m, OneYearNotesMarketValue) = 0.0004f;
         },
         "0.00%"},
        {"revenue of -0.0008", 12.0,
         [](PageParts& parts, int m) {
             // The revenue guard goes by size, so −0.0008 yields 0.00% rather than a huge negative
             // share.
             parts.model.oo(m, GrossOperatingIncome) = -0.0008f;
             parts.model.oo(m, SalariesAndBenefits) = 1;
         },
         "0.00%"},
        {"revenue of 0.0009", 12.0,
         [](PageParts& parts, int m) {
             // 0.00045 / 0.0009 = 50.00%: revenue exactly at the cutoff divides.
             parts.model.oo(m, GrossOperatingIncome) = 0.0009f;
             parts.model.oo(m, SalariesAndBenefits) = 0.00045f;
         },
         "50.00%"},
    };
    test::CheckValueCases(PrintInstructorPage4, cases);
}

// After a real run: the parts add up to their totals, and interest plus noninterest income over
// total assets is the bank's yearly asset utilization (each up to the rounding of the figures).
TEST(InstructorPage4, PartsAddUpAfterARun) {
    // With two banks, column 3 of the printed page is their average, and it is checked for the
    // same sums.
    test::FixtureOptions opts;
    opts.banks = 2;
    opts.currentCycle = 9;
    test::FixtureGame game("instructor_page4_run", opts);
    const auto state = test::RunPageParts(game);
    ASSERT_TRUE(test::RunSucceeded(state->model));
    InstructorRig rig(*state);
    rig.Print(PrintInstructorPage4);
    for (int b = 1; b <= 3; ++b) {
        SCOPED_TRACE("column " + std::to_string(b));
        // strtod stops at the percent sign, so at() returns the printed number. Each cell is
        // rounded on its own, which is why every sum has a tolerance.
        const auto at = [&](double row) { return std::strtod(rig.Cell(row, b).c_str(), nullptr); };
        EXPECT_NEAR(at(18.0), at(12.0) + at(13.5) + at(15.0) + at(16.5), 0.03);
        EXPECT_NEAR(at(53.5), at(55.0) + at(56.5), 0.02);
        // Five rounded parts plus a rounded total need the widest tolerance.
        EXPECT_NEAR(at(56.5), at(58.0) + at(59.5) + at(61.0) + at(62.5) + at(64.0), 0.04);
        if (b <= 2) {
            // The yearly asset utilization in percent is revenue × 4 / total assets × 100. Only
            // columns 1 and 2 match banks in the model.
            const double au =
                4.0 * state->model.oo(b, GrossOperatingIncome) / state->model.oo(b, TotalResources) * 100;
            EXPECT_NEAR(at(32.5) + at(53.5), au, 0.02);
        }
    }
}

}  // namespace
}  // namespace tlx
