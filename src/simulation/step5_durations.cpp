// Model step 5, block 3: coupon and modified duration of every ladder slot, each slot's share of
// its year bucket, the weighted durations of the buckets and of the maturing slots.
#include <cmath>

#include "simulation/securities_series.h"
#include "simulation/step5_blocks.h"
#include "state/numeric.h"

namespace tlx {

namespace {

// The duration of a slot with a yield other than 0, given power = (1 + y)^n.
double DurationOfPower(double n, double y, double c, double power) {
    const double onePlusY = 1 + y;
    return (onePlusY / y - (onePlusY + n * (c - y)) / (c * (power - 1) + y)) / (4 * onePlusY);
}

}  // namespace

double SlotDuration(double n, double y, double c) {
    if (y == 0.0) {
        // Cash flows c at t = 1..n and 1 at n, undiscounted: the sum of t is n(n + 1) / 2.
        return (c * n * (n + 1) / 2 + n) / (c * n + 1) / 4;
    }
    return DurationOfPower(n, y, c, std::pow(1 + y, n));
}

namespace {

// Coupon and duration of every slot of a ladder, and its share of its year bucket.
template <typename Series, typename Ladder>
void LadderDurations(ModelState& model, int m, const Series& series, const Ladder& ladder) {
    for (int s = 1; s <= ladder.slots; ++s) {
        const Single coupon = model.o(ladder.firstCoupon + s - 1);
        ladder.cpn(m, s) = coupon * 100;
        ladder.qcpn(m, s) = coupon * 100 / 400;
        const double y = series.yield(m, s);
        const double c = ladder.qcpn(m, s);
        // Every bank's slots carry the quarter's yields and mostly the same coupons: a slot's
        // duration, and the power of its yield, are computed once for all of them.
        ladder.dur(m, s) = model.gslotduration.Get(ladder.firstMemoSlot + s - 1, y, c, [&] {
            return y == 0.0 ? SlotDuration(s, y, c)
                            : DurationOfPower(s, y, c, model.gslotpower.Pow(1 + y, s));
        });
        const Single bucket = series.bucketMv(m, SlotBucket(s));
        ladder.share(m, s) = double(bucket) != 0.0 ? ladder.mv(m, s) / bucket : 0.0;
    }
}

// Slot s's duration weighted by its share, added to its year bucket; slot 1 is the maturing slot.
template <typename Series, typename Ladder>
void WeighSlotDuration(int m, const Series& series, const Ladder& ladder, int s) {
    series.bucketWd(m, SlotBucket(s)) += ladder.dur(m, s) * ladder.share(m, s);
    if (s == 1) {
        ladder.maturingWdLast(m) = ladder.maturingWd(m);
        ladder.maturingWd(m) = ladder.dur(m, 1) * ladder.share(m, 1);
    }
}

}  // namespace

void ComputeSlotDurations(ModelState& model, int m) {
    const bool firstQuarter = model.gcurcycle == 1.1f;
    ForEachSecuritiesSeries(model, [&](const auto& series) {
        const auto& shortLadder = series.shortLadder;
        const auto& longLadder = series.longLadder;
        LadderDurations(model, m, series, shortLadder);
        LadderDurations(model, m, series, longLadder);

        for (int s = 1; s <= longLadder.slots; ++s) {
            if (s <= shortLadder.slots) WeighSlotDuration(m, series, shortLadder, s);
            WeighSlotDuration(m, series, longLadder, s);
        }

        // The first quarter has no earlier quarter: its copies are this quarter's values.
        if (firstQuarter) {
            for (int k = 1; k <= series.buckets; ++k) {
                series.bucketMvLast(m, k) = series.bucketMv(m, k);
                series.bucketWdLast(m, k) = series.bucketWd(m, k);
            }
            shortLadder.maturingWdLast(m) = shortLadder.maturingWd(m);
            longLadder.maturingWdLast(m) = longLadder.maturingWd(m);
        }
    });
}

}  // namespace tlx
