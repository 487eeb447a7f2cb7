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

double BeginReserves(const ModelState& model, int m) {
    double r = model.dd(m, SyndicatedReserveBegin);
    for (int c = 0; c < 6; ++c) r += double(model.oo(m, LoanLossReserveBegin + c));
    return r;
}

// The share price over four quarters' weighted earnings per share.
double BetaPE(const ModelState& model, int m) {
    return Page7Quotient(model.oo(m, StockPrice) / 4.0, model.dd(m, WeightedStockEPS));
}

// Beta rises by 0.025 for each unit the bank's price/earnings ratio lies away from 7.8.
double BetaTerm(const ModelState& model, int m) {
    return std::fabs(7.8 - BetaPE(model, m)) / 40.0;
}

struct Wacc {
    Single notes, reserves, equity;
};

// The three components of the WACC: capital notes at their after-tax cost, half the reserves and the
// equity at the cost of equity, each by its share of the capital base.
Wacc WaccComponents(const ModelState& model, int m, double beta) {
    const double endReserves = Page7EndReserves(model, m);
    const Single capitalbase = endReserves * 0.5 + double(model.oo(m, CapitalNotesAndEquity));
    Wacc w;
    w.notes =
        Page7Quotient(model.oo(m, CapitalNotes), capitalbase) * (model.oo(m, kNotesOffer25M) * kAfterTax);
    const Single costofequity = beta * 0.059 + double(model.E(Yield10Y, 2));
    w.equity = Page7Quotient(model.oo(m, TotalEquity), capitalbase) * costofequity;
    w.reserves = Page7Quotient(endReserves / 2, capitalbase) * costofequity;
    return w;
}

// Net income, after-tax interest on capital notes and half the growth of the reserves over the
// capital base at the start of the quarter, in percent a year.
double CorporateReturn(const ModelState& model, int m) {
    const Single beginningcapitalbase =
        BeginReserves(model, m) * 0.5 + double(model.oo(m, PrevCapitalNotesAndEquity));
    const Single aftertaxnotesinterest = model.oo(m, CapitalNotesInterest) * kAfterTax;
    const Single beginningreserves = BeginReserves(model, m);
    const Single endingreserves = Page7EndReserves(model, m);
    return Page7Quotient((endingreserves - beginningreserves) * 0.5 +
                             (double(aftertaxnotesinterest) + model.oo(m, NetIncome)),
                         beginningcapitalbase) *
           400;
}

}  // namespace

double Page7EndReserves(const ModelState& model, int m) {
    double r = model.dd(m, SyndicatedReserve);
    for (int c = 0; c < 6; ++c) r += double(model.oo(m, LoanLossReserve + c));
    return r;
}

Page7CostOfCapital ComputePage7CostOfCapital(const ModelState& model, int b) {
    Single prime, high, medium, realestate, consumer, moneymarket, cd3m, cd6m, cd1y;
    Single commercialcharge, commercialcredit, regularcharge, regularcredit, creditcardfee;
    Single betasum, waccsum, returnsum;

    const int n = model.gnumberofbanks;
    for (int m = 1; m <= n; ++m) {
        prime += model.d(m, PrimeLoanRate);
        high += model.d(m, HighLoanRate);
        medium += model.d(m, MediumLoanRate);
        realestate += model.d(m, RealEstateLoanRate);
        consumer += model.d(m, ConsumerLoanRate);
        moneymarket += model.d(m, MoneyMarketRate);
        cd3m += model.oo(m, CD3M);
        cd6m += model.oo(m, CD6M);
        cd1y += model.oo(m, CD1Y);
        commercialcharge += model.d(m, CommercialChargePerItem);
        commercialcredit += model.d(m, CommercialCreditPer100);
        regularcharge += model.d(m, RegularChargePerItem);
        regularcredit += model.d(m, RegularCreditPer100);
        creditcardfee += model.d(m, CreditCardFee);

        const double term = BetaTerm(model, m);
        betasum = (term + betasum) + 1.0825;

        returnsum = CorporateReturn(model, m) + returnsum;

        const Wacc w = WaccComponents(model, m, term + 1.0825);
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

    const double beta = BetaTerm(model, b) + 1.0825;
    const Wacc w = WaccComponents(model, b, beta);
    c.bankwacc = (double(w.notes) + w.reserves) + w.equity;
    c.bankcorporatereturn = CorporateReturn(model, b);
    c.bankbeta = beta;
    return c;
}

}  // namespace tlx
