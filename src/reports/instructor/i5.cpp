// Instructor page I5: every asset line of every bank (gross loans and their classes, the loan-loss
// reserve, investment securities, cash, premises and other assets) in percent of total assets.
#include "reports/instructor/i5.h"

#include "reports/instructor/layout.h"
#include "state/items.h"

namespace tlx {

namespace {

using instructor::BankView;
using instructor::OfAssets;
using F = instructor::RowsOf<BankView>;

// The syndicated reserve and the six loan-loss reserves: gross loans less net loans.
double Reserves(const BankView& v) {
    // Sum adds the items from LoanLossReserve through LoanLossReserveLast, both ends included,
    // onto the starting value, which here is the syndicated reserve. Page I6 computes its reserves
    // the same way.
    return v.Sum(LoanLossReserve, LoanLossReserveLast, v.dd(SyndicatedReserve));
}

const instructor::Row<BankView> kRows[] = {
    F::Heading(1.5, "Assets (Percent of Total Assets)"),
    F::Value(1.5, "Gross Loans & Mort.", "#0.00%",
             [](const BankView& v) {
                 // Starting the sum at the syndicated reserve plus net loans gives gross loans. As
                 // a result, this row less the Loan Loss Reserve row is the share of net loans;
                 // for example, 62% less 1.5% gives 60.5%.
                 return OfAssets(v, v.Sum(LoanLossReserve, LoanLossReserveLast,
                                          double(v.dd(SyndicatedReserve)) + v.o(NetLoans)));
             }),
    F::Value(1.5, "  Syndicated Loans", "#0.00%",
             [](const BankView& v) { return OfAssets(v, v.dd(SyndicatedLoans)); }),
    F::Value(1.5, "  Prime Loans", "#0.00%",
             [](const BankView& v) { return OfAssets(v, v.o(LoanEndBalance)); }),
    F::Value(1.5, "  High Grade Loans", "#0.00%",
             [](const BankView& v) { return OfAssets(v, v.o(LoanEndBalance + 1)); }),
    F::Value(1.5, "  Medium Loans", "#0.00%",
             [](const BankView& v) { return OfAssets(v, v.o(LoanEndBalance + 2)); }),
    F::Value(1.5, "  Real Estate Loans", "#0.00%",
             [](const BankView& v) { return OfAssets(v, v.o(LoanEndBalance + 3)); }),
    F::Value(1.5, "  Consumer Loans", "#0.00%",
             [](const BankView& v) { return OfAssets(v, v.o(LoanEndBalance + 4)); }),
    F::Value(1.5, " Credit Card Rcvbls", "#0.00%",
             [](const BankView& v) { return OfAssets(v, v.o(CreditCardReceivables)); }),
    F::Value(1.5, "Loan Loss Reserve", "#0.00%", [](const BankView& v) { return OfAssets(v, Reserves(v)); }),
    F::Value(1.5, "Total Inv. Secs.", "#0.00%",
             [](const BankView& v) {
                 // The sum covers T-bills, both note holdings at market value and municipal
                 // securities, so it equals the three rows that follow.
                 return OfAssets(v, double(v.o(TreasuryBills)) + v.o(OneYearNotesMarketValue) +
                                        v.o(FiveYearNotesMarketValue) + v.o(MunicipalSecurities));
             }),
    F::Value(1.5, "  Treasury Bills", "#0.00%",
             [](const BankView& v) { return OfAssets(v, v.o(TreasuryBills)); }),
    F::Value(1.5, "  U.S.Govt. Notes", "#0.00%",
             [](const BankView& v) {
                 // The notes are valued at market, matching the denominator of the notes' yield on
                 // page I4.
                 return OfAssets(v, double(v.o(FiveYearNotesMarketValue)) + v.o(OneYearNotesMarketValue));
             }),
    F::Value(1.5, "  State & Muni Secs.", "#0.00%",
             [](const BankView& v) { return OfAssets(v, v.o(MunicipalSecurities)); }),
    F::Value(1.5, "Cash and Due from Banks", "#0.00%",
             [](const BankView& v) { return OfAssets(v, v.o(TotalCash)); }),
    F::Value(1.5, "Bank Premises", "#0.00%",
             [](const BankView& v) { return OfAssets(v, v.o(BankPremises)); }),
    F::Value(1.5, "Other Assets", "#0.00%", [](const BankView& v) { return OfAssets(v, v.o(OtherAssets)); }),
};

}  // namespace

// The last argument is not read. Page number 5 selects this page's print state and export cell,
// and the rows get a plain BankView through instructor::Bank.
void PrintInstructorPage5(const ModelState& model, PageWriter& pw, int16_t /*n*/) {
    instructor::PrintInstructorColumns<BankView>(model, pw, 5, instructor::kDecompositionTitle, kRows,
                                                 instructor::Bank);
}

}  // namespace tlx
