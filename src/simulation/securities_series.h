// The two securities series as the valuation blocks of model step 5 walk them: the municipal
// portfolio (series A, 12 slots, beside series B, 40 slots) and the government notes (one-year
// notes, 4 slots, beside five-year notes, 20 slots). In each series the short ladder shares the
// year buckets of the long ladder's first slots.
#pragma once

#include "state/game_limits.h"
#include "state/items.h"
#include "state/model_state.h"

namespace tlx {

// One ladder: where its slots sit in the bank vector, its slot tables, its place in the
// slot-duration memo and the weighted duration of its maturing slot.
template <int Slots>
struct LadderSlots {
    static constexpr int slots = Slots;
    using Table = SingleArr2<0, kMaxBanks, 1, Slots>;
    int firstCoupon;       // coupon item of slot 1
    int firstMarketValue;  // market-value item of slot 1
    int firstMemoSlot;     // place of slot 1 in the slot-duration memo
    Table &cpn, &qcpn, &dur, &mv, &share;
    SingleArr<0, kMaxBanks>& maturingWd;
    SingleArr<0, kMaxBanks>& maturingWdLast;
};

// One series: its two ladders, the slot yields it is valued at, its year buckets (the last bucket
// holds the whole portfolio), its total market value and the slot weights of the long ladder.
// The tables keep their own bounds, so every pass over a series reads them as the model does.
template <int ShortSlots, int LongSlots, int Buckets>
struct SecuritiesSeries {
    static constexpr int buckets = Buckets;
    LadderSlots<ShortSlots> shortLadder;
    LadderSlots<LongSlots> longLadder;
    SingleArr2<0, kMaxBanks, 1, LongSlots>& yield;
    SingleArr2<0, kMaxBanks, 1, Buckets>& bucketMv;
    SingleArr2<0, kMaxBanks, 1, Buckets>& bucketMvLast;
    SingleArr2<0, kMaxBanks, 1, Buckets>& bucketWd;
    SingleArr2<0, kMaxBanks, 1, Buckets>& bucketWdLast;
    SingleArr<0, kMaxBanks>& total;
    SingleArr<0, kMaxBanks>& totalLast;
    SingleArr2<0, kMaxBanks, 0, LongSlots>& weight;
};

// The slot-duration memo holds municipal A at 0..11, B at 12..51, then the notes at 52..55 and
// 56..75.
inline SecuritiesSeries<12, 40, 11> MunicipalSeries(ModelState& gs) {
    static_assert(MuniACouponLast - MuniACoupon == 11 && MuniAMarketValueLast - MuniAMarketValue == 11 &&
                  MuniBCouponLast - MuniBCoupon == 39 && MuniBMarketValueLast - MuniBMarketValue == 39);
    return {{MuniACoupon, MuniAMarketValue, 0, gs.gslotcpna, gs.gslotqcpna, gs.gslotdura, gs.gslotmva,
             gs.gslotsharea, gs.gmatwda, gs.gmatwdalast},
            {MuniBCoupon, MuniBMarketValue, 12, gs.gslotcpnb, gs.gslotqcpnb, gs.gslotdurb, gs.gslotmvb,
             gs.gslotshareb, gs.gmatwdb, gs.gmatwdblast},
            gs.gslotyieldmuni,
            gs.gmvmuni,
            gs.gmvmunilast,
            gs.gwdmuni,
            gs.gwdmunilast,
            gs.gmvmunitotal,
            gs.gmvmunitotallast,
            gs.gslotweightb};
}

inline SecuritiesSeries<4, 20, 6> GovernmentSeries(ModelState& gs) {
    static_assert(OneYearNoteCouponLast - OneYearNoteCoupon == 3 &&
                  OneYearNoteMarketValueLast - OneYearNoteMarketValue == 3 &&
                  FiveYearNoteCouponLast - FiveYearNoteCoupon == 19 &&
                  FiveYearNoteMarketValueLast - FiveYearNoteMarketValue == 19);
    return {{OneYearNoteCoupon, OneYearNoteMarketValue, 52, gs.gslotcpng1, gs.gslotqcpng1, gs.gslotdurg1,
             gs.gslotmvg1, gs.gslotshareg1, gs.gmatwdg1, gs.gmatwdg1last},
            {FiveYearNoteCoupon, FiveYearNoteMarketValue, 56, gs.gslotcpng5, gs.gslotqcpng5, gs.gslotdurg5,
             gs.gslotmvg5, gs.gslotshareg5, gs.gmatwdg5, gs.gmatwdg5last},
            gs.gslotyieldgov,
            gs.gmvgov,
            gs.gmvgovlast,
            gs.gwdgov,
            gs.gwdgovlast,
            gs.gmvgovtotal,
            gs.gmvgovtotallast,
            gs.gslotweightg5};
}

// Runs pass over the municipal series, then over the government series. The series differ in
// their tables' sizes, so pass takes its series as auto and is compiled for each. Inlined into the
// block that calls it, the series' references fold into plain members of the game state, and the
// passes cost what the two passes written out did.
template <typename Pass>
[[gnu::always_inline]] inline void ForEachSecuritiesSeries(ModelState& gs, Pass&& pass) {
    pass(MunicipalSeries(gs));
    pass(GovernmentSeries(gs));
}

// The year bucket of slot s (1 = slots 1..4): Int((s - 1) / 4) + 1, in whole numbers since the
// slots count from 1.
inline int SlotBucket(int s) {
    return (s - 1) / 4 + 1;
}

}  // namespace tlx
