// Model step 5, block 3: coupon and modified duration of every ladder slot, each slot's share of
// its year bucket, the weighted durations of the buckets and of the maturing slots.
#include <cmath>

#include "simulation/step5_blocks.h"
#include "state/items.h"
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

// The year bucket of slot s (1 = slots 1..4): Int((s - 1) / 4) + 1, in whole numbers since the
// slots count from 1.
int Bucket(int s) {
    return (s - 1) / 4 + 1;
}

// The slot tables of one ladder (all four share one shape); municipal ladders take the municipal
// slot yields and buckets, note ladders the government ones.
template <typename Table>
void LadderSlots(GameState& gs, int m, bool municipal, int firstCoupon, int firstMemoSlot, Table& cpn,
                 Table& qcpn, Table& dur, Table& share, const Table& mv) {
    for (int s = Table::lo2; s <= Table::hi2; ++s) {
        const Single coupon = gs.o(firstCoupon + s - 1);
        cpn(m, s) = coupon * 100;
        qcpn(m, s) = coupon * 100 / 400;
        const double y = municipal ? gs.gslotyieldmuni(m, s) : gs.gslotyieldgov(m, s);
        const double c = qcpn(m, s);
        // Every bank's slots carry the quarter's yields and mostly the same coupons: a slot's
        // duration, and the power of its yield, are computed once for all of them.
        dur(m, s) = gs.gslotduration.Get(firstMemoSlot + s - Table::lo2, y, c, [&] {
            return y == 0.0 ? SlotDuration(s, y, c) : DurationOfPower(s, y, c, gs.gslotpower.Pow(1 + y, s));
        });
        const Single bucket = municipal ? gs.gmvmuni(m, Bucket(s)) : gs.gmvgov(m, Bucket(s));
        share(m, s) = double(bucket) != 0.0 ? mv(m, s) / bucket : 0.0;
    }
}

}  // namespace

void ComputeSlotDurations(GameState& gs, int m) {
    LadderSlots(gs, m, true, MuniACoupon, 0, gs.gslotcpna, gs.gslotqcpna, gs.gslotdura, gs.gslotsharea,
                gs.gslotmva);
    LadderSlots(gs, m, true, MuniBCoupon, 12, gs.gslotcpnb, gs.gslotqcpnb, gs.gslotdurb, gs.gslotshareb,
                gs.gslotmvb);
    LadderSlots(gs, m, false, OneYearNoteCoupon, 52, gs.gslotcpng1, gs.gslotqcpng1, gs.gslotdurg1,
                gs.gslotshareg1, gs.gslotmvg1);
    LadderSlots(gs, m, false, FiveYearNoteCoupon, 56, gs.gslotcpng5, gs.gslotqcpng5, gs.gslotdurg5,
                gs.gslotshareg5, gs.gslotmvg5);

    for (int s = 1; s <= 40; ++s) {
        if (s <= 12) {
            gs.gwdmuni(m, Bucket(s)) += gs.gslotdura(m, s) * gs.gslotsharea(m, s);
            if (s == 1) {
                gs.gmatwdalast(m) = gs.gmatwda(m);
                gs.gmatwda(m) = gs.gslotdura(m, 1) * gs.gslotsharea(m, 1);
            }
        }
        gs.gwdmuni(m, Bucket(s)) += gs.gslotdurb(m, s) * gs.gslotshareb(m, s);
        if (s == 1) {
            gs.gmatwdblast(m) = gs.gmatwdb(m);
            gs.gmatwdb(m) = gs.gslotdurb(m, 1) * gs.gslotshareb(m, 1);
        }
    }
    for (int s = 1; s <= 20; ++s) {
        if (s <= 4) {
            gs.gwdgov(m, Bucket(s)) += gs.gslotdurg1(m, s) * gs.gslotshareg1(m, s);
            if (s == 1) {
                gs.gmatwdg1last(m) = gs.gmatwdg1(m);
                gs.gmatwdg1(m) = gs.gslotdurg1(m, 1) * gs.gslotshareg1(m, 1);
            }
        }
        gs.gwdgov(m, Bucket(s)) += gs.gslotdurg5(m, s) * gs.gslotshareg5(m, s);
        if (s == 1) {
            gs.gmatwdg5last(m) = gs.gmatwdg5(m);
            gs.gmatwdg5(m) = gs.gslotdurg5(m, 1) * gs.gslotshareg5(m, 1);
        }
    }

    // The first quarter has no earlier quarter: its copies are this quarter's values.
    if (gs.gcurcycle == 1.1f) {
        for (int k = 1; k <= 11; ++k) {
            gs.gmvmunilast(m, k) = gs.gmvmuni(m, k);
            gs.gwdmunilast(m, k) = gs.gwdmuni(m, k);
        }
        for (int k = 1; k <= 6; ++k) {
            gs.gmvgovlast(m, k) = gs.gmvgov(m, k);
            gs.gwdgovlast(m, k) = gs.gwdgov(m, k);
        }
        gs.gmatwdalast(m) = gs.gmatwda(m);
        gs.gmatwdblast(m) = gs.gmatwdb(m);
        gs.gmatwdg1last(m) = gs.gmatwdg1(m);
        gs.gmatwdg5last(m) = gs.gmatwdg5(m);
    }
}

}  // namespace tlx
