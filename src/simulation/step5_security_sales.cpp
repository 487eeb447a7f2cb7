// Security sales of the funding loop: Treasury bills, the longest note slots, the longest municipal
// slots and the older note slots. Each lowers the running gap by its estimate of the funds raised.
#include "decisions/decision_numbers.h"
#include "simulation/step5_funding.h"
#include "state/items.h"
#include "state/numeric.h"

namespace tlx {

// Sale fees and losses are charged to the quarter's securities gains; the fees of bills, longest
// notes and municipals also reach net income through the bank's sale fees.
void SellTreasuryBills(ModelState& model, int m) {
    auto& o = model.o;
    Single& g = model.ggap;
    const double ft = 1 + model.gyield(1, 1);
    // The bills sold are the least of three amounts: unpledged governments, the gap grossed up by
    // 1 + yield, and the bills held. The gap then falls by the sale's value at that yield. With a
    // gap of 100, a yield of 0.02, 500 in bills and 300 unpledged, a = 102, the fee is 0.0306, and
    // the gap reaches 0.
    const Single a = Min3S(o(UnpledgedGovernments), ft * g, o(TreasuryBills));
    o(SecuritiesGains) -= a * 0.0003;
    model.ggainloss(m, 4) -= a * 0.0003;
    o(TreasuryBills) -= a;
    g = g - a / ft;
    // Bill interest is recomputed from the remaining bills with the statement roll-up's formula.
    o(TreasuryBillInterest) = o(TreasuryBills) * model.gyield(1, 1);
    o(UnpledgedGovernments) -= a;
}

bool SellLongestNotes(ModelState& model, int m) {
    auto& o = model.o;
    Single& g = model.ggap;
    const int five20 = FiveYearNoteParLast, one4 = OneYearNoteParLast;  // bought this quarter
    // P is the par of the two newest note slots. If both are empty, nothing is sold and false is
    // returned.
    const Single P = double(o(five20)) + o(one4);
    if (P == 0) return false;
    // fw is the par-weighted average of 1 + yield over the two slots. s is the share of P sold,
    // and it is at most 1 because P is one bound of Min3S.
    const double fw = ((1 + model.gyield(20, 1)) * o(five20) + (1 + model.gyield(4, 1)) * o(one4)) / P;
    const double s = double(Min3S(P, fw * g, o(UnpledgedGovernments))) / P;
    o(SecuritiesGains) -= s * 0.002 * P;
    model.ggainloss(m, 4) -= s * 0.002 * P;
    o(GovtNotesInterest) -= (o(five20) * model.gyield(20, 1) + o(one4) * model.gyield(4, 1)) * s;
    g = g - s * P / fw;
    o(UnpledgedGovernments) -= s * P;
    o(OneYearNotesPar) -= s * o(one4);
    // The totals fall by the s share of each slot before the slots themselves are scaled by 1 - s
    // below, so the slot values used here are those from before the sale.
    o(OneYearNotesMarketValue) -= s * o(OneYearNoteMarketValueLast);
    o(FiveYearNotesPar) -= s * o(five20);
    o(FiveYearNotesMarketValue) -= s * o(FiveYearNoteMarketValueLast);
    for (int item : {OneYearNoteMarketValueLast, one4, five20, FiveYearNoteMarketValueLast}) o(item) *= 1 - s;
    o(GovtNotesMarketValue) -= s * P;
    return true;
}

bool SellLongestMunicipals(ModelState& model, int m, MuniSeries series) {
    auto& o = model.o;
    Single& g = model.ggap;
    if (series == MuniSeries::A) {
        const int par = MuniAParLast, cpn = MuniACouponLast, mv = MuniAMarketValueLast;  // slot 12
        const double fa = 1 - o(cpn) / 4.0;
        const Single a = Min3S(o(UnpledgedMunicipals), fa * g, o(par));
        // Sales under 0.003 are skipped. With an empty slot a is 0, so this test also keeps par
        // out of the divisions below.
        if (a < 0.003) return false;
        // The market value moves by a x market / par, taken in that order (so selling the whole
        // slot leaves exactly 0) with the slot's values before it changes.
        o(SecuritiesGains) -= a * 0.005;
        model.ggainloss(m, 4) -= a * 0.005;
        o(MunicipalInterest) -= o(cpn) * a * 0.25;
        o(MunicipalMarketValue) -= a * o(mv) / o(par);
        o(MunicipalSecurities) -= a;
        o(PrevPrimeLoansOrMuniAParTotal) -= a;
        o(PrevHighLoansOrMuniAMarketTotal) -= a * o(mv) / o(par);
        o(UnpledgedMunicipals) -= a;
        o(mv) -= a * o(mv) / o(par);
        o(par) -= a;
        // The gap falls by the full par sold, while a was capped at the gap discounted by a
        // quarter's coupon. With a coupon of 0.08 and a gap of 100, at most 98 is sold, which
        // leaves 2.
        g = g - a;
        return true;
    }
    const int par = MuniBParLast, cpn = MuniBCouponLast, mv = MuniBMarketValueLast;  // slot 40
    // Series B tests for an empty slot before computing a. Its market value and par are updated in
    // the same order as series A.
    if (o(par) == 0) return false;
    const double fb = 1 - o(cpn) / 4.0;
    const Single a = Min3S(o(UnpledgedMunicipals), fb * g, o(par));
    if (a < 0.003) return false;
    o(SecuritiesGains) -= a * 0.005;
    model.ggainloss(m, 4) -= a * 0.005;
    o(MunicipalInterest) -= a * o(cpn) / 4;
    o(MunicipalMarketValue) -= a * o(mv) / o(par);
    o(MunicipalSecurities) -= a;
    o(mv) -= a * o(mv) / o(par);
    o(par) -= a;
    o(UnpledgedMunicipals) -= a;
    o(PrevRealEstateLoansOrMuniBBook) -= a;
    o(PrevConsumerLoansOrMuniBMarket) -= a;
    g = g - a;
    return true;
}

void SellNoteSlots(ModelState& model, int) {
    auto& o = model.o;
    Single& g = model.ggap;
    // Slots are taken from 19 down to 1, and one-year notes only from slots 1 to 3. Once no
    // unpledged governments remain, every slot is skipped.
    for (int k = 19; k >= 1; --k) {
        if (o(UnpledgedGovernments) <= 0) continue;
        const double fs = 1 - model.gyield(k, 1);
        const int onePar = OneYearNotePar - 1 + k, oneMv = OneYearNoteMarketValue - 1 + k;
        if (k <= 3 && o(onePar) > 0) {
            const Single a = Min3S(o(onePar), o(UnpledgedGovernments), fs * g);
            // The charge is the slot's discount to par plus a fee of 0.0015 per unit sold. Par
            // 100, market value 98 and a sale of 10 give (0.02 + 0.0015) x 10 = 0.215. The gap
            // falls by a / (1 - yield).
            o(SecuritiesGains) -= ((o(onePar) - o(oneMv)) / o(onePar) + 0.0015) * a;
            o(OneYearNotesMarketValue) -= a * o(oneMv) / o(onePar);
            o(OneYearNotesPar) -= a;
            o(oneMv) -= a * o(oneMv) / o(onePar);
            o(onePar) -= a;
            o(GovtNotesInterest) -= a * model.gyield(k, 1);
            o(UnpledgedGovernments) -= a;
            g = g - a / fs;
            o(GovtNotesMarketValue) -= a;
        }
        const int fivePar = FiveYearNotePar - 1 + k, fiveMv = FiveYearNoteMarketValue - 1 + k;
        if (o(fivePar) > 0) {
            const Single a = Min3S(o(fivePar), o(UnpledgedGovernments), fs * g);
            o(SecuritiesGains) -= ((o(fivePar) - o(fiveMv)) / o(fivePar) + 0.0015) * a;
            o(FiveYearNotesMarketValue) -= a * o(fiveMv) / o(fivePar);
            o(FiveYearNotesPar) -= a;
            // This equals reducing the market value by a x market / par, still using the par from
            // before the sale.
            o(fiveMv) = (1 - a / o(fivePar)) * o(fiveMv);
            o(fivePar) -= a;
            o(GovtNotesInterest) -= a * model.gyield(k, 1);
            o(UnpledgedGovernments) -= a;
            g = g - a / fs;
            o(GovtNotesMarketValue) -= a;
        }
    }
}

}  // namespace tlx
