// The four securities ladders (1-year and 5-year government notes, Series A and B municipals):
// clearing of the trade tables, this quarter's purchases, aging by one quarter, market values,
// totals, and the change in the portfolio's market value.
#include "decisions/decision_numbers.h"
#include "simulation/step4_blocks.h"
#include "simulation/step4_ladders.h"
#include "state/indicators.h"
#include "state/items.h"
#include "state/numeric.h"

namespace tlx {

void ClearTradeTables(ModelState& gs, int m) {
    for (int b = 1; b <= 11; ++b) {
        gs.gsellgov(m, b) = 0;
        gs.gsellmuni(m, b) = 0;
        gs.gbuygov(m, b) = 0;
        gs.gbuymuni(m, b) = 0;
    }
}

void BuySecurities(ModelState& gs, int m) {
    auto& o = gs.o;
    // Bills held last quarter have matured: the holding is this quarter's purchase.
    o(TreasuryBills) = gs.d(m, BuyTreasuryBills);
    gs.dd(m, TreasuryBillsAfterPurchases) = o(TreasuryBills);

    o(OneYearNoteNewPar) = gs.d(m, BuyOneYearNotes);
    gs.gbuygov(m, 1) = gs.d(m, BuyOneYearNotes);
    gs.gbuygov(m, 11) = gs.gbuygov(m, 11) + gs.d(m, BuyOneYearNotes);
    gs.gbuygov(m, 5) = gs.d(m, BuyFiveYearNotes);
    gs.gbuygov(m, 11) = gs.gbuygov(m, 11) + gs.d(m, BuyFiveYearNotes);
    o(FiveYearNoteNewPar) = gs.d(m, BuyFiveYearNotes);
    o(MuniBNewPar) = gs.d(m, BuyMuniB);
    gs.gbuymuni(m, 10) = gs.d(m, BuyMuniB);
    gs.gbuymuni(m, 11) = gs.gbuymuni(m, 11) + gs.d(m, BuyMuniB);
    o(MuniANewPar) = gs.d(m, BuyMuniA);
    gs.gbuymuni(m, 3) = gs.d(m, BuyMuniA);
    gs.gbuymuni(m, 11) = gs.gbuymuni(m, 11) + gs.d(m, BuyMuniA);

    // The new issues carry this quarter's coupons whether anything is bought or not.
    o(OneYearNoteNewCoupon) = gs.gyield(4, 1) * 4;
    o(FiveYearNoteNewCoupon) = gs.gyield(20, 1) * 4;
    o(MuniBNewCoupon) = gs.E(MuniYieldFactor, 1) * gs.gyield(40, 1);
    o(MuniANewCoupon) = gs.E(MuniYieldFactor, 1) * gs.gyield(12, 1);
}

namespace {

// The totals of the pass lie outside every ladder (slots and inlet).
constexpr bool OutsideLadders(int item) {
    for (const LadderItems& l : {kOneYearNotes, kFiveYearNotes, kMuniA, kMuniB}) {
        for (int first : {l.par1, l.coupon1, l.value1})
            if (item >= first && item <= first + l.slots) return false;
    }
    return true;
}
static_assert(OutsideLadders(MunicipalSecurities) && OutsideLadders(MunicipalMarketValue) &&
              OutsideLadders(MunicipalInterest) && OutsideLadders(PrevPrimeLoansOrMuniAParTotal) &&
              OutsideLadders(PrevHighLoansOrMuniAMarketTotal) && OutsideLadders(MuniBParTotal) &&
              OutsideLadders(MuniBMarketTotal) && OutsideLadders(GovtNotesMarketValue) &&
              OutsideLadders(GovtNotesInterest) && OutsideLadders(FiveYearNotesPar) &&
              OutsideLadders(FiveYearNotesMarketValue) && OutsideLadders(OneYearNotesPar) &&
              OutsideLadders(OneYearNotesMarketValue));

// dd item: last quarter's market value of all ladder slots beyond slot 1, recorded by step 5 and
// moved here by step 1.
constexpr int kPrevLadderValueBeyondFirst = 74;

// Par less market value over the slots of a ladder: the unrealised loss.
inline double UnrealisedLoss(const ModelState& gs, const LadderItems& l) {
    double u = 0;
    for (int i = 1; i <= l.slots; ++i) u += double(gs.o(l.Par(i))) - double(gs.o(l.Value(i)));
    return u;
}

double MarketValueTotal(const ModelState& gs, const LadderItems& l) {
    double t = 0;
    for (int i = 1; i <= l.slots; ++i) t += gs.o(l.Value(i));
    return t;
}

// Slot i takes what slot i + 1 held (the slot past the last is the inlet of the purchase).
inline void Roll(ModelState& gs, const LadderItems& l, int i) {
    gs.o(l.Par(i)) = gs.o(l.Par(i + 1));
    gs.o(l.Coupon(i)) = gs.o(l.Coupon(i + 1));
}

// Market value of slot i from its coupon for i quarters and the par repaid after them.
inline Single PriceSlot(ModelState& gs, const LadderItems& l, int i, double annuity, double discount) {
    auto& o = gs.o;
    o(l.Value(i)) = Round3((o(l.Coupon(i)) * 0.25 * annuity + discount) * o(l.Par(i)));
    return o(l.Value(i));
}

}  // namespace

void AgeAndPriceLadders(ModelState& gs, int m) {
    auto& o = gs.o;
    const double lossA = UnrealisedLoss(gs, kMuniA);
    const double lossB = UnrealisedLoss(gs, kMuniB);
    const double loss1 = UnrealisedLoss(gs, kOneYearNotes);
    const double loss5 = UnrealisedLoss(gs, kFiveYearNotes);
    // The totals are kept in local Singles (each += rounds as the item's own would) and stored
    // after the pass: none of them is a ladder item.
    Single muniSecurities = o(MunicipalSecurities), muniMarket = o(MunicipalMarketValue),
           muniInterest = o(MunicipalInterest);
    Single muniAPar = 0, muniAMarket = 0, muniBPar = 0, muniBMarket = 0;
    Single govtMarket = o(GovtNotesMarketValue), govtInterest = o(GovtNotesInterest);
    Single fivePar = o(FiveYearNotesPar), fiveMarket = o(FiveYearNotesMarketValue);
    Single onePar = o(OneYearNotesPar), oneMarket = o(OneYearNotesMarketValue);

    // One pass over the maturities; within each the ladders roll and price in a fixed order, which
    // fixes the order of the additions into the totals.
    for (int i = 1; i <= 40; ++i) {
        Roll(gs, kMuniB, i);
        if (i <= 12) {
            Roll(gs, kMuniA, i);
            const Single mv = PriceSlot(gs, kMuniA, i, gs.gannuity(i), gs.gdiscount(i));
            muniSecurities += mv;
            muniMarket += mv;
            muniInterest += o(kMuniA.Coupon(i)) * o(kMuniA.Par(i));
            muniAPar += o(kMuniA.Par(i));
            muniAMarket += mv;
        }
        {
            const Single mv = PriceSlot(gs, kMuniB, i, gs.gannuity(i), gs.gdiscount(i));
            muniSecurities += mv;
            muniBPar += o(kMuniB.Par(i));
            muniBMarket += mv;
            muniMarket += mv;
            muniInterest += o(kMuniB.Coupon(i)) * o(kMuniB.Par(i));
        }
        if (i <= 20) {
            Roll(gs, kFiveYearNotes, i);
            const Single mv = PriceSlot(gs, kFiveYearNotes, i, gs.gyield(i, 5), gs.gyield(i + 20, 5));
            govtMarket += mv;
            govtInterest += o(kFiveYearNotes.Coupon(i)) * o(kFiveYearNotes.Par(i));
            fivePar += o(kFiveYearNotes.Par(i));
            fiveMarket += mv;
        }
        if (i <= 4) {
            Roll(gs, kOneYearNotes, i);
            const Single mv = PriceSlot(gs, kOneYearNotes, i, gs.gyield(i, 5), gs.gyield(i + 20, 5));
            govtMarket += mv;
            govtInterest += o(kOneYearNotes.Coupon(i)) * o(kOneYearNotes.Par(i));
            onePar += o(kOneYearNotes.Par(i));
            oneMarket += mv;
        }
    }

    o(MunicipalSecurities) = muniSecurities;
    o(MunicipalMarketValue) = muniMarket;
    o(MunicipalInterest) = muniInterest;
    o(PrevPrimeLoansOrMuniAParTotal) = muniAPar;
    o(PrevHighLoansOrMuniAMarketTotal) = muniAMarket;
    o(MuniBParTotal) = muniBPar;
    o(MuniBMarketTotal) = muniBMarket;
    o(GovtNotesMarketValue) = govtMarket;
    o(GovtNotesInterest) = govtInterest;
    o(FiveYearNotesPar) = fivePar;
    o(FiveYearNotesMarketValue) = fiveMarket;
    o(OneYearNotesPar) = onePar;
    o(OneYearNotesMarketValue) = oneMarket;

    if (gs.gcurcycle < 2.2f) {
        // History quarters: the market value against last quarter's value and the net trades.
        const double total = MarketValueTotal(gs, kMuniA) + MarketValueTotal(gs, kMuniB) +
                             MarketValueTotal(gs, kOneYearNotes) + MarketValueTotal(gs, kFiveYearNotes);
        gs.dd(m, ChangeInSecuritiesValue) =
            total - (gs.gbuygov(m, 11) + gs.dd(m, kPrevLadderValueBeyondFirst) - gs.gsellgov(m, 11) +
                     gs.gbuymuni(m, 11) - gs.gsellmuni(m, 11));
    } else {
        // The rise in market value over par during the quarter.
        gs.dd(m, ChangeInSecuritiesValue) =
            (lossA - UnrealisedLoss(gs, kMuniA)) + (lossB - UnrealisedLoss(gs, kMuniB)) +
            (loss1 - UnrealisedLoss(gs, kOneYearNotes)) + (loss5 - UnrealisedLoss(gs, kFiveYearNotes));
    }
}

void CompleteLadderTotals(ModelState& gs) {
    auto& o = gs.o;
    o(PrevRealEstateLoansOrMuniBBook) = o(MunicipalSecurities) - o(PrevPrimeLoansOrMuniAParTotal);
    o(PrevConsumerLoansOrMuniBMarket) = o(MunicipalMarketValue) - o(PrevHighLoansOrMuniAMarketTotal);
    // Annual coupons into one quarter's interest.
    o(GovtNotesInterest) = o(GovtNotesInterest) * 0.25;
    o(MunicipalInterest) = o(MunicipalInterest) * 0.25;
}

}  // namespace tlx
