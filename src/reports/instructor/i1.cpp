// Instructor page I1: stock price and earnings, annualized growth, pertinent ratios, operating and
// net interest income, interest income and expense by source, and the change of total interest.
#include "reports/instructor/i1.h"

#include <cmath>

#include "reports/instructor/layout.h"
#include "state/items.h"

namespace tlx {

namespace {

using instructor::BankView;
using instructor::Negligible;
using instructor::ScaledChange;
using F = instructor::RowsOf<BankView>;

// The guards that test a quotient or a product of the denominator compare in double precision.
constexpr double kDoubleGuard = 0.0009;

// Prime, high-grade and medium loans at the start of the quarter, stored in single precision.
Single CommercialLoansAtStart(const BankView& v) {
    return double(v.o(LoanBeginBalance)) + v.o(LoanBeginBalance + 1) + v.o(LoanBeginBalance + 2);
}

// The price/earnings guard tests 4 / SmoothedOperatingEPS, not the StockEPS it divides by; a
// smoothed EPS of 0 gives no quotient to test, and the ratio over StockEPS (never below 1) stands.
Single PriceEarnings(const BankView& v) {
    const double smoothed = v.o(SmoothedOperatingEPS);
    if (smoothed != 0 && std::fabs(4.0 / smoothed) < kDoubleGuard) return 0.0;
    return double(v.o(StockPrice)) / 4 / v.dd(StockEPS);
}

Single EpsChange(const BankView& v) {
    const double before = v.o(PrevEarningsPerShare);
    if (std::fabs(before * 100) < kDoubleGuard) return 0.0;
    return (double(v.o(EarningsPerShare)) - before) / before * 100;
}

// Commercial loans at the end of the quarter against the same three classes at its start.
Single CommercialLoanGrowth(const BankView& v) {
    return ScaledChange(v.o(CommercialLoans), CommercialLoansAtStart(v), 400);
}

// The yield of a portfolio in percent per year: the quarter's interest over the balance, times 400.
Single PortfolioYield(Single interest, Single balance) {
    if (std::fabs(double(balance) * 400) < kDoubleGuard) return 0.0;
    return double(interest) / balance * 400;
}

const instructor::Row<BankView> kRows[] = {
    F::Value(1.5, "Stock price", "#0.0", [](const BankView& v) { return v.o(StockPrice); }),
    F::Value(1.5, "Percent change", "#0.0",
             [](const BankView& v) { return ScaledChange(v.o(StockPrice), v.o(PrevStockPrice), 100); }),
    F::Value(1.5, "Price/earnings", "#0.0", PriceEarnings),
    F::Value(1.5, "Earnings per share", "#0.00",
             [](const BankView& v) { return Single(double(v.o(NetIncome)) / v.o(SharesIssued)); }),
    F::Value(1.5, "Percent change EPS", "#0.0", EpsChange),

    F::Heading(2.5, "Annualized growth rates %"),
    F::Value(
        1.5, "     Total assets", "#0.0",
        [](const BankView& v) { return ScaledChange(v.o(TotalResources), v.o(PrevTotalResources), 400); }),
    F::Value(1.5, "     Commercial loans", "#0.0", CommercialLoanGrowth),
    F::Value(
        1.5, "     Demand deposits", "#0.0",
        [](const BankView& v) { return ScaledChange(v.o(DemandDeposits), v.o(PrevDemandDeposits), 400); }),
    F::Value(1.5, "     Time deposits", "#0.0",
             [](const BankView& v) { return ScaledChange(v.o(TimeDeposits), v.o(PrevTimeDeposits), 400); }),

    F::Heading(2.5, "Pertinent ratios"),
    F::Value(1.5, "     Capital adequacy", "#0.00",
             [](const BankView& v) { return v.o(CapitalAdequacyRatio); }),
    F::Value(1.5, "     FF + FRB / T.A.", "#0.00",
             [](const BankView& v) {
                 return instructor::GuardedRatio(double(v.o(FedFundsPurchased)) + v.o(FrbBorrowing),
                                                 v.o(TotalResources));
             }),
    F::Value(
        1.5, "     Capital notes / equity", "#0.00",
        [](const BankView& v) { return instructor::GuardedRatio(v.o(CapitalNotes), v.o(PrevTotalEquity)); }),
    F::Value(1.5, "     Muni loans / assets", "#0.00",
             [](const BankView& v) {
                 return instructor::GuardedRatio(v.o(MunicipalSecurities), v.o(TotalResources));
             }),
    F::Value(1.5, "Operating income", "#0.000",
             [](const BankView& v) { return v.o(OperatingIncomeAfterTax); }),
    F::Value(
        1.5, "Net interest income", "#0.000",
        [](const BankView& v) { return Single(double(v.o(TotalInterestIncome)) - v.o(TotalInterestPaid)); }),

    F::Heading(2.5, "Interest income"),
    F::Value(1.5, "     Loans", "#0.000", [](const BankView& v) { return v.o(LoanInterestIncome); }),
    F::Value(1.5, "     Loan port. avg %", "#0.00",
             [](const BankView& v) { return PortfolioYield(v.o(LoanInterestIncome), v.o(NetLoans)); }),
    F::Value(1.5, "     Securities", "#0.000",
             [](const BankView& v) { return v.o(SecuritiesInterestIncome); }),
    F::Value(1.5, "     Security port. avg %", "#0.00",
             [](const BankView& v) {
                 return PortfolioYield(v.o(SecuritiesInterestIncome), v.o(TotalSecurities));
             }),
    F::Value(1.5, "     Fed Funds", "#0.000", [](const BankView& v) { return v.o(FedFundsSoldInterest); }),

    F::Heading(2.5, "Interest expense"),
    F::Value(1.5, "     MM TDs", "#0.000", [](const BankView& v) { return v.o(SavingsInterest); }),
    F::Value(1.5, "     CDs", "#0.000", [](const BankView& v) { return v.o(CDInterest); }),
    F::Value(1.5, "     Cap. notes", "#0.000", [](const BankView& v) { return v.o(CapitalNotesInterest); }),
    F::Value(1.5, "     FRB + Fed Funds", "#0.000", [](const BankView& v) { return v.o(BorrowingInterest); }),
    F::Value(1.5, "% Chg interest income", "#0.00",
             [](const BankView& v) {
                 return ScaledChange(v.o(TotalInterestIncome), v.o(PrevTotalInterestIncome), 100);
             }),
    F::Value(1.5, "% Chg interest expense", "#0.00",
             [](const BankView& v) {
                 return ScaledChange(v.o(TotalInterestPaid), v.o(PrevTotalInterestPaid), 100);
             }),
};

}  // namespace

void PrintInstructorPage1(const ModelState& model, PageWriter& pw, int16_t /*n*/) {
    instructor::PrintInstructorColumns<BankView>(model, pw, 1, "", kRows, instructor::Bank);
}

}  // namespace tlx
