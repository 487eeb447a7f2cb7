// Model step 5, block 2: slot yields, the market values of the four securities ladders by slot,
// year bucket and in total, the slot weights of each portfolio and the yield ratio of the hedge.
#include "simulation/securities_series.h"
#include "simulation/step5_blocks.h"
#include "state/numeric.h"

namespace tlx {

namespace {

// Slot s of a ladder at its rounded market value, added to the series' total, to its year bucket
// and to the bucket of the whole portfolio.
template <typename Series, typename Ladder>
void AddSlotValue(ModelState& model, int m, const Series& series, const Ladder& ladder, int s) {
    const Single v = Round3(model.o(ladder.firstMarketValue + s - 1));
    series.total(m) += v;
    series.bucketMv(m, SlotBucket(s)) += v;
    ladder.mv(m, s) = v;
    series.bucketMv(m, series.buckets) += v;
}

}  // namespace

void ValueSecuritySlots(ModelState& model, int m) {
    const bool firstQuarter = model.gcurcycle == 1.1f;

    // Municipal yields are the government yields scaled to their tax-free level.
    for (int s = 1; s <= 20; ++s) model.gslotyieldgov(m, s) = model.gyield(s, 2);
    for (int s = 1; s <= 40; ++s) model.gslotyieldmuni(m, s) = model.gyield(s, 2) * 2.99 / 4;

    model.gwyieldb(m) = 0;
    ForEachSecuritiesSeries(model, [&](const auto& series) {
        const auto& shortLadder = series.shortLadder;
        const auto& longLadder = series.longLadder;

        // Keep last quarter's bucket values for the hedge before they are rebuilt.
        series.totalLast(m) = series.total(m);
        series.total(m) = 0;
        for (int k = 1; k <= series.buckets; ++k) {
            series.bucketMvLast(m, k) = series.bucketMv(m, k);
            series.bucketMv(m, k) = 0;
            series.bucketWdLast(m, k) = series.bucketWd(m, k);
            series.bucketWd(m, k) = 0;
        }
        for (int s = 1; s <= longLadder.slots; ++s) series.weight(m, s) = 0;

        // Market values: the short ladder shares the buckets of the long ladder's first slots.
        for (int s = 1; s <= longLadder.slots; ++s) {
            if (s <= shortLadder.slots) AddSlotValue(model, m, series, shortLadder, s);
            AddSlotValue(model, m, series, longLadder, s);
        }
        if (firstQuarter) series.totalLast(m) = series.total(m);

        // An empty portfolio leaves its weights at 0. The slot values are the rounded market
        // values just stored.
        if (double(series.total(m)) != 0.0) {
            for (int s = 1; s <= longLadder.slots; ++s) {
                double mv = longLadder.mv(m, s);
                if (s <= shortLadder.slots) mv += shortLadder.mv(m, s);
                series.weight(m, s) = mv / series.total(m);
            }
        }
    });

    for (int s = 1; s <= 40; ++s) {
        if (s <= 20) {
            model.gslotwyieldb(m, s) =
                (model.gslotweightb(m, s) + model.gslotweightg5(m, s)) * model.gyield(s, 2);
        } else {
            model.gslotwyieldb(m, s) = model.gslotweightb(m, s) * model.gyield(s, 2);
        }
        model.gwyieldb(m) += model.gslotwyieldb(m, s);
    }

    // Without both portfolios the ratio has no meaning: it is 0, and so is the hedge it scales.
    model.gyieldratiolast(m) = model.gyieldratio(m);
    const bool bothHeld = double(model.gmvmunitotal(m)) != 0.0 && double(model.gmvgovtotal(m)) != 0.0;
    model.gyieldratio(m) = bothHeld ? RatioOrZero(model.gyield(20, 2), model.gwyieldb(m)) : 0.0;
    if (firstQuarter) model.gyieldratiolast(m) = model.gyieldratio(m);
}

}  // namespace tlx
