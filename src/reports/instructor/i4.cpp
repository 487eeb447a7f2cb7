// Instructor page I4: overhead, loan-loss provision, taxes and extraordinary gains as shares of
// total revenue; interest income over total assets and the gross yearly yield of each earning
// asset; noninterest income and its parts as yearly shares of total assets.
#include "reports/instructor/i4.h"

#include "reports/instructor/layout.h"
#include "state/items.h"

namespace tlx {

namespace {

using instructor::BankView;
using instructor::GuardedRatio;
using F = instructor::RowsOf<BankView>;

// An amount of the quarter over its total revenue.
Single OfRevenue(const BankView& v, double amount) {
    // Both amounts are for the same quarter, so the share is not multiplied by 4; an amount of 50
    // against a total revenue of 400 gives 0.125, which the "#0.00%" format prints as 12.50%.
    return GuardedRatio(amount, v.o(GrossOperatingIncome));
}
// A quarter's income per year over a balance.
Single Yearly(double income, double balance) {
    // The quarter's income is multiplied by 4 to make it yearly, and the balance is used as it
    // stands. For example, income of 30 on a balance of 1000 gives 120 / 1000 = 0.12, printed as
    // 12.00%.
    return GuardedRatio(income * 4, balance);
}
// A quarter's income per year over total assets.
Single YearlyOfAssets(const BankView& v, double income) {
    // Total assets are the TotalResources item, the same denominator page I3 uses for return on
    // assets.
    return Yearly(income, v.o(TotalResources));
}

// This is a quarter's provision over a quarter's revenue, so unlike the provision row on page I6
// it is not multiplied by 4.
Single LoanLossProvisionOfRevenue(const BankView& v) {
    // Adds the syndicated provision from the dd source, the five consecutive provision items
    // starting at LoanLossProvision, and the credit-card provision. The leading double conversion
    // makes the whole chain add in double precision.
    return OfRevenue(v, double(v.dd(SyndicatedProvision)) + v.o(LoanLossProvision) +
                            v.o(LoanLossProvision + 1) + v.o(LoanLossProvision + 2) +
                            v.o(LoanLossProvision + 3) + v.o(LoanLossProvision + 4) +
                            v.o(CreditCardLossProvision));
}

// Fee income that none of the named fee businesses account for.
Single OtherFeeIncome(const BankView& v) {
    // The seven items subtracted here are the same ones the Trust, Real Estate, Credit Card and
    // Comm. loan fee rows use. Those four rows plus this one therefore add up to the Fees and
    // Other Income row. No floor is applied, so if the named items exceed FeesAndOtherIncome the
    // share prints negative.
    return YearlyOfAssets(v, double(v.o(FeesAndOtherIncome)) - v.o(TrustFeeIncome) -
                                 v.o(RealEstateServicingIncome) - v.o(LoanInitiationFees) -
                                 v.o(CreditCardFeeIncome) - v.o(FinancialServicesFees) - v.o(LocFees) -
                                 v.o(CommitmentFees));
}

// The table runs down the page in order. Each Value entry pairs a label and a format with a
// function that is evaluated on one bank's BankView. Heading and Label entries carry text only.
const instructor::Row<BankView> kRows[] = {
    F::Heading(1.5, "Overhead Expenses (Percent of Total Revenue)"),
    F::Value(1.5, "Personnel Expense", "#0.00%",
             [](const BankView& v) { return OfRevenue(v, v.o(SalariesAndBenefits)); }),
    F::Value(1.5, "Occupancy Expenses", "#0.00%",
             [](const BankView& v) { return OfRevenue(v, v.o(OccupancyExpense)); }),
    F::Value(1.5, "Business Dev. Expense", "#0.00%",
             [](const BankView& v) { return OfRevenue(v, v.o(BusinessDevelopmentExpense)); }),
    F::Value(1.5, "Other Oper. Expenses", "#0.00%",
             [](const BankView& v) { return OfRevenue(v, v.o(OtherExpenses)); }),
    F::Value(1.5, "Total Oper. Exp.", "#0.00%",
             [](const BankView& v) {
                 // These are the same four items as the four rows above, so this row is their sum.
                 // It uses SalariesAndBenefits, whereas Burden on page I3 uses Salaries.
                 return OfRevenue(v, double(v.o(OccupancyExpense)) + v.o(SalariesAndBenefits) +
                                         v.o(BusinessDevelopmentExpense) + v.o(OtherExpenses));
             }),
    F::Label(1.5, "Current Loan Loss Provision"),
    F::Value(1.5, "  / Total Revenue", "#0.00%", LoanLossProvisionOfRevenue),
    F::Label(1.5, "Income Taxes"),
    F::Value(1.5, "  / Total Revenue", "#0.00%",
             [](const BankView& v) { return OfRevenue(v, v.o(ApplicableTaxes)); }),
    F::Label(1.5, "Extraordinary gains"),
    F::Value(1.5, "  / Total Revenue", "#0.00%",
             [](const BankView& v) { return OfRevenue(v, v.o(AfterTaxSecuritiesGains)); }),

    F::Heading(2.5, "Gross Income: AU Components"),
    F::Label(1.5, "Interest Income"),
    F::Value(1.5, "  / Total Assets", "#0.00%",
             [](const BankView& v) { return YearlyOfAssets(v, v.o(TotalInterestIncome)); }),
    F::Label(1.5, "Gross yields on assets:"),
    F::Value(
        1.5, "  Syndicated Loans", "#0.00%",
        [](const BankView& v) { return Yearly(v.dd(SyndicatedInterest), v.dd(SyndicatedBeginBalance)); }),
    F::Value(1.5, "  Prime Loans", "#0.00%",
             [](const BankView& v) { return Yearly(v.o(PrimeLoanInterest), v.o(LoanBeginBalance)); }),
    F::Value(1.5, "  High Grade Loans", "#0.00%",
             [](const BankView& v) { return Yearly(v.o(HighLoanInterest), v.o(LoanBeginBalance + 1)); }),
    F::Value(1.5, "  Medium Grade Loans", "#0.00%",
             [](const BankView& v) { return Yearly(v.o(MediumLoanInterest), v.o(LoanBeginBalance + 2)); }),
    F::Value(
        1.5, "  Real Estate Loans", "#0.00%",
        [](const BankView& v) { return Yearly(v.o(RealEstateLoanInterest), v.o(LoanBeginBalance + 3)); }),
    F::Value(1.5, "  Consumer Loans", "#0.00%",
             [](const BankView& v) { return Yearly(v.o(ConsumerLoanInterest), v.o(LoanBeginBalance + 4)); }),
    F::Value(1.5, "  Credit Card Rcvbls", "#0.00%",
             [](const BankView& v) { return Yearly(v.o(CreditCardInterest), v.o(CreditCardBeginBalance)); }),
    F::Value(1.5, "  Fed Funds Sold", "#0.00%",
             [](const BankView& v) { return Yearly(v.o(FedFundsSoldInterest), v.o(FedFundsSold)); }),
    F::Value(1.5, "  Treasury Bills", "#0.00%",
             [](const BankView& v) { return Yearly(v.o(TreasuryBillInterest), v.o(TreasuryBills)); }),
    F::Value(1.5, "  U.S. Govt. Notes", "#0.00%",
             [](const BankView& v) {
                 // The notes' yield is taken over the current market value of both note holdings,
                 // while the loan yields above divide by the balance at the start of the quarter.
                 return Yearly(v.o(GovtNotesInterest),
                               double(v.o(FiveYearNotesMarketValue)) + v.o(OneYearNotesMarketValue));
             }),
    F::Value(1.5, "  State & Muni bonds", "#0.00%",
             [](const BankView& v) { return Yearly(v.o(MunicipalInterest), v.o(MunicipalSecurities)); }),

    F::Label(1.5, "Noninterest Income (Percent of Total Assets)"),
    F::Value(1.5, "Total Nonint. Inc.", "#0.00%",
             [](const BankView& v) {
                 // Adds the same two items shown in the next two rows, so this row equals their
                 // sum.
                 return YearlyOfAssets(v, double(v.o(FeesAndOtherIncome)) + v.o(NetServiceChargeIncome));
             }),
    F::Value(1.5, "  Service Charge Income", "#0.00%",
             [](const BankView& v) { return YearlyOfAssets(v, v.o(NetServiceChargeIncome)); }),
    F::Value(1.5, "  Fees and Other Income", "#0.00%",
             [](const BankView& v) { return YearlyOfAssets(v, v.o(FeesAndOtherIncome)); }),
    F::Value(1.5, "  Trust Income", "#0.00%",
             [](const BankView& v) { return YearlyOfAssets(v, v.o(TrustFeeIncome)); }),
    F::Value(1.5, "  Real Estate Income", "#0.00%",
             [](const BankView& v) {
                 // Loan initiation fees count here together with servicing income, so both leave
                 // the Other Fee Income remainder.
                 return YearlyOfAssets(v, double(v.o(LoanInitiationFees)) + v.o(RealEstateServicingIncome));
             }),
    F::Value(1.5, "  Credit Card Income", "#0.00%",
             [](const BankView& v) { return YearlyOfAssets(v, v.o(CreditCardFeeIncome)); }),
    F::Value(1.5, "  Comm. loan fee inc.", "#0.00%",
             [](const BankView& v) {
                 // These are the three commercial-loan fee items, each also subtracted in
                 // OtherFeeIncome.
                 return YearlyOfAssets(
                     v, double(v.o(LocFees)) + v.o(FinancialServicesFees) + v.o(CommitmentFees));
             }),
    F::Value(1.5, "  Other Fee Income", "#0.00%", OtherFeeIncome),
};

}  // namespace

// The last argument is never read. Page number 4 selects this page's print state and export cell.
void PrintInstructorPage4(const ModelState& model, PageWriter& pw, int16_t /*n*/) {
    // instructor::Bank fills the role that Figures fills on pages I6 and I7, handing each row a
    // plain BankView for one bank.
    instructor::PrintInstructorColumns<BankView>(model, pw, 4, instructor::kDecompositionTitle, kRows,
                                                 instructor::Bank);
}

}  // namespace tlx
