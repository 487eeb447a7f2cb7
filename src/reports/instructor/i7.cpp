// Instructor page I7: interest-rate risk (assets, liabilities and gap repriceable within three
// months and one year), capital risk (equity, qualifying capital, capital notes, payout, growth)
// and operational risk (expenses over assets, assets, deposits and loans per branch) of every bank.
#include "reports/instructor/i7.h"

#include "reports/instructor/layout.h"
#include "state/item_places.h"
#include "state/items.h"
#include "state/numeric.h"

namespace tlx {

namespace {

using instructor::BankView;
using instructor::GuardedRatio;

// Amounts of the CD ladder's members (each follows its rate): the CDs that mature next quarter,
// and those that mature in two, two, three and four quarters.
constexpr int CD3MAmount = CD3M + 1;
constexpr int CD6MSlot1Amount = CD6MSlot1 + 1;
constexpr int CD1YSlot1Amount = CD1YSlot1 + 1;
constexpr int CD6MAmount = CD6M + 1;
constexpr int CD1YSlot2Amount = CD1YSlot2 + 1;
constexpr int CD1YSlot3Amount = CD1YSlot3 + 1;
constexpr int CD1YAmount = CD1Y + 1;
// Consumer-loan principal payments expected next quarter.
constexpr int ConsumerNextQuarterPayments = NextQuarterPayments + 4;
// The branch item counts four more than the branches the reports show.
constexpr int kBranchItemOffset = 4;

// The figures of one bank that the rows share, each stored in single precision.
struct RiskFigures {
    BankView v;
    Single a3, a12;     // assets repriceable within three months and within one year
    Single l3, l12;     // liabilities repriceable within three months and within one year
    Single g3, g12;     // the repriceable gaps
    Single q, qBefore;  // total qualifying capital now and last quarter
    Single branches;
};

RiskFigures Figures(const ModelState& model, int m) {
    const BankView v{model, m};
    RiskFigures f{v, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};

    // Consumer loans repay at most one quarter's payment a quarter: this quarter's payment counts
    // within three months, and what remains of the balance (less 0.3333 of a payment more) within
    // the next three quarters.
    const Single pay = v.o(ConsumerNextQuarterPayments);
    const Single rest = double(v.o(LoanEndBalance + 4)) - 0.3333 * pay - pay;
    const Single c2 = MaxS(0.0, MinS(pay, rest));
    const Single c3 = MaxS(0.0, MinS(pay, double(rest) - c2));
    const Single c4 = MaxS(0.0, MinS(pay, double(rest) - c2 - c3));

    // Securities at market value; commercial and real-estate loans and card receivables in full.
    double a3 = double(v.o(OneYearNotesMarketValue)) + v.o(TreasuryBills) + v.o(FiveYearNotesMarketValue);
    a3 = v.Sum(MuniBMarketValue, MuniBMarketValueLast, a3);
    a3 = v.Sum(MuniAMarketValue, MuniAMarketValueLast, a3);
    f.a3 = a3 + v.o(FedFundsSold) + v.dd(SyndicatedAmountLadder + 1) + v.o(CommercialLoans) +
           v.o(LoanEndBalance + 3) + pay + v.o(CreditCardReceivables);
    f.a12 = double(f.a3) + v.dd(SyndicatedAmountLadder + 2) + v.dd(SyndicatedAmountLadder + 3) +
            v.dd(SyndicatedAmountLadder + 4) + c2 + c3 + c4;

    // Each capital-note issue repays one eightieth a quarter.
    const Single notes = 0.0125 * (double(v.o(CapitalNoteIssued(1))) + v.o(CapitalNoteIssued(2)) +
                                   v.o(CapitalNoteIssued(3)) + v.o(CapitalNoteIssued(4)));
    f.l3 = double(v.o(MoneyMarketSavings)) + v.o(PublicTimeDeposits) + 0.1 * v.o(DemandDeposits) +
           v.o(CD3MAmount) + v.o(CD6MSlot1Amount) + v.o(CD1YSlot1Amount) + v.o(FedFundsPurchased) +
           v.o(FrbBorrowing) + notes;
    f.l12 = double(f.l3) + v.o(CD6MAmount) + v.o(CD1YSlot2Amount) + v.o(CD1YSlot3Amount) + v.o(CD1YAmount) +
            3 * notes;
    f.g3 = double(f.a3) - f.l3;
    f.g12 = double(f.a12) - f.l12;

    // Half the loan-loss reserves count as capital.
    f.q = double(v.o(CapitalNotesAndEquity)) +
          0.5 * v.Sum(LoanLossReserve, LoanLossReserveLast, v.dd(SyndicatedReserve));
    f.qBefore = double(v.o(PrevCapitalNotesAndEquity)) +
                0.5 * v.Sum(LoanLossReserveBegin, LoanLossReserveBeginLast, v.dd(SyndicatedReserveBegin));
    f.branches = double(v.o(Branches)) - kBranchItemOffset;
    return f;
}

using F = instructor::RowsOf<RiskFigures>;

Single OfAssets(const RiskFigures& f, double amount) {
    return GuardedRatio(amount, f.v.o(TotalResources));
}
Single PerBranch(const RiskFigures& f, double amount) {
    return GuardedRatio(amount, f.branches);
}

const instructor::Row<RiskFigures> kRows[] = {
    F::Heading(1.5, "Interest Rate Risk"),
    F::Label(1.5, "Repriceable Assets / Total Assets:"),
    F::Value(1.5, "  Within three months", "#0.00%", [](const RiskFigures& f) { return OfAssets(f, f.a3); }),
    F::Value(1.5, "  Within one year", "#0.00%", [](const RiskFigures& f) { return OfAssets(f, f.a12); }),
    F::Label(1.5, "Repriceable liabilities / Total Assets"),
    F::Value(1.5, "  Within three months", "#0.00%", [](const RiskFigures& f) { return OfAssets(f, f.l3); }),
    F::Value(1.5, "  Within one year", "#0.00%", [](const RiskFigures& f) { return OfAssets(f, f.l12); }),
    F::Label(1.5, "Repriceable Gap / Total Assets"),
    F::Value(1.5, "  Within three months", "#0.00%", [](const RiskFigures& f) { return OfAssets(f, f.g3); }),
    F::Value(1.5, "  Within one year", "#0.00%", [](const RiskFigures& f) { return OfAssets(f, f.g12); }),

    F::Heading(2.5, "Capital Risk"),
    F::Label(1.5, "Total Equity"),
    F::Value(1.5, "  / Total Assets", "#0.00%",
             [](const RiskFigures& f) { return OfAssets(f, f.v.o(TotalEquity)); }),
    F::Label(1.5, " Total Qualifying Capital"),
    F::Value(1.5, "  / Total Assets", "#0.00%", [](const RiskFigures& f) { return OfAssets(f, f.q); }),
    F::Label(1.5, "Capital Notes"),
    F::Value(1.5, "  / Total Assets", "#0.00%",
             [](const RiskFigures& f) { return OfAssets(f, f.v.o(CapitalNotes)); }),
    F::Label(1.5, "Cash Dividends"),
    F::Value(1.5, "  / Net Income", "#0.00%",
             [](const RiskFigures& f) { return GuardedRatio(f.v.o(DividendDeclared), f.v.o(NetIncome)); }),
    F::Label(1.5, "Annualized growth"),
    F::Value(1.5, "  in Total Equity", "#0.00%",
             [](const RiskFigures& f) {
                 return instructor::ScaledChange(f.v.o(TotalEquity), f.v.o(PrevTotalEquity), 4);
             }),
    F::Label(1.5, "Annualized growth"),
    F::Value(1.5, "  in Tot Qual Capital", "#0.00%",
             [](const RiskFigures& f) { return instructor::ScaledChange(f.q, f.qBefore, 4); }),

    F::Heading(2.5, "Operational Risk"),
    F::Label(1.5, "Personnel Expense"),
    F::Value(1.5, "  / Total Assets", "#0.00%",
             [](const RiskFigures& f) { return OfAssets(f, 4 * f.v.o(SalariesAndBenefits)); }),
    F::Label(1.5, "Occupancy Expense"),
    F::Value(1.5, "  / Total Assets", "#0.00%",
             [](const RiskFigures& f) { return OfAssets(f, 4 * f.v.o(OccupancyExpense)); }),
    F::Label(1.5, "Business Development Expense"),
    F::Value(1.5, "  / Total Assets", "#0.00%",
             [](const RiskFigures& f) { return OfAssets(f, 4 * f.v.o(BusinessDevelopmentExpense)); }),
    F::Label(1.5, "Total Assets"),
    F::Value(1.5, "  / Number of branches", "#0.000",
             [](const RiskFigures& f) { return PerBranch(f, f.v.o(TotalResources)); }),
    F::Label(1.5, "Total Deposits"),
    F::Value(1.5, "  / Number of branches", "#0.000",
             [](const RiskFigures& f) { return PerBranch(f, f.v.o(TotalDeposits)); }),
    F::Label(1.5, "Total Loans"),
    F::Value(1.5, "  / Number of branches", "#0.000",
             [](const RiskFigures& f) { return PerBranch(f, f.v.o(NetLoans)); }),
};

}  // namespace

void PrintInstructorPage7(const ModelState& model, PageWriter& pw, int16_t /*n*/) {
    instructor::PrintInstructorColumns<RiskFigures>(model, pw, 7, instructor::kDecompositionTitle, kRows,
                                                    Figures);
}

}  // namespace tlx
