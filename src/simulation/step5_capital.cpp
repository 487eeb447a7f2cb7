// Model step 5, closing computations: next quarter's ladder payments, risk assets and the capital
// adequacy ratio, the closing copies, the competitor ratios and the store of the working vector.
#include <cmath>

#include "simulation/step5_blocks.h"
#include "state/item_places.h"
#include "state/items.h"

namespace tlx {

void SumLadderPayments(ModelState& model, int target, int firstPrincipal, int firstRate, int slots) {
    if (slots < 1) return;
    // Both ladders' last items are checked once; the slots are then read in place.
    (void)model.o(firstPrincipal + slots - 1);
    (void)model.o(firstRate + slots - 1);
    const Single* principal = &model.o(firstPrincipal);
    const Single* rate = &model.o(firstRate);
    // The sum is kept in a local Single, rounded after every slot as the item would be, and
    // stored at the end; a target that is itself one of the slots is read and written in place.
    Single& item = model.o(target);
    const bool apart = (target < firstPrincipal || target >= firstPrincipal + slots) &&
                       (target < firstRate || target >= firstRate + slots);
    Single sum = item;
    for (int i = 1; i <= slots; ++i) {
        if (!apart) sum = item;
        const Single p = principal[i - 1];
        const Single r = rate[i - 1];
        const Single a = model.gladderpower.Pow(1 + double(r), i);
        const Single b = 1 - 1 / double(a);
        if (double(b) == 0.0) {
            // No interest over the slot's term (a zero rate, or one too small to show in single
            // precision): the level payment is all principal, repaid evenly.
            sum = double(p) / i + sum;
        } else {
            const Single c = 1 / double(b) - 1;
            sum = (double(r) * p) * c + sum;
        }
        if (!apart) item = sum;
    }
    item = sum;
}

void ComputeCapitalAdequacy(ModelState& model, int m) {
    auto o = [&](int k) -> double { return model.o(k); };
    Single risk = 0.015 * o(FedFundsSold) + 0.015 * o(TotalCash) + 0.01 * o(TreasuryBills) +
                  0.015 * o(GovtNotesMarketValue) + 0.03 * o(MunicipalSecurities) + 0.04 * o(kPrimeLoans) +
                  0.04 * o(kRealEstateLoans) + 0.05 * o(kHighLoans) + 0.06 * o(kMediumLoans) +
                  0.08 * o(kConsumerLoans) + 0.08 * o(CreditCardReceivables) + 0.15 * o(BankPremises) +
                  0.08 * o(OtherAssets) +
                  0.5 * (o(NonAccruingLoans) + o(NonAccruingLoans + 1) + o(NonAccruingLoans + 2) +
                         o(NonAccruingLoans + 3) + o(NonAccruingLoans + 4) + o(NonAccruingLoans + 5)) +
                  0.025 * o(LocEndBalance) + 0.0125 * o(UnusedCommitments);
    risk = 0.04 * double(model.dd(m, SyndicatedLoans)) + risk;
    risk = risk + model.dd(m, SpeculativeCapital);

    // Interest-rate risk: the mismatch of what reprices within the next quarter. Slot 1 of each
    // securities ladder, bills, fed funds, commercial and real-estate loans, the consumer payments
    // just summed, card receivables and the first syndicated slot, against savings, public time
    // deposits, a tenth of demand deposits, the maturing CDs, purchased funds and an eightieth of
    // the capital notes issued.
    const Single a1 = o(OneYearNotePar) + o(FiveYearNotePar) + o(TreasuryBills) + o(MuniBPar) +
                      o(FedFundsSold) + o(MuniAPar) + o(CommercialLoans) + o(kRealEstateLoans) +
                      o(kConsumerPayments) + o(CreditCardReceivables) +
                      double(model.dd(m, SyndicatedAmountLadder + 1));
    const Single l1 = o(MoneyMarketSavings) + o(PublicTimeDeposits) + 0.1 * o(DemandDeposits) +
                      (o(kMaturingCD3M) + o(kMaturingCD6M) + o(kMaturingCD1Y)) + o(FedFundsPurchased) +
                      o(FrbBorrowing) +
                      0.0125 * (o(CapitalNoteIssued(2)) + o(CapitalNoteIssued(1)) + o(CapitalNoteIssued(3)) +
                                o(CapitalNoteIssued(4)));
    risk = risk + 0.02 * std::fabs(double(a1) - l1);
    if (model.gcurcycle == 1.1f) risk = risk + 4.184192;

    // Qualifying capital: equity, capital notes and half of all loan-loss reserves.
    const double capital = o(CommonStock) + o(Surplus) + o(CapitalNotes) +
                           0.5 * (double(model.dd(m, SyndicatedReserve)) + o(LoanLossReserve) +
                                  o(LoanLossReserve + 1) + o(LoanLossReserve + 2) + o(LoanLossReserve + 3) +
                                  o(LoanLossReserve + 4) + o(LoanLossReserve + 5)) +
                           o(RetainedEarnings);
    model.o(CapitalAdequacyRatio) = RatioOrZero(capital, risk);
}

void CopyClosingItems(ModelState& model, int m) {
    model.o(CapitalNotesInterest) = model.o(InterestOnCapitalNotes);
    model.o(OperatingIncomeLag + 1) = model.o(OperatingIncomeLag);
    model.o(OperatingIncomeLag) = model.o(PrevOperatingIncomeAfterTax);
    // Item 133 has served steps 1 and 2 as the branch growth; from here on it holds the book
    // value of the real-estate loans, which the report prints beside their market value.
    model.o(BranchGrowthOrRealEstateBook) = model.o(LoanEndBalance + 3);
    // The reserves the bank actually holds are its cash and FRB reserves as the funding loop left
    // them; the report prints them beside the required reserves.
    model.o(ActualReserves) = model.o(CashAndReserves);
    // Market value of what matures next quarter in the four securities ladders: slot 1 of the
    // 5-year notes, the 1-year notes, Series B and Series A.
    model.dd(m, MaturingAtMarket) = double(model.o(FiveYearNoteMarketValue)) +
                                    model.o(OneYearNoteMarketValue) + model.o(MuniBMarketValue) +
                                    model.o(MuniAMarketValue);
}

void ComputeCompetitorRatios(ModelState& model, int m) {
    auto o = [&](int k) -> double { return model.o(k); };
    model.gcompratio(1, m) = o(FedFundsSold) + o(TotalCash);
    model.gcompratio(2, m) = o(OneYearNotesMarketValue) + o(TreasuryBills) + o(FiveYearNotesMarketValue);
    model.gcompratio(3, m) = o(NetLoans) - o(CommercialLoans) + double(model.dd(m, SyndicatedReserve)) +
                             o(LoanLossReserve) + o(LoanLossReserve + 1) + o(LoanLossReserve + 2) +
                             o(LoanLossReserve + 3) + o(LoanLossReserve + 4) + o(LoanLossReserve + 5);
    model.gcompratio(4, m) = o(DueToBanks) + o(PublicDemandDeposits);
    model.gcompratio(5, m) = o(PrivateCDs);
    const double gains = double(model.ggainloss(m, 2)) + model.ggainloss(m, 1) + model.ggainloss(m, 3) +
                         model.ggainloss(m, 4) + model.ggainloss(m, 5);
    model.gcompratio(6, m) = RatioOrZero(gains, o(SharesIssued));
    model.gcompratio(7, m) = RatioOrZero(o(DividendDeclared), o(SharesIssued));
    for (int k = 19; k <= 23; ++k)
        model.gcompratio(k, m) = RatioOrZero(o(LoanEndBalance + k - 19), o(NetLoans));
    model.gcompratio(24, m) = RatioOrZero(o(CreditCardReceivables), o(NetLoans));
    model.gcompratio(25, m) = RatioOrZero(model.dd(m, SyndicatedLoans), o(NetLoans));
}

void StoreWorkingVector(ModelState& model, int m) {
    CopyToRow(model.oo, m, model.o, 1, 1000);
}

}  // namespace tlx
