// Model step 5, closing computations: the dividend history, the smoothed earnings, assets and gains
// per share, and the stock-price factors with their multiplier K.
#include "decisions/decision_numbers.h"
#include "simulation/step5_blocks.h"
#include "state/items.h"
#include "state/numeric.h"

namespace tlx {

Single& DividendHistoryItem(ModelState& model, int m, int c) {
    // From cycle 16 on the history item would be the smoothed gains per share or a later carried
    // item, so those quarters keep their dividend in a table of their own.
    if (c >= 16) return model.glatedividend(m, c);
    return model.o(DividendHistory + c);
}

Single ComputeStockFactors(ModelState& model, int m) {
    auto o = [&](int k) -> double { return model.o(k); };
    const int c = model.gcurrentcycle;
    const double shares = o(SharesIssued);

    DividendHistoryItem(model, m, c) = MaxS(0.01, model.d(m, DividendPerShare));

    model.gsecloss(m) = model.o(AfterTaxSecuritiesGains);
    if (double(model.gsecloss(m)) > 0) model.gsecloss(m) = 0;

    // Last quarter's smoothed EPS on the average share count, blended with this quarter's operating
    // income after tax less any securities losses.
    model.o(SmoothedOperatingEPS) = RatioOrZero(
        ((1 - model.P(197)) * o(PrevSmoothedOperatingEPS)) * (shares + o(PrevSharesIssued)) * 0.5 +
            (double(model.gsecloss(m)) + o(OperatingIncomeAfterTax)) * model.P(197),
        shares);
    model.o(SmoothedTotalAssets) =
        (1 - model.P(207)) * o(PrevSmoothedTotalAssets) + model.P(207) * o(TotalResources);
    model.o(SmoothedEpsGrowth) =
        RatioOrZero(o(SmoothedOperatingEPS) - o(PrevSmoothedOperatingEPS), o(PrevSmoothedOperatingEPS)) *
            0.6 +
        o(SmoothedEpsGrowth) * 0.4;

    // Gains count at a quarter, losses in full.
    Single gain = RatioOrZero(o(AfterTaxSecuritiesGains), shares);
    if (double(gain) > 0) gain = gain / 4;
    model.o(SmoothedSecuritiesGainPerShare) = o(SmoothedSecuritiesGainPerShare) * 0.3 + double(gain) * 0.7;
    if (double(model.o(SmoothedSecuritiesGainPerShare)) < 0) model.o(SmoothedSecuritiesGainPerShare) = 0;

    Single f[13];
    f[1] = 0.5 * double(MinS(0.3, o(CapitalAdequacyRatio) - 1));

    Single v = RatioOrZero(o(CapitalNotes), o(TotalEquity));
    if (double(v) > 0.225) {
        f[2] = -0.875 * double(MinS(0.125, double(v) - 0.175));
    } else {
        f[2] = -0.5 * double(MaxS(-0.1, double(v) - 0.175));
    }

    v = RatioOrZero(o(NonAccruingLoans + 1) + o(NonAccruingLoans) + o(NonAccruingLoans + 2) +
                        o(NonAccruingLoans + 3) + o(NonAccruingLoans + 4) + o(NonAccruingLoans + 5),
                    o(kRealEstateLoans) + o(CommercialLoans) + o(kConsumerLoans) + o(CreditCardReceivables));
    f[3] = -10 * double(MinS(0.045, double(v) - 0.0175));

    f[4] = (RatioOrZero(o(SmoothedTotalAssets) - o(PrevSmoothedTotalAssets), o(PrevSmoothedTotalAssets)) -
            0.03) *
           model.P(190);
    f[5] = MinS(0.075, MaxS(-0.075, (o(SmoothedEpsGrowth) - 0.03) * model.P(189)));

    // Liquid assets: free cash, fed funds sold, bills and next quarter's loan payments, less the CDs
    // that mature next quarter. The real-estate payments are still 0 here: they are summed later.
    const Single q = o(TotalCash) - o(RequiredReserves) + o(FedFundsSold) + o(TreasuryBills) +
                     o(NextQuarterPayments) + o(NextQuarterPayments + 1) + o(NextQuarterPayments + 2) +
                     o(kRealEstatePayments) + o(kConsumerPayments) - o(kMaturingCD3M) - o(kMaturingCD6M) -
                     o(kMaturingCD1Y);
    v = RatioOrZero(q, o(TotalResources));
    f[6] = 0.33 * double(MinS(0.1, double(v) - 0.15));

    f[7] =
        double(MinS(0.04, (RatioOrZero(o(BusinessDevelopmentStock), o(PrevTotalResources)) - 0.0005) * 100)) *
        model.P(194);
    f[8] = double(MaxS(RatioOrZero(o(FedFundsPurchased), o(TotalResources)) - 0.05, -0.03)) * model.P(186);
    f[9] = MaxS(-0.15, RatioOrZero(model.P(185) * o(FrbBorrowing), o(TotalResources)));

    // Dividend payout against the average operating income of the last quarters.
    const Single avgIncome = MaxS(0.1, (o(PrevOperatingIncomeAfterTax) + o(OperatingIncomeAfterTax) +
                                        o(OperatingIncomeLag) + o(OperatingIncomeLag + 1)) *
                                           0.25);
    f[10] = double(MaxS(-0.2, MinS(0.1, o(DividendPayable) / double(avgIncome) - 0.25))) * 0.5;
    const Single payout = RatioOrZero(RatioOrZero(o(DividendPayable), shares), o(SmoothedOperatingEPS));
    if (double(payout) > 1) f[10] = double(f[10]) - double(MaxS(1.5, payout)) * 0.025;

    // A cut in the dividend per share costs up to 0.2; the penalty halves each quarter after.
    const Single last = DividendHistoryItem(model, m, c - 1);
    const Single now = DividendHistoryItem(model, m, c);
    if (double(Single(double(last) - 0.00001)) > double(now)) {
        const Single drop = (double(last) - now) / last;
        f[11] = MaxS(-0.1 + double(drop) * (-0.2), -0.2);
    } else {
        f[11] = o(DividendCutFactor) * 0.5;
    }
    model.o(DividendCutFactor) = f[11];

    const Single k = double(f[1]) + 1 + f[2] + f[3] + f[4] + f[5] + f[6] + f[7] + f[8] + f[9] + f[10] + f[11];
    f[12] = 0;  // interest-rate risk is not priced
    for (int i = 1; i <= 12; ++i) model.gstockfactor(i, m) = f[i];
    model.gstockfactor(13, m) = k;
    return k;
}

}  // namespace tlx
