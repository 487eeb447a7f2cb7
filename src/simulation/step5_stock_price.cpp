// Model step 5, closing computations: the final smoothed operating earnings per share, the stock
// earnings per share with their weighted history, and the stock price with its floor.
#include "simulation/step5_blocks.h"
#include "state/indicators.h"
#include "state/items.h"
#include "state/numeric.h"

namespace tlx {

void ComputeStockPrice(ModelState& model, int m, Single k) {
    auto o = [&](int i) -> double { return model.o(i); };
    const double shares = o(SharesIssued);

    // Non-operating gains count at a tenth, losses in full.
    Single n = double(model.ggainloss(m, 2)) + model.ggainloss(m, 1) + model.ggainloss(m, 3) +
               model.ggainloss(m, 4) + model.ggainloss(m, 5) + model.dd(m, ChangeInSecuritiesValue);
    if (double(n) > 0) n = double(n) * 0.1;

    model.o(SmoothedOperatingEPS) = RatioOrZero(
        ((1 - model.P(197)) * o(PrevSmoothedOperatingEPS)) * (shares + o(PrevSharesIssued)) * 0.5 +
            (double(n) + o(NetIncome)) * model.P(197),
        shares);

    const Single tax = (o(IncomeBeforeTaxes) - o(MunicipalInterest) + n) * 0.48;
    model.dd(m, StockEPS) = MaxS(1, RatioOrZero(double(n) + o(IncomeBeforeTaxes) - tax, shares));

    // The lags start at 0 after a reset and take the first quarter's value.
    if (double(model.dd(m, StockEPSLag)) == 0) model.dd(m, StockEPSLag) = model.dd(m, StockEPS);
    if (double(model.dd(m, StockEPSLagLast)) == 0) model.dd(m, StockEPSLagLast) = model.dd(m, StockEPS);
    model.dd(m, WeightedStockEPS) =
        model.dd(m, StockEPSLag) * 0.3 + model.dd(m, StockEPS) * 0.6 + model.dd(m, StockEPSLagLast) * 0.1;
    model.dd(m, StockEPSLagLast) = model.dd(m, StockEPSLag);
    model.dd(m, StockEPSLag) = model.dd(m, StockEPS);

    // Mean of the capitalised earnings and the book value per share.
    const double eps = model.dd(m, StockEPS);
    model.o(StockPrice) = (((eps - o(SmoothedSecuritiesGainPerShare)) * 4) * 0.2 + (eps * 4) * 0.8) *
                              (double(k) * model.E(MarketPriceEarnings, 2)) * 0.5 +
                          RatioOrZero(o(TotalEquity), shares) * 0.5;

    model.gstockfactor(15, m) = model.o(SmoothedOperatingEPS);

    const Single floor =
        RatioOrZero(model.P(195) * o(TotalEquity), shares) * model.E(MarketPriceEarnings, 2) * 0.75;
    model.gstockfactor(18, m) = floor;
    if (double(model.o(StockPrice)) < double(floor)) model.o(StockPrice) = floor;
}

}  // namespace tlx
