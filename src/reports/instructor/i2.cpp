// Instructor page I2: other expense, fee income and net service charge income with their change
// from last quarter, the pre-tax earnings ratio and the tax rate; the net change of four deposit
// classes; and the stock-price model's factors, earnings and prices of each bank.
#include "reports/instructor/i2.h"

#include <cmath>

#include "reports/instructor/layout.h"
#include "state/items.h"

namespace tlx {

namespace {

using instructor::BankView;
using instructor::ScaledChange;
using F = instructor::RowsOf<BankView>;

// Members of gstockfactor (item first, bank second) and of gcompratio that the page prints.
constexpr int StockFactorCapitalAdequacy = 1;
// Each constant is the first subscript of gstockfactor; indices 14, 16 and 17 have no constant, so
// this page never prints those factors.
constexpr int StockFactorCapitalLeverage = 2;
constexpr int StockFactorNonAccruingLoans = 3;
constexpr int StockFactorAssetGrowth = 4;
constexpr int StockFactorWOEPSGrowth = 5;
constexpr int StockFactorLiquidity = 6;
constexpr int StockFactorBusinessDevelopment = 7;
constexpr int StockFactorFedFundsBorrowing = 8;
constexpr int StockFactorFrbBorrowing = 9;
constexpr int StockFactorDividendPayoutRatio = 10;
constexpr int StockFactorDividendCut = 11;
constexpr int StockFactorInterestRateRisk = 12;
constexpr int StockFactorKFactor = 13;
constexpr int StockFactorWAOEPS = 15;
constexpr int StockFactorMinimumPrice = 18;
// Indexes gcompratio with the item first and the bank second, as the NOEPS figure below reads it.
constexpr int CompNonOperatingEPS = 6;

// Pre-tax earnings over total revenue less interest paid.
Single PreTaxEarningsRatio(const BankView& v) {
    // The denominator is total revenue less interest paid. Both items are promoted to double
    // before the subtraction, so the difference of the two singles is formed exactly and rounded
    // only inside GuardedRatio.
    return instructor::GuardedRatio(v.o(IncomeBeforeTaxes),
                                    double(v.o(GrossOperatingIncome)) - v.o(TotalInterestPaid));
}

// Taxes over pre-tax income in percent. The guard tests the income times 100 in double precision,
// so an income down to 0.000009 still gives a rate.
Single TaxRate(const BankView& v) {
    // The income is widened to double first, so the guard and the division both work in double
    // precision.
    const double income = v.o(IncomeBeforeTaxes);
    if (std::fabs(income * 100) < 0.0009) return 0.0;
    // Taxes of 0.3 on a pre-tax income of 1.2 give 0.3 / 1.2 * 100 = 25, which is rounded once
    // into the returned single.
    return double(v.o(ApplicableTaxes)) / income * 100;
}

// Each instantiation reads a single factor for the column's bank v.m. This lets the rows below
// name it like any other value function.
template <int Factor>
Single StockFactor(const BankView& v) {
    return v.model.gstockfactor(Factor, v.m);
}

// The rows are listed in print order. Each function is called with one bank's view and returns
// that bank's figure for the row.
const instructor::Row<BankView> kRows[] = {
    F::Value(1.5, "Total other expense", "#0.000", [](const BankView& v) { return v.o(OtherExpenses); }),
    F::Value(1.5, "% Change tot. oth. exp.", "#0.00",
             [](const BankView& v) { return ScaledChange(v.o(OtherExpenses), v.o(PrevOtherExpenses), 100); }),
    F::Value(1.5, "Total fee income", "#0.000", [](const BankView& v) { return v.o(FeesAndOtherIncome); }),
    F::Value(1.5, "% Change tot. fee. inc.", "#0.00",
             [](const BankView& v) {
                 // Percent change in fee income from last quarter. The third argument of
                 // ScaledChange is 100 here, against 400 for the annualized growth rows of page
                 // I1.
                 return ScaledChange(v.o(FeesAndOtherIncome), v.o(PrevFeesAndOtherIncome), 100);
             }),
    F::Value(1.5, "Net service charge inc.", "#0.000",
             [](const BankView& v) { return v.o(NetServiceChargeIncome); }),
    F::Value(1.5, "% Chg. net S/C inc.", "#0.00",
             [](const BankView& v) {
                 // This row follows the same rule for net service charge income: the current
                 // quarter is compared with the item kept from the previous one.
                 return ScaledChange(v.o(NetServiceChargeIncome), v.o(PrevNetServiceChargeIncome), 100);
             }),
    F::Value(1.5, "Pre-Tax earn/grs int exp", "#0.00", PreTaxEarningsRatio),
    F::Value(1.5, "Tax rate percent", "#0.00", TaxRate),

    F::Heading(2.5, "Net change"),
    F::Value(1.5, "     Commercial DDs", "#0.000",
             [](const BankView& v) {
                 // The two singles are subtracted in double, which is exact. Rounding once to
                 // single then keeps a small change between two large balances from losing digits.
                 return Single(double(v.o(CommercialDemandDeposits)) - v.o(PrevCommercialDemandDeposits));
             }),
    F::Value(1.5, "     Regular DDs", "#0.000",
             [](const BankView& v) {
                 return Single(double(v.o(RegularCheckingDeposits)) - v.o(PrevRegularCheckingDeposits));
             }),
    F::Value(1.5, "     Regular TDs", "#0.000",
             [](const BankView& v) {
                 // The "Regular TDs" row reads the money-market savings items, the same ones page
                 // 10 prints as M.M. time deposits.
                 return Single(double(v.o(MoneyMarketSavings)) - v.o(PrevMoneyMarketSavings));
             }),
    F::Value(1.5, "     CDs", "#0.000",
             [](const BankView& v) { return Single(double(v.o(PrivateCDs)) - v.o(PrevPrivateCDs)); }),

    F::Heading(2.5, "Stock pricing factors"),
    F::Figure(1.5, "     Capital adequacy", "#0.000", StockFactor<StockFactorCapitalAdequacy>),
    F::Figure(1.5, "     Capital leverage", "#0.000", StockFactor<StockFactorCapitalLeverage>),
    F::Figure(1.5, "     Non accruing loans", "#0.000", StockFactor<StockFactorNonAccruingLoans>),
    F::Figure(1.5, "     Asset growth", "#0.000", StockFactor<StockFactorAssetGrowth>),
    F::Figure(1.5, "     WOEPS growth", "#0.000", StockFactor<StockFactorWOEPSGrowth>),
    F::Figure(1.5, "     Liquidity", "#0.000", StockFactor<StockFactorLiquidity>),
    F::Figure(1.5, "     Business development", "#0.000", StockFactor<StockFactorBusinessDevelopment>),
    F::Figure(1.5, "     Fed Funds borrowing", "#0.000", StockFactor<StockFactorFedFundsBorrowing>),
    F::Figure(1.5, "     FRB borrowing", "#0.000", StockFactor<StockFactorFrbBorrowing>),
    F::Figure(1.5, "     Dividend payout ratio", "#0.000", StockFactor<StockFactorDividendPayoutRatio>),
    F::Figure(1.5, "     Dividend cut", "#0.000", StockFactor<StockFactorDividendCut>),
    F::Figure(1.5, "     Interest rate risk", "#0.000", StockFactor<StockFactorInterestRateRisk>),
    F::Figure(1.5, "     K-factor", "#0.000", StockFactor<StockFactorKFactor>),
    F::Figure(1.5, "     NOEPS", "#0.000",
              [](const BankView& v) { return v.model.gcompratio(CompNonOperatingEPS, v.m); }),
    F::Figure(1.5, "     WAOEPS", "#0.000", StockFactor<StockFactorWAOEPS>),
    F::Figure(1.5, "     Stock EPS", "#0.000", [](const BankView& v) { return v.dd(StockEPS); }),
    F::Figure(1.5, "     Stock price", "#0.000", [](const BankView& v) { return v.o(StockPrice); }),
    F::Figure(1.5, "     Minimum price", "#0.000", StockFactor<StockFactorMinimumPrice>),
};

}  // namespace

// The bank argument is not read, as on page I1. The export page number 2 and the row table
// determine the whole page.
void PrintInstructorPage2(const ModelState& model, PageWriter& pw, int16_t /*n*/) {
    instructor::PrintInstructorColumns<BankView>(model, pw, 2, "", kRows, instructor::Bank);
}

}  // namespace tlx
