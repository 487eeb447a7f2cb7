// Model step 5, block 2: slot yields, the market values of the four securities ladders by slot,
// year bucket and in total, the slot weights of each portfolio and the yield ratio of the hedge.
#include "simulation/step5_blocks.h"
#include "state/items.h"
#include "state/numeric.h"

namespace tlx {

namespace {
// The year bucket of slot s (1 = slots 1..4): Int((s - 1) / 4) + 1, in whole numbers since the
// slots count from 1.
int Bucket(int s) {
    return (s - 1) / 4 + 1;
}
}  // namespace

void ValueSecuritySlots(GameState& gs, int m) {
    const bool firstQuarter = gs.gcurcycle == 1.1f;

    // Municipal yields are the government yields scaled to their tax-free level.
    for (int s = 1; s <= 20; ++s) gs.gslotyieldgov(m, s) = gs.gyield(s, 2);
    for (int s = 1; s <= 40; ++s) gs.gslotyieldmuni(m, s) = gs.gyield(s, 2) * 2.99 / 4;

    // Keep last quarter's bucket values for the hedge before they are rebuilt.
    gs.gmvmunitotallast(m) = gs.gmvmunitotal(m);
    gs.gmvgovtotallast(m) = gs.gmvgovtotal(m);
    gs.gmvmunitotal(m) = 0;
    gs.gmvgovtotal(m) = 0;
    for (int k = 1; k <= 11; ++k) {
        gs.gmvmunilast(m, k) = gs.gmvmuni(m, k);
        gs.gmvmuni(m, k) = 0;
        gs.gwdmunilast(m, k) = gs.gwdmuni(m, k);
        gs.gwdmuni(m, k) = 0;
    }
    for (int k = 1; k <= 6; ++k) {
        gs.gmvgovlast(m, k) = gs.gmvgov(m, k);
        gs.gmvgov(m, k) = 0;
        gs.gwdgovlast(m, k) = gs.gwdgov(m, k);
        gs.gwdgov(m, k) = 0;
    }

    gs.gwyieldb(m) = 0;
    for (int s = 1; s <= 20; ++s) gs.gslotweightg5(m, s) = 0;
    for (int s = 1; s <= 40; ++s) gs.gslotweightb(m, s) = 0;

    // Municipal market values: series A shares the buckets of the first twelve series B slots.
    for (int s = 1; s <= 40; ++s) {
        if (s <= 12) {
            const Single v = Round3(gs.o(MuniAMarketValue + s - 1));
            gs.gmvmunitotal(m) += v;
            gs.gmvmuni(m, Bucket(s)) += v;
            gs.gslotmva(m, s) = v;
            gs.gmvmuni(m, 11) += v;
        }
        const Single v = Round3(gs.o(MuniBMarketValue + s - 1));
        gs.gmvmunitotal(m) += v;
        gs.gmvmuni(m, Bucket(s)) += v;
        gs.gslotmvb(m, s) = v;
        gs.gmvmuni(m, 11) += v;
    }

    // An empty municipal portfolio leaves its weights at 0. The slot values are the rounded
    // market values just stored.
    if (double(gs.gmvmunitotal(m)) != 0.0) {
        for (int s = 1; s <= 40; ++s) {
            double mv = gs.gslotmvb(m, s);
            if (s <= 12) mv += gs.gslotmva(m, s);
            gs.gslotweightb(m, s) = mv / gs.gmvmunitotal(m);
        }
    }

    for (int s = 1; s <= 20; ++s) {
        if (s <= 4) {
            const Single v = Round3(gs.o(OneYearNoteMarketValue + s - 1));
            gs.gmvgovtotal(m) += v;
            gs.gmvgov(m, Bucket(s)) += v;
            gs.gslotmvg1(m, s) = v;
            gs.gmvgov(m, 6) += v;
        }
        const Single v = Round3(gs.o(FiveYearNoteMarketValue + s - 1));
        gs.gmvgovtotal(m) += v;
        gs.gmvgov(m, Bucket(s)) += v;
        gs.gslotmvg5(m, s) = v;
        gs.gmvgov(m, 6) += v;
    }

    if (firstQuarter) {
        gs.gmvmunitotallast(m) = gs.gmvmunitotal(m);
        gs.gmvgovtotallast(m) = gs.gmvgovtotal(m);
    }

    // An empty government portfolio leaves its weights at 0.
    if (double(gs.gmvgovtotal(m)) != 0.0) {
        for (int s = 1; s <= 20; ++s) {
            double mv = gs.gslotmvg5(m, s);
            if (s <= 4) mv += gs.gslotmvg1(m, s);
            gs.gslotweightg5(m, s) = mv / gs.gmvgovtotal(m);
        }
    }

    for (int s = 1; s <= 40; ++s) {
        if (s <= 20) {
            gs.gslotwyieldb(m, s) = (gs.gslotweightb(m, s) + gs.gslotweightg5(m, s)) * gs.gyield(s, 2);
        } else {
            gs.gslotwyieldb(m, s) = gs.gslotweightb(m, s) * gs.gyield(s, 2);
        }
        gs.gwyieldb(m) += gs.gslotwyieldb(m, s);
    }

    // Without both portfolios the ratio has no meaning: it is 0, and so is the hedge it scales.
    gs.gyieldratiolast(m) = gs.gyieldratio(m);
    const bool bothHeld = double(gs.gmvmunitotal(m)) != 0.0 && double(gs.gmvgovtotal(m)) != 0.0;
    gs.gyieldratio(m) = bothHeld ? RatioOrZero(gs.gyield(20, 2), gs.gwyieldb(m)) : 0.0;
    if (firstQuarter) gs.gyieldratiolast(m) = gs.gyieldratio(m);
}

}  // namespace tlx
