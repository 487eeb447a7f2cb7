// Model step 5, closing computations: the final smoothed operating earnings per share, the stock
// earnings per share with their weighted history, and the stock price with its floor.
#include "simulation/step5_blocks.h"
#include "state/indicators.h"
#include "state/items.h"
#include "state/numeric.h"

namespace tlx {

void ComputeStockPrice(ModelState& gs, int m, Single k) {
    auto o = [&](int i) -> double { return gs.o(i); };
    const double shares = o(SharesIssued);

    // Non-operating gains count at a tenth, losses in full.
    Single n = double(gs.ggainloss(m, 2)) + gs.ggainloss(m, 1) + gs.ggainloss(m, 3) + gs.ggainloss(m, 4) +
               gs.ggainloss(m, 5) + gs.dd(m, ChangeInSecuritiesValue);
    if (double(n) > 0) n = double(n) * 0.1;

    gs.o(SmoothedOperatingEPS) =
        RatioOrZero(((1 - gs.P(197)) * o(PrevSmoothedOperatingEPS)) * (shares + o(PrevSharesIssued)) * 0.5 +
                        (double(n) + o(NetIncome)) * gs.P(197),
                    shares);

    const Single tax = (o(IncomeBeforeTaxes) - o(MunicipalInterest) + n) * 0.48;
    gs.dd(m, StockEPS) = MaxS(1, RatioOrZero(double(n) + o(IncomeBeforeTaxes) - tax, shares));

    // The lags start at 0 after a reset and take the first quarter's value.
    if (double(gs.dd(m, StockEPSLag)) == 0) gs.dd(m, StockEPSLag) = gs.dd(m, StockEPS);
    if (double(gs.dd(m, StockEPSLagLast)) == 0) gs.dd(m, StockEPSLagLast) = gs.dd(m, StockEPS);
    gs.dd(m, WeightedStockEPS) =
        gs.dd(m, StockEPSLag) * 0.3 + gs.dd(m, StockEPS) * 0.6 + gs.dd(m, StockEPSLagLast) * 0.1;
    gs.dd(m, StockEPSLagLast) = gs.dd(m, StockEPSLag);
    gs.dd(m, StockEPSLag) = gs.dd(m, StockEPS);

    // Mean of the capitalised earnings and the book value per share.
    const double eps = gs.dd(m, StockEPS);
    gs.o(StockPrice) = (((eps - o(SmoothedSecuritiesGainPerShare)) * 4) * 0.2 + (eps * 4) * 0.8) *
                           (double(k) * gs.E(MarketPriceEarnings, 2)) * 0.5 +
                       RatioOrZero(o(TotalEquity), shares) * 0.5;

    gs.gstockfactor(15, m) = gs.o(SmoothedOperatingEPS);

    const Single floor =
        RatioOrZero(gs.P(195) * o(TotalEquity), shares) * gs.E(MarketPriceEarnings, 2) * 0.75;
    gs.gstockfactor(18, m) = floor;
    if (double(gs.o(StockPrice)) < double(floor)) gs.o(StockPrice) = floor;
}

}  // namespace tlx
