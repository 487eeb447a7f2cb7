// The two securities series of a bank as the valuation blocks of model step 5 walk them: the
// municipal portfolio (series A, 12 slots, beside series B, 40 slots) and the government notes
// (one-year notes, 4 slots, beside five-year notes, 20 slots). In each series the short ladder
// shares the year buckets of the long ladder's first slots.
#pragma once

#include <array>

#include "state/game_state.h"

namespace tlx {

// One bank's row of a slot or bucket table, indexed with the table's own bounds.
class SlotRow {
  public:
    template <int Lo1, int Hi1, int Lo2, int Hi2>
    SlotRow(SingleArr2<Lo1, Hi1, Lo2, Hi2>& table, int m) : first_(table.row(m)), lo_(Lo2), hi_(Hi2) {}
    Single& operator()(int s) const {
        detail::CheckIndex(s, lo_, hi_);
        return first_[s - lo_];
    }
    int last() const { return hi_; }

  private:
    Single* first_;
    int lo_, hi_;
};

// One ladder: where its slots sit in the bank vector, its rows of the slot tables and of the
// slot-duration memo, and the weighted duration of its maturing slot.
struct LadderSlots {
    int firstCoupon;       // coupon item of slot 1
    int firstMarketValue;  // market-value item of slot 1
    int firstMemoSlot;     // place of slot 1 in the slot-duration memo
    SlotRow cpn, qcpn, dur, mv, share;
    Single& maturingWd;
    Single& maturingWdLast;
    int slots() const { return mv.last(); }  // 12, 40, 4 or 20
};

// One series: its two ladders, the slot yields it is valued at, its year buckets (the last bucket
// holds the whole portfolio), its total market value and the slot weights of the long ladder.
struct SecuritiesSeries {
    LadderSlots shortLadder, longLadder;
    SlotRow yield;
    SlotRow bucketMv, bucketMvLast, bucketWd, bucketWdLast;
    Single& total;
    Single& totalLast;
    SlotRow weight;                                  // slots 1..longLadder.slots()
    int buckets() const { return bucketMv.last(); }  // 11 or 6
};

// Bank m's two series, municipal first.
std::array<SecuritiesSeries, 2> SecuritiesSeriesOf(GameState& gs, int m);

// The year bucket of slot s (1 = slots 1..4): Int((s - 1) / 4) + 1, in whole numbers since the
// slots count from 1.
inline int SlotBucket(int s) {
    return (s - 1) / 4 + 1;
}

}  // namespace tlx
