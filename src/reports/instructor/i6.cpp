// Instructor page I6: credit-risk ratios (charge-offs, reserves, provisions, refused loans and the
// growth of loans and reserves) and liquidity-risk ratios (core deposits, volatile liabilities,
// liquid and net volatile assets, securities maturing within a year, loans) of every bank.
#include "reports/instructor/i6.h"

#include "reports/instructor/layout.h"
#include "state/items.h"

namespace tlx {

namespace {

using instructor::BankView;
using instructor::GuardedRatio;

// The amount of the 3-month CDs issued this quarter (the member after their rate).
constexpr int CD3MAmount = CD3M + 1;

// The figures of one bank that several rows share, each stored in single precision.
struct CreditFigures {
    BankView v;
    Single reserves;          // the syndicated reserve and the six loan-loss reserves
    Single grossLoans;        // net loans plus reserves
    Single reservesBefore;    // the same reserves at the start of the quarter
    Single grossLoansBefore;  // last quarter's net loans plus those reserves
    Single totalAssets;
};

CreditFigures Figures(const ModelState& model, int m) {
    const BankView v{model, m};
    CreditFigures f{v, 0.0, 0.0, 0.0, 0.0, 0.0};
    f.reserves = v.Sum(LoanLossReserve, LoanLossReserveLast, v.dd(SyndicatedReserve));
    f.grossLoans = double(v.o(NetLoans)) + f.reserves;
    f.reservesBefore = v.Sum(LoanLossReserveBegin, LoanLossReserveBeginLast, v.dd(SyndicatedReserveBegin));
    f.grossLoansBefore = double(v.o(PrevNetLoans)) + f.reservesBefore;
    f.totalAssets = v.o(TotalResources);
    return f;
}

using F = instructor::RowsOf<CreditFigures>;

Single OfGrossLoans(const CreditFigures& f, double amount) {
    return GuardedRatio(amount, f.grossLoans);
}
Single OfAssets(const CreditFigures& f, double amount) {
    return GuardedRatio(amount, f.totalAssets);
}

// Government notes, municipals, due from banks and fed funds interest, less the pledged securities
// and the one-year notes at par, over total assets; a negative share shows as 0.
Single NetVolatileAssets(const CreditFigures& f) {
    const BankView& v = f.v;
    const Single share = OfAssets(
        f, double(v.o(FiveYearNotesMarketValue)) + v.o(OneYearNotesMarketValue) + v.o(MunicipalMarketValue) +
               v.o(DueFromBanks) + v.o(FedFundsSoldInterest) - v.o(OneYearNotesPar) - v.o(PledgedMunicipals));
    return share < 0 ? Single(0.0) : share;
}

// The first four slots (one to four quarters to maturity) of the four securities ladders.
Single MaturingWithinAYear(const CreditFigures& f) {
    const BankView& v = f.v;
    double s = v.Sum(MuniAMarketValue, MuniAMarketValue + 3);
    s = v.Sum(MuniBMarketValue, MuniBMarketValue + 3, s);
    s = v.Sum(OneYearNoteMarketValue, OneYearNoteMarketValue + 3, s);
    s = v.Sum(FiveYearNoteMarketValue, FiveYearNoteMarketValue + 3, s);
    return OfAssets(f, s);
}

const instructor::Row<CreditFigures> kRows[] = {
    F::Heading(1.5, "Credit Risk Ratios"),
    F::Label(1.5, "Net Loan charge-offs"),
    F::Value(1.5, "  / Gross Loans & Mort.", "#0.00%",
             [](const CreditFigures& f) {
                 return OfGrossLoans(f,
                                     4 * f.v.Sum(ChargeOffs, ChargeOffsLast, f.v.dd(SyndicatedChargeOffs)));
             }),
    F::Label(1.5, "Loan loss reserves"),
    F::Value(1.5, "  / Gross Loans & Mort.", "#0.00%",
             [](const CreditFigures& f) { return OfGrossLoans(f, f.reserves); }),
    F::Label(1.5, "Loan loss reserves"),
    F::Value(1.5, "  / Nonaccrual loans", "#0.00%",
             [](const CreditFigures& f) {
                 return GuardedRatio(f.reserves, f.v.Sum(NonAccruingLoans, NonAccruingLoansLast));
             }),
    F::Label(1.5, "Current provision for loan losses"),
    F::Value(1.5, "  / Gross Loans & Mort.", "#0.00%",
             [](const CreditFigures& f) {
                 const BankView& v = f.v;
                 const double provisions =
                     v.Sum(LoanLossProvision, LoanLossProvisionLast, v.dd(SyndicatedProvision)) +
                     v.o(CreditCardLossProvision);
                 return OfGrossLoans(f, 4 * provisions);
             }),
    F::Label(1.5, "Loans refused"),
    F::Value(
        1.5, "  / Gross Loans & Mort.", "#0.00%",
        [](const CreditFigures& f) { return OfGrossLoans(f, 4 * f.v.Sum(LoansRefused, LoansRefusedLast)); }),
    F::Label(1.5, "Annualized growth in"),
    F::Value(
        1.5, "  Gross Loans & Mort.", "#0.00%",
        [](const CreditFigures& f) { return instructor::ScaledChange(f.grossLoans, f.grossLoansBefore, 4); }),
    F::Label(1.5, "Annualized growth in"),
    F::Value(
        1.5, "  Prov. for loan losses", "#0.00%",
        [](const CreditFigures& f) { return instructor::ScaledChange(f.reserves, f.reservesBefore, 4); }),

    F::Heading(2.5, "Liquidity Risk Ratios"),
    F::Label(2.0, "Core deposits"),
    F::Value(1.5, "  / Total Assets", "#0.00%",
             [](const CreditFigures& f) {
                 const BankView& v = f.v;
                 return OfAssets(
                     f, 0.6 * v.o(DemandDeposits) + v.o(MoneyMarketSavings) + v.o(PublicTimeDeposits));
             }),
    F::Label(1.5, "Volatile liabilities"),
    F::Value(1.5, "  / Total Assets", "#0.00%",
             [](const CreditFigures& f) {
                 const BankView& v = f.v;
                 return OfAssets(f, 0.1 * v.o(DemandDeposits) + v.o(CD3MAmount) + v.o(FedFundsPurchased) +
                                        v.o(FrbBorrowing));
             }),
    F::Label(1.5, "Liquid Assets"),
    F::Value(1.5, "  / Total Assets", "#0.00%",
             [](const CreditFigures& f) {
                 const BankView& v = f.v;
                 return OfAssets(f, double(v.o(FedFundsSold)) + v.o(TotalCash) + v.o(TreasuryBills) +
                                        v.o(OneYearNotesMarketValue) + v.o(FiveYearNotesMarketValue));
             }),
    F::Label(1.5, "Net Volatile Assets"),
    F::Value(1.5, "  / Total Assets", "#0.00%", NetVolatileAssets),
    F::Label(1.5, "Securities maturing within one year"),
    F::Value(1.5, "  / Total Assets", "#0.00%", MaturingWithinAYear),
    F::Label(1.5, "Net loans and mortgages"),
    F::Value(1.5, "  / Total Assets", "#0.00%",
             [](const CreditFigures& f) { return OfAssets(f, double(f.grossLoans) - f.reserves); }),
    F::Label(1.5, "Net loans and mortgages"),
    F::Value(1.5, "  / Total Deposits", "#0.00%",
             [](const CreditFigures& f) {
                 return GuardedRatio(double(f.grossLoans) - f.reserves, f.v.o(TotalDeposits));
             }),
};

}  // namespace

void PrintInstructorPage6(const ModelState& model, PageWriter& pw, int16_t /*n*/) {
    instructor::PrintInstructorColumns<CreditFigures>(model, pw, 6, instructor::kDecompositionTitle, kRows,
                                                      Figures);
}

}  // namespace tlx
