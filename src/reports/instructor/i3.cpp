// Instructor page I3: return on equity taken apart into return on assets and the equity
// multiplier, return on assets into profit margin and asset utilization, with the net interest
// margin, spread, burden and overhead cover; the interest cost of each class of liabilities; and
// the liabilities and equity in percent of total assets.
#include "reports/instructor/i3.h"

#include "reports/instructor/layout.h"
#include "state/items.h"

namespace tlx {

namespace {

using instructor::BankView;
using instructor::GuardedRatio;
using instructor::Negligible;
using instructor::OfAssets;
using F = instructor::RowsOf<BankView>;

// Federal funds sold, securities and net loans.
double EarningAssets(const BankView& v) {
    return double(v.o(FedFundsSold)) + v.o(TotalSecurities) + v.o(NetLoans);
}
// Federal funds purchased, time deposits and FRB borrowing.
double InterestBearingLiabilities(const BankView& v) {
    return double(v.o(FedFundsPurchased)) + v.o(TimeDeposits) + v.o(FrbBorrowing);
}
double NoninterestIncome(const BankView& v) {
    return double(v.o(NetServiceChargeIncome)) + v.o(FeesAndOtherIncome);
}
double OverheadExpenses(const BankView& v) {
    return double(v.o(OccupancyExpense)) + v.o(SalariesAndBenefits) + v.o(BusinessDevelopmentExpense) +
           v.o(OtherExpenses);
}

// The yield on earning assets less the cost of interest-bearing liabilities, for the quarter. It
// is 0 when either balance is too small to divide by, and also, as the page has always shown it,
// when earning assets come within the guard of interest paid over those liabilities.
Single Spread(const BankView& v) {
    const double earning = EarningAssets(v);
    const double bearing = InterestBearingLiabilities(v);
    if (Negligible(earning) || Negligible(bearing)) return 0.0;
    if (Negligible(earning - v.o(TotalInterestPaid) / bearing)) return 0.0;
    return v.o(TotalInterestIncome) / earning - v.o(TotalInterestPaid) / bearing;
}

// Noninterest income less the four noninterest expenses (salaries without benefits), per year,
// over total assets.
Single Burden(const BankView& v) {
    const double expenses =
        double(v.o(OccupancyExpense)) + v.o(Salaries) + v.o(BusinessDevelopmentExpense) + v.o(OtherExpenses);
    return GuardedRatio((NoninterestIncome(v) - expenses) * 4, v.o(TotalResources));
}

// A quarter's interest over its balance, per year.
Single InterestCost(const BankView& v, int interest, int balance) {
    return GuardedRatio(v.o(interest) * 4.0, v.o(balance));
}

const instructor::Row<BankView> kRows[] = {
    F::Heading(1.5, "Performance Ratios"),
    F::Value(1.5, "Return on Equity", "#0.00%",
             [](const BankView& v) { return GuardedRatio(v.o(NetIncome) * 4.0, v.o(TotalEquity)); }),
    F::Value(1.5, "Return on Assets", "#0.00%",
             [](const BankView& v) { return GuardedRatio(v.o(NetIncome) * 4.0, v.o(TotalResources)); }),
    F::Value(1.5, "Equity Multiplier", "#0.00",
             [](const BankView& v) { return GuardedRatio(v.o(TotalResources), v.o(TotalEquity)); }),
    F::Value(1.5, "Profit Margin", "#0.00%",
             [](const BankView& v) { return GuardedRatio(v.o(NetIncome), v.o(GrossOperatingIncome)); }),
    F::Value(
        1.5, "Asset Utilization", "#0.0000",
        [](const BankView& v) { return GuardedRatio(v.o(GrossOperatingIncome) * 4.0, v.o(TotalResources)); }),
    F::Value(1.5, "Net Interest Margin", "#0.0000",
             [](const BankView& v) {
                 return GuardedRatio((double(v.o(TotalInterestIncome)) - v.o(TotalInterestPaid)) * 4,
                                     EarningAssets(v));
             }),
    F::Value(1.5, "Earnings Base", "#0.0000",
             [](const BankView& v) { return OfAssets(v, EarningAssets(v)); }),
    F::Value(1.5, "Spread", "#0.0000", Spread),
    F::Value(1.5, "Burden/Total Assets", "#0.0000", Burden),
    F::Value(1.5, "Non Int Inc/ Ovrhd Exp", "#0.0000",
             [](const BankView& v) {
                 return GuardedRatio(double(v.o(FeesAndOtherIncome)) + v.o(NetServiceChargeIncome),
                                     OverheadExpenses(v));
             }),

    F::Heading(2.5, "Expense Control: PM Components"),
    F::Value(
        1.5, "Int Exp / Total Rev.", "#0.00%",
        [](const BankView& v) { return GuardedRatio(v.o(TotalInterestPaid), v.o(GrossOperatingIncome)); }),
    F::Label(1.5, "Average Interest cost of liabilities:"),
    F::Value(
        1.5, "  Public Funds", "#0.00%",
        [](const BankView& v) { return InterestCost(v, PublicTimeDepositInterest, PublicTimeDeposits); }),
    F::Value(1.5, "  CD's", "#0.00%",
             [](const BankView& v) { return InterestCost(v, CDInterest, PrivateCDs); }),
    F::Value(1.5, "  Savings Deposits", "#0.00%",
             [](const BankView& v) { return InterestCost(v, SavingsInterest, MoneyMarketSavings); }),
    F::Value(1.5, "  Fed Funds Purchased", "#0.00%",
             [](const BankView& v) { return InterestCost(v, FedFundsPurchasedInterest, FedFundsPurchased); }),
    F::Value(1.5, "  FRB Borrowing", "#0.00%",
             [](const BankView& v) { return InterestCost(v, FrbBorrowingInterest, FrbBorrowing); }),
    F::Value(1.5, "  Capital Notes", "#0.00%",
             [](const BankView& v) { return InterestCost(v, CapitalNotesInterest, CapitalNotes); }),

    F::Heading(2.5, "Liabilities (Percent of Total Assets)"),
    F::Value(1.5, "Demand Deposit Accts:", "#0.00%",
             [](const BankView& v) { return OfAssets(v, v.o(DemandDeposits)); }),
    F::Value(1.5, "  Commercial", "#0.00%",
             [](const BankView& v) {
                 return OfAssets(v, double(v.o(DueToBanks)) + v.o(CommercialDemandDeposits));
             }),
    F::Value(1.5, "  Consumer", "#0.00%",
             [](const BankView& v) { return OfAssets(v, v.o(RegularCheckingDeposits)); }),
    F::Value(1.5, "  Public Funds", "#0.00%",
             [](const BankView& v) { return OfAssets(v, v.o(PublicDemandDeposits)); }),
    F::Value(1.5, "Time Deposit Accts:", "#0.00%",
             [](const BankView& v) { return OfAssets(v, v.o(TimeDeposits)); }),
    F::Value(1.5, "  Money Market Savings", "#0.00%",
             [](const BankView& v) { return OfAssets(v, v.o(MoneyMarketSavings)); }),
    F::Value(1.5, "  Certificates of Deposit", "#0.00%",
             [](const BankView& v) { return OfAssets(v, v.o(PrivateCDs)); }),
    F::Value(1.5, "  Public Funds", "#0.00%",
             [](const BankView& v) { return OfAssets(v, v.o(PublicTimeDeposits)); }),
    F::Value(1.5, "Fed Funds Purchased", "#0.00%",
             [](const BankView& v) { return OfAssets(v, v.o(FedFundsPurchased)); }),
    F::Value(1.5, "FRB Borrowing", "#0.00%",
             [](const BankView& v) { return OfAssets(v, v.o(FrbBorrowing)); }),
    F::Value(1.5, "Capital Notes", "#0.00%",
             [](const BankView& v) { return OfAssets(v, v.o(CapitalNotes)); }),
    F::Value(1.5, "Other Borrowing", "#0.00%",
             [](const BankView& v) { return OfAssets(v, v.o(OtherLiabilities)); }),
    F::Value(1.5, "Int. Bearing Liabs", "#0.00%",
             [](const BankView& v) { return OfAssets(v, InterestBearingLiabilities(v)); }),
    F::Value(1.5, "Stockholders' Equity", "#0.00%",
             [](const BankView& v) { return OfAssets(v, v.o(TotalEquity)); }),
};

}  // namespace

void PrintInstructorPage3(const ModelState& model, PageWriter& pw, int16_t /*n*/) {
    instructor::PrintInstructorColumns<BankView>(model, pw, 3, instructor::kDecompositionTitle, kRows,
                                                 instructor::Bank);
}

}  // namespace tlx
