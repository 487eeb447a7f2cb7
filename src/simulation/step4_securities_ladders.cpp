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

void ClearTradeTables(ModelState& model, int m) {
    for (int b = 1; b <= 11; ++b) {
        model.gsellgov(m, b) = 0;
        model.gsellmuni(m, b) = 0;
        model.gbuygov(m, b) = 0;
        model.gbuymuni(m, b) = 0;
    }
}

void BuySecurities(ModelState& model, int m) {
    auto& o = model.o;
    // Bills held last quarter have matured: the holding is this quarter's purchase.
    o(TreasuryBills) = model.d(m, BuyTreasuryBills);
    model.dd(m, TreasuryBillsAfterPurchases) = o(TreasuryBills);

    o(OneYearNoteNewPar) = model.d(m, BuyOneYearNotes);
    model.gbuygov(m, 1) = model.d(m, BuyOneYearNotes);
    model.gbuygov(m, 11) = model.gbuygov(m, 11) + model.d(m, BuyOneYearNotes);
    model.gbuygov(m, 5) = model.d(m, BuyFiveYearNotes);
    model.gbuygov(m, 11) = model.gbuygov(m, 11) + model.d(m, BuyFiveYearNotes);
    o(FiveYearNoteNewPar) = model.d(m, BuyFiveYearNotes);
    o(MuniBNewPar) = model.d(m, BuyMuniB);
    model.gbuymuni(m, 10) = model.d(m, BuyMuniB);
    model.gbuymuni(m, 11) = model.gbuymuni(m, 11) + model.d(m, BuyMuniB);
    o(MuniANewPar) = model.d(m, BuyMuniA);
    model.gbuymuni(m, 3) = model.d(m, BuyMuniA);
    model.gbuymuni(m, 11) = model.gbuymuni(m, 11) + model.d(m, BuyMuniA);

    // The new issues carry this quarter's coupons whether anything is bought or not.
    o(OneYearNoteNewCoupon) = model.gyield(4, 1) * 4;
    o(FiveYearNoteNewCoupon) = model.gyield(20, 1) * 4;
    o(MuniBNewCoupon) = model.E(MuniYieldFactor, 1) * model.gyield(40, 1);
    o(MuniANewCoupon) = model.E(MuniYieldFactor, 1) * model.gyield(12, 1);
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
inline double UnrealisedLoss(const ModelState& model, const LadderItems& l) {
    double u = 0;
    for (int i = 1; i <= l.slots; ++i) u += double(model.o(l.Par(i))) - double(model.o(l.Value(i)));
    return u;
}

double MarketValueTotal(const ModelState& model, const LadderItems& l) {
    double t = 0;
    for (int i = 1; i <= l.slots; ++i) t += model.o(l.Value(i));
    return t;
}

// Slot i takes what slot i + 1 held (the slot past the last is the inlet of the purchase).
inline void Roll(ModelState& model, const LadderItems& l, int i) {
    model.o(l.Par(i)) = model.o(l.Par(i + 1));
    model.o(l.Coupon(i)) = model.o(l.Coupon(i + 1));
}

// Market value of slot i from its coupon for i quarters and the par repaid after them.
inline Single PriceSlot(ModelState& model, const LadderItems& l, int i, double annuity, double discount) {
    auto& o = model.o;
    o(l.Value(i)) = Round3((o(l.Coupon(i)) * 0.25 * annuity + discount) * o(l.Par(i)));
    return o(l.Value(i));
}

}  // namespace

void AgeAndPriceLadders(ModelState& model, int m) {
    auto& o = model.o;
    const double lossA = UnrealisedLoss(model, kMuniA);
    const double lossB = UnrealisedLoss(model, kMuniB);
    const double loss1 = UnrealisedLoss(model, kOneYearNotes);
    const double loss5 = UnrealisedLoss(model, kFiveYearNotes);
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
        Roll(model, kMuniB, i);
        if (i <= 12) {
            Roll(model, kMuniA, i);
            const Single mv = PriceSlot(model, kMuniA, i, model.gannuity(i), model.gdiscount(i));
            muniSecurities += mv;
            muniMarket += mv;
            muniInterest += o(kMuniA.Coupon(i)) * o(kMuniA.Par(i));
            muniAPar += o(kMuniA.Par(i));
            muniAMarket += mv;
        }
        {
            const Single mv = PriceSlot(model, kMuniB, i, model.gannuity(i), model.gdiscount(i));
            muniSecurities += mv;
            muniBPar += o(kMuniB.Par(i));
            muniBMarket += mv;
            muniMarket += mv;
            muniInterest += o(kMuniB.Coupon(i)) * o(kMuniB.Par(i));
        }
        if (i <= 20) {
            Roll(model, kFiveYearNotes, i);
            const Single mv =
                PriceSlot(model, kFiveYearNotes, i, model.gyield(i, 5), model.gyield(i + 20, 5));
            govtMarket += mv;
            govtInterest += o(kFiveYearNotes.Coupon(i)) * o(kFiveYearNotes.Par(i));
            fivePar += o(kFiveYearNotes.Par(i));
            fiveMarket += mv;
        }
        if (i <= 4) {
            Roll(model, kOneYearNotes, i);
            const Single mv = PriceSlot(model, kOneYearNotes, i, model.gyield(i, 5), model.gyield(i + 20, 5));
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

    if (model.gcurcycle < 2.2f) {
        // History quarters: the market value against last quarter's value and the net trades.
        const double total = MarketValueTotal(model, kMuniA) + MarketValueTotal(model, kMuniB) +
                             MarketValueTotal(model, kOneYearNotes) + MarketValueTotal(model, kFiveYearNotes);
        model.dd(m, ChangeInSecuritiesValue) =
            total - (model.gbuygov(m, 11) + model.dd(m, kPrevLadderValueBeyondFirst) - model.gsellgov(m, 11) +
                     model.gbuymuni(m, 11) - model.gsellmuni(m, 11));
    } else {
        // The rise in market value over par during the quarter.
        model.dd(m, ChangeInSecuritiesValue) =
            (lossA - UnrealisedLoss(model, kMuniA)) + (lossB - UnrealisedLoss(model, kMuniB)) +
            (loss1 - UnrealisedLoss(model, kOneYearNotes)) + (loss5 - UnrealisedLoss(model, kFiveYearNotes));
    }
}

void CompleteLadderTotals(ModelState& model) {
    auto& o = model.o;
    o(PrevRealEstateLoansOrMuniBBook) = o(MunicipalSecurities) - o(PrevPrimeLoansOrMuniAParTotal);
    o(PrevConsumerLoansOrMuniBMarket) = o(MunicipalMarketValue) - o(PrevHighLoansOrMuniAMarketTotal);
    // Annual coupons into one quarter's interest.
    o(GovtNotesInterest) = o(GovtNotesInterest) * 0.25;
    o(MunicipalInterest) = o(MunicipalInterest) * 0.25;
}

}  // namespace tlx
