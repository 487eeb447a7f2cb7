// Model step 5, block 4: the futures contract's duration and price, the contracts the hedge rule
// generates from the portfolio's durations, speculative capital, the quarter's gain or loss on
// futures and the hedging cost.
#include <cmath>

#include "decisions/decision_numbers.h"
#include "platform/developer_sheet.h"
#include "simulation/step5_blocks.h"
#include "state/indicators.h"
#include "state/items.h"
#include "state/numeric.h"

namespace tlx {

double FuturesDurationFactor(double y) {
    if (y == 0.0) return SlotDuration(20, 0.0, 0.02);
    return ((1 + y) / y - ((0.02 - y) * 20 + y + 1) / ((std::pow(1 + y, 20) - 1) * 0.02 + y)) / ((1 + y) * 4);
}

double FuturesPrice(double y) {
    if (y == 0.0) return (100 + 2 * 20) / 100.0;  // undiscounted par plus twenty coupons
    const double power = std::pow(1 + y, 20);
    return (100 / power + 2 * (1 - 1 / power) / y) / 100;
}

Single RoundContracts(Single nf) {
    return std::nearbyint(nf.f());
}

namespace {

// The "kor3" dump: what the hedge rule's duration sums read, one row per year bucket and quarter,
// one band of twenty columns per bank.
void DumpHedgeBuckets(ModelState& model, int m) {
    DeveloperSheet sheet(DeveloperSheet::DefaultPath());
    const int first = (model.gcurrentcycle - 1) * 50;
    const int col = (m - 1) * 20;
    for (int k = 1; k <= 10; ++k) {
        sheet.Cell(first + k, col + 3, model.gsellmuni(m, k));
        sheet.Cell(first + k, col + 4, model.gbuymuni(m, k));
        sheet.Cell(first + k, col + 5, model.gmvmunitotallast(m));
        sheet.Cell(first + k, col + 6, model.gmvgovtotallast(m));
        sheet.Cell(first + k, col + 7, model.gwdmunilast(m, k));
        sheet.Cell(first + k, col + 8, model.gmvmunilast(m, k));
    }
    for (int k = 1; k <= 5; ++k) {
        sheet.Cell(first + k, col + 13, model.gsellgov(m, k));
        sheet.Cell(first + k, col + 14, model.gbuygov(m, k));
        sheet.Cell(first + k, col + 15, model.gmvmunitotallast(m));
        sheet.Cell(first + k, col + 16, model.gmvgovtotallast(m));
        sheet.Cell(first + k, col + 17, model.gwdgovlast(m, k));
        sheet.Cell(first + k, col + 18, model.gmvmunilast(m, k));
        sheet.Cell(first + k, col + 19, model.gmvgovlast(m, k));
    }
    // A developer aid: a sheet that cannot be written leaves the run alone.
    (void)sheet.Save();
}

}  // namespace

void SettleFuturesHedge(ModelState& model, int m) {
    const bool firstQuarter = model.gcurcycle == 1.1f;
    const double y = model.gyield(20, 2);

    model.gfuturesgen(m) = 0;
    Single wds = 0, wdp = 0, wdm = 0, wdg = 0;

    model.gfuturesdflast(m) = model.gfuturesdf(m);
    model.gfuturesdf(m) = FuturesDurationFactor(y);
    if (firstQuarter) model.gfuturesdflast(m) = model.gfuturesdf(m);

    model.gfuturespricelast(m) = model.gfuturesprice(m);
    model.gfuturesprice(m) = FuturesPrice(y);
    if (firstQuarter) model.gfuturespricelast(m) = model.gfuturesprice(m);

    // What matures next: the par of the note ladders' first slots, the market value of the
    // municipal ones.
    model.gmaturinglast(m) = model.gmaturing(m);
    model.gmaturing(m) = double(Round3(model.o(FiveYearNotePar))) + Round3(model.o(OneYearNotePar)) +
                         Round3(model.o(MuniAMarketValue)) + Round3(model.o(MuniBMarketValue));
    if (firstQuarter) model.gmaturinglast(m) = model.gmaturing(m);

    // Last quarter's portfolio carried forward through this quarter's trades and maturities.
    const Single amv = model.gmvgovlast(m, 6) + model.gmvmunilast(m, 11) -
                       (model.gsellgov(m, 11) + model.gsellmuni(m, 11)) +
                       (model.gbuygov(m, 11) + model.gbuymuni(m, 11)) - model.gmaturinglast(m);
    // A divisor of 0 (no portfolio last quarter, or nothing carried forward) adds nothing.
    const double soldBase = double(model.gmvgovtotallast(m)) + model.gmvmunitotallast(m);
    const double weightBase = double(model.gmvgovlast(m, 6)) + model.gmvmunilast(m, 11);

    for (int k = 1; k <= 10; ++k) {
        if (double(model.gmvmuni(m, k)) != 0.0) {
            wds = wds + RatioOrZero(model.gsellmuni(m, k), soldBase) * model.gwdmunilast(m, k);
            wdp = wdp + RatioOrZero(model.gbuymuni(m, k), amv) * model.gwdmunilast(m, k);
            wdm = wdm + RatioOrZero(Round4(model.gwdmunilast(m, k)) * model.gmvmunilast(m, k), weightBase);
        }
    }
    for (int k = 1; k <= 5; ++k) {
        if (double(model.gmvgov(m, k)) != 0.0) {
            wds = wds + RatioOrZero(model.gsellgov(m, k), soldBase) * model.gwdgovlast(m, k);
            wdp = wdp + RatioOrZero(model.gbuygov(m, k), amv) * model.gwdgovlast(m, k);
            wdg = wdg + RatioOrZero(Round4(model.gwdgovlast(m, k)) * model.gmvgovlast(m, k),
                                    double(model.gmvmunilast(m, 11)) + model.gmvgovlast(m, 6));
        }
    }
    if (model.gdevflag3 != 0) DumpHedgeBuckets(model, m);

    const Single awd = (double(wdm) + wdg) -
                       (double(model.gmatwdg5last(m)) + model.gmatwdg1last(m) + model.gmatwdalast(m) +
                        model.gmatwdblast(m)) -
                       wds + wdp;

    const Single bought = model.gbuygov(m, 11) + model.gbuymuni(m, 11);
    const Single sold = model.gsellgov(m, 11) + model.gsellmuni(m, 11);
    Single nf;
    if (double(bought) >= double(sold)) {
        nf = (awd / model.gfuturesdflast(m)) * (amv / model.gfuturespricelast(m)) * model.gyieldratiolast(m);
    } else {
        // More sold than bought: this quarter's market value sizes the hedge.
        nf = ((double(model.gmvgov(m, 6)) + model.gmvmuni(m, 11)) / model.gfuturespricelast(m)) *
             (awd / model.gfuturesdflast(m)) * model.gyieldratiolast(m);
    }
    model.gfuturesgen(m) = RoundContracts(nf);
    const double g = model.gfuturesgen(m);
    const double sold97 = model.d(m, FuturesSold);
    const double bought96 = model.d(m, FuturesBought);

    // Speculative capital: contracts bought, and contracts sold outside the hedging band.
    model.dd(m, SpeculativeCapital) = 0;
    if (bought96 > 0) model.dd(m, SpeculativeCapital) = bought96 * 0.15;
    if (sold97 != -1 && model.gcurcycle > 1.4f) {
        const Single upper = 1.15 * g;
        const Single lower = 0.85 * g;
        const bool inBand = double(upper) >= sold97 && double(lower) <= sold97;
        if (!inBand)
            model.dd(m, SpeculativeCapital) = std::fabs(g - sold97) * 0.15 + model.dd(m, SpeculativeCapital);
    }

    // Gains and losses on the contracts from last quarter's price to this quarter's.
    Single p0 = FuturesPrice(model.gyieldlast(20, 2));
    if (firstQuarter) p0 = model.gfuturesprice(m);
    const double move = double(model.gfuturesprice(m)) - p0;
    Single gsold = -move * sold97;
    if (sold97 == -1 || model.gcurcycle < 2.1f) gsold = -move * g;

    if (sold97 == -1) {
        model.dd(m, HedgingCost) =
            ((double(model.E(FedFundsLendingRate, 2)) - model.E(TBillYield, 2)) * 100 / 800 + 1.5E-05) * g;
    }
    if (model.gcurcycle > 2.1f) model.o(OtherExpenses) = model.dd(m, HedgingCost) + model.o(OtherExpenses);

    const Single gbought = move * bought96;
    model.gfuturesgain(m) = double(gbought) + gsold;
    model.dd(m, FuturesGain) = double(gbought) + gsold;
    model.o(SecuritiesGains) = (double(gbought) + gsold) * model.P(249) + model.o(SecuritiesGains);
    model.ggainloss(m, 5) = double(gbought) + gsold + model.ggainloss(m, 5);

    model.ggap = 0;  // the funding loop starts from a zero gap
}

}  // namespace tlx
