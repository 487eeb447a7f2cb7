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
void DumpHedgeBuckets(ModelState& gs, int m) {
    DeveloperSheet sheet(DeveloperSheet::DefaultPath());
    const int first = (gs.gcurrentcycle - 1) * 50;
    const int col = (m - 1) * 20;
    for (int k = 1; k <= 10; ++k) {
        sheet.Cell(first + k, col + 3, gs.gsellmuni(m, k));
        sheet.Cell(first + k, col + 4, gs.gbuymuni(m, k));
        sheet.Cell(first + k, col + 5, gs.gmvmunitotallast(m));
        sheet.Cell(first + k, col + 6, gs.gmvgovtotallast(m));
        sheet.Cell(first + k, col + 7, gs.gwdmunilast(m, k));
        sheet.Cell(first + k, col + 8, gs.gmvmunilast(m, k));
    }
    for (int k = 1; k <= 5; ++k) {
        sheet.Cell(first + k, col + 13, gs.gsellgov(m, k));
        sheet.Cell(first + k, col + 14, gs.gbuygov(m, k));
        sheet.Cell(first + k, col + 15, gs.gmvmunitotallast(m));
        sheet.Cell(first + k, col + 16, gs.gmvgovtotallast(m));
        sheet.Cell(first + k, col + 17, gs.gwdgovlast(m, k));
        sheet.Cell(first + k, col + 18, gs.gmvmunilast(m, k));
        sheet.Cell(first + k, col + 19, gs.gmvgovlast(m, k));
    }
    // A developer aid: a sheet that cannot be written leaves the run alone.
    (void)sheet.Save();
}

}  // namespace

void SettleFuturesHedge(ModelState& gs, int m) {
    const bool firstQuarter = gs.gcurcycle == 1.1f;
    const double y = gs.gyield(20, 2);

    gs.gfuturesgen(m) = 0;
    Single wds = 0, wdp = 0, wdm = 0, wdg = 0;

    gs.gfuturesdflast(m) = gs.gfuturesdf(m);
    gs.gfuturesdf(m) = FuturesDurationFactor(y);
    if (firstQuarter) gs.gfuturesdflast(m) = gs.gfuturesdf(m);

    gs.gfuturespricelast(m) = gs.gfuturesprice(m);
    gs.gfuturesprice(m) = FuturesPrice(y);
    if (firstQuarter) gs.gfuturespricelast(m) = gs.gfuturesprice(m);

    // What matures next: the par of the note ladders' first slots, the market value of the
    // municipal ones.
    gs.gmaturinglast(m) = gs.gmaturing(m);
    gs.gmaturing(m) = double(Round3(gs.o(FiveYearNotePar))) + Round3(gs.o(OneYearNotePar)) +
                      Round3(gs.o(MuniAMarketValue)) + Round3(gs.o(MuniBMarketValue));
    if (firstQuarter) gs.gmaturinglast(m) = gs.gmaturing(m);

    // Last quarter's portfolio carried forward through this quarter's trades and maturities.
    const Single amv = gs.gmvgovlast(m, 6) + gs.gmvmunilast(m, 11) -
                       (gs.gsellgov(m, 11) + gs.gsellmuni(m, 11)) + (gs.gbuygov(m, 11) + gs.gbuymuni(m, 11)) -
                       gs.gmaturinglast(m);
    // A divisor of 0 (no portfolio last quarter, or nothing carried forward) adds nothing.
    const double soldBase = double(gs.gmvgovtotallast(m)) + gs.gmvmunitotallast(m);
    const double weightBase = double(gs.gmvgovlast(m, 6)) + gs.gmvmunilast(m, 11);

    for (int k = 1; k <= 10; ++k) {
        if (double(gs.gmvmuni(m, k)) != 0.0) {
            wds = wds + RatioOrZero(gs.gsellmuni(m, k), soldBase) * gs.gwdmunilast(m, k);
            wdp = wdp + RatioOrZero(gs.gbuymuni(m, k), amv) * gs.gwdmunilast(m, k);
            wdm = wdm + RatioOrZero(Round4(gs.gwdmunilast(m, k)) * gs.gmvmunilast(m, k), weightBase);
        }
    }
    for (int k = 1; k <= 5; ++k) {
        if (double(gs.gmvgov(m, k)) != 0.0) {
            wds = wds + RatioOrZero(gs.gsellgov(m, k), soldBase) * gs.gwdgovlast(m, k);
            wdp = wdp + RatioOrZero(gs.gbuygov(m, k), amv) * gs.gwdgovlast(m, k);
            wdg = wdg + RatioOrZero(Round4(gs.gwdgovlast(m, k)) * gs.gmvgovlast(m, k),
                                    double(gs.gmvmunilast(m, 11)) + gs.gmvgovlast(m, 6));
        }
    }
    if (gs.gdevflag3 != 0) DumpHedgeBuckets(gs, m);

    const Single awd =
        (double(wdm) + wdg) -
        (double(gs.gmatwdg5last(m)) + gs.gmatwdg1last(m) + gs.gmatwdalast(m) + gs.gmatwdblast(m)) - wds + wdp;

    const Single bought = gs.gbuygov(m, 11) + gs.gbuymuni(m, 11);
    const Single sold = gs.gsellgov(m, 11) + gs.gsellmuni(m, 11);
    Single nf;
    if (double(bought) >= double(sold)) {
        nf = (awd / gs.gfuturesdflast(m)) * (amv / gs.gfuturespricelast(m)) * gs.gyieldratiolast(m);
    } else {
        // More sold than bought: this quarter's market value sizes the hedge.
        nf = ((double(gs.gmvgov(m, 6)) + gs.gmvmuni(m, 11)) / gs.gfuturespricelast(m)) *
             (awd / gs.gfuturesdflast(m)) * gs.gyieldratiolast(m);
    }
    gs.gfuturesgen(m) = RoundContracts(nf);
    const double g = gs.gfuturesgen(m);
    const double sold97 = gs.d(m, FuturesSold);
    const double bought96 = gs.d(m, FuturesBought);

    // Speculative capital: contracts bought, and contracts sold outside the hedging band.
    gs.dd(m, SpeculativeCapital) = 0;
    if (bought96 > 0) gs.dd(m, SpeculativeCapital) = bought96 * 0.15;
    if (sold97 != -1 && gs.gcurcycle > 1.4f) {
        const Single upper = 1.15 * g;
        const Single lower = 0.85 * g;
        const bool inBand = double(upper) >= sold97 && double(lower) <= sold97;
        if (!inBand)
            gs.dd(m, SpeculativeCapital) = std::fabs(g - sold97) * 0.15 + gs.dd(m, SpeculativeCapital);
    }

    // Gains and losses on the contracts from last quarter's price to this quarter's.
    Single p0 = FuturesPrice(gs.gyieldlast(20, 2));
    if (firstQuarter) p0 = gs.gfuturesprice(m);
    const double move = double(gs.gfuturesprice(m)) - p0;
    Single gsold = -move * sold97;
    if (sold97 == -1 || gs.gcurcycle < 2.1f) gsold = -move * g;

    if (sold97 == -1) {
        gs.dd(m, HedgingCost) =
            ((double(gs.E(FedFundsLendingRate, 2)) - gs.E(TBillYield, 2)) * 100 / 800 + 1.5E-05) * g;
    }
    if (gs.gcurcycle > 2.1f) gs.o(OtherExpenses) = gs.dd(m, HedgingCost) + gs.o(OtherExpenses);

    const Single gbought = move * bought96;
    gs.gfuturesgain(m) = double(gbought) + gsold;
    gs.dd(m, FuturesGain) = double(gbought) + gsold;
    gs.o(SecuritiesGains) = (double(gbought) + gsold) * gs.P(249) + gs.o(SecuritiesGains);
    gs.ggainloss(m, 5) = double(gbought) + gsold + gs.ggainloss(m, 5);

    gs.ggap = 0;  // the funding loop starts from a zero gap
}

}  // namespace tlx
