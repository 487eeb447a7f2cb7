// Bank page 7: the averages of the decided rates and charges over the banks in play, and the
// beta, weighted average cost of capital and corporate return of each bank and of their average.
#include <cmath>

#include "decisions/decision_numbers.h"
#include "reports/bank/page07_blocks.h"
#include "state/indicators.h"
#include "state/items.h"

namespace tlx {

namespace {

constexpr int kNotesOffer25M = CapitalNotesOfferRate + 2;  // rate for 25 million of new notes
constexpr double kAfterTax = 0.52;

double BeginReserves(const ModelState& ms, int m) {
    double r = ms.dd(m, SyndicatedReserveBegin);
    for (int c = 0; c < 6; ++c) r += double(ms.oo(m, LoanLossReserveBegin + c));
    return r;
}

// The share price over four quarters' weighted earnings per share.
double BetaPE(const ModelState& ms, int m) {
    return Page7Quotient(ms.oo(m, StockPrice) / 4.0, ms.dd(m, WeightedStockEPS));
}

// Beta rises by 0.025 for each unit the bank's price/earnings ratio lies away from 7.8.
double BetaTerm(const ModelState& ms, int m) {
    return std::fabs(7.8 - BetaPE(ms, m)) / 40.0;
}

struct Wacc {
    Single notes, reserves, equity;
};

// The three components of the WACC: capital notes at their after-tax cost, half the reserves and the
// equity at the cost of equity, each by its share of the capital base.
Wacc WaccComponents(const ModelState& ms, int m, double beta) {
    const double endReserves = Page7EndReserves(ms, m);
    const Single capitalbase = endReserves * 0.5 + double(ms.oo(m, CapitalNotesAndEquity));
    Wacc w;
    w.notes = Page7Quotient(ms.oo(m, CapitalNotes), capitalbase) * (ms.oo(m, kNotesOffer25M) * kAfterTax);
    const Single costofequity = beta * 0.059 + double(ms.E(Yield10Y, 2));
    w.equity = Page7Quotient(ms.oo(m, TotalEquity), capitalbase) * costofequity;
    w.reserves = Page7Quotient(endReserves / 2, capitalbase) * costofequity;
    return w;
}

// Net income, after-tax interest on capital notes and half the growth of the reserves over the
// capital base at the start of the quarter, in percent a year.
double CorporateReturn(const ModelState& ms, int m) {
    const Single beginningcapitalbase =
        BeginReserves(ms, m) * 0.5 + double(ms.oo(m, PrevCapitalNotesAndEquity));
    const Single aftertaxnotesinterest = ms.oo(m, CapitalNotesInterest) * kAfterTax;
    const Single beginningreserves = BeginReserves(ms, m);
    const Single endingreserves = Page7EndReserves(ms, m);
    return Page7Quotient((endingreserves - beginningreserves) * 0.5 +
                             (double(aftertaxnotesinterest) + ms.oo(m, NetIncome)),
                         beginningcapitalbase) *
           400;
}

}  // namespace

double Page7EndReserves(const ModelState& ms, int m) {
    double r = ms.dd(m, SyndicatedReserve);
    for (int c = 0; c < 6; ++c) r += double(ms.oo(m, LoanLossReserve + c));
    return r;
}

Page7CostOfCapital ComputePage7CostOfCapital(const ModelState& ms, int b) {
    Single prime, high, medium, realestate, consumer, moneymarket, cd3m, cd6m, cd1y;
    Single commercialcharge, commercialcredit, regularcharge, regularcredit, creditcardfee;
    Single betasum, waccsum, returnsum;

    const int n = ms.gnumberofbanks;
    for (int m = 1; m <= n; ++m) {
        prime += ms.d(m, PrimeLoanRate);
        high += ms.d(m, HighLoanRate);
        medium += ms.d(m, MediumLoanRate);
        realestate += ms.d(m, RealEstateLoanRate);
        consumer += ms.d(m, ConsumerLoanRate);
        moneymarket += ms.d(m, MoneyMarketRate);
        cd3m += ms.oo(m, CD3M);
        cd6m += ms.oo(m, CD6M);
        cd1y += ms.oo(m, CD1Y);
        commercialcharge += ms.d(m, CommercialChargePerItem);
        commercialcredit += ms.d(m, CommercialCreditPer100);
        regularcharge += ms.d(m, RegularChargePerItem);
        regularcredit += ms.d(m, RegularCreditPer100);
        creditcardfee += ms.d(m, CreditCardFee);

        const double term = BetaTerm(ms, m);
        betasum = (term + betasum) + 1.0825;

        returnsum = CorporateReturn(ms, m) + returnsum;

        const Wacc w = WaccComponents(ms, m, term + 1.0825);
        waccsum = ((double(w.notes) + waccsum) + w.reserves) + w.equity;
    }

    const Single banks = Single(n);
    auto average = [&](Single sum, double scale) -> Single { return Page7Quotient(sum * scale, banks); };
    Page7CostOfCapital c;
    c.avgprimerate = average(prime, 100);
    c.avghighrate = average(high, 100);
    c.avgmediumrate = average(medium, 100);
    c.avgrealestaterate = average(realestate, 100);
    c.avgconsumerrate = average(consumer, 100);
    c.avgmoneymarketrate = average(moneymarket, 100);
    c.avgcd3mrate = average(cd3m, 100);
    c.avgcd6mrate = average(cd6m, 100);
    c.avgcd1yrate = average(cd1y, 100);
    c.avgcommercialchargeperitem = average(commercialcharge, 1);
    c.avgcommercialcreditper100 = average(commercialcredit, 1);
    c.avgregularchargeperitem = average(regularcharge, 1);
    c.avgregularcreditper100 = average(regularcredit, 1);
    c.avgcreditcardfee = average(creditcardfee, 100);
    c.avgbeta = average(betasum, 1);
    c.avgwacc = average(waccsum, 1);
    c.avgcorporatereturn = average(returnsum, 1);

    const double beta = BetaTerm(ms, b) + 1.0825;
    const Wacc w = WaccComponents(ms, b, beta);
    c.bankwacc = (double(w.notes) + w.reserves) + w.equity;
    c.bankcorporatereturn = CorporateReturn(ms, b);
    c.bankbeta = beta;
    return c;
}

}  // namespace tlx
