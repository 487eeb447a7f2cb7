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
inline SecuritiesSeries<12, 40, 11> MunicipalSeries(ModelState& model) {
    static_assert(MuniACouponLast - MuniACoupon == 11 && MuniAMarketValueLast - MuniAMarketValue == 11 &&
                  MuniBCouponLast - MuniBCoupon == 39 && MuniBMarketValueLast - MuniBMarketValue == 39);
    return {{MuniACoupon, MuniAMarketValue, 0, model.gslotcpna, model.gslotqcpna, model.gslotdura,
             model.gslotmva, model.gslotsharea, model.gmatwda, model.gmatwdalast},
            {MuniBCoupon, MuniBMarketValue, 12, model.gslotcpnb, model.gslotqcpnb, model.gslotdurb,
             model.gslotmvb, model.gslotshareb, model.gmatwdb, model.gmatwdblast},
            model.gslotyieldmuni,
            model.gmvmuni,
            model.gmvmunilast,
            model.gwdmuni,
            model.gwdmunilast,
            model.gmvmunitotal,
            model.gmvmunitotallast,
            model.gslotweightb};
}

inline SecuritiesSeries<4, 20, 6> GovernmentSeries(ModelState& model) {
    static_assert(OneYearNoteCouponLast - OneYearNoteCoupon == 3 &&
                  OneYearNoteMarketValueLast - OneYearNoteMarketValue == 3 &&
                  FiveYearNoteCouponLast - FiveYearNoteCoupon == 19 &&
                  FiveYearNoteMarketValueLast - FiveYearNoteMarketValue == 19);
    return {{OneYearNoteCoupon, OneYearNoteMarketValue, 52, model.gslotcpng1, model.gslotqcpng1,
             model.gslotdurg1, model.gslotmvg1, model.gslotshareg1, model.gmatwdg1, model.gmatwdg1last},
            {FiveYearNoteCoupon, FiveYearNoteMarketValue, 56, model.gslotcpng5, model.gslotqcpng5,
             model.gslotdurg5, model.gslotmvg5, model.gslotshareg5, model.gmatwdg5, model.gmatwdg5last},
            model.gslotyieldgov,
            model.gmvgov,
            model.gmvgovlast,
            model.gwdgov,
            model.gwdgovlast,
            model.gmvgovtotal,
            model.gmvgovtotallast,
            model.gslotweightg5};
}

// Runs pass over the municipal series, then over the government series. The series differ in
// their tables' sizes, so pass takes its series as auto and is compiled for each. Inlined into the
// block that calls it, the series' references fold into plain members of the game state, and the
// passes cost what the two passes written out did.
template <typename Pass>
[[gnu::always_inline]] inline void ForEachSecuritiesSeries(ModelState& model, Pass&& pass) {
    pass(MunicipalSeries(model));
    pass(GovernmentSeries(model));
}

// The year bucket of slot s (1 = slots 1..4): Int((s - 1) / 4) + 1, in whole numbers since the
// slots count from 1.
inline int SlotBucket(int s) {
    return (s - 1) / 4 + 1;
}

}  // namespace tlx
