// Where each securities ladder lies in the bank vector: per slot a par, a coupon and a market-value
// item. The item after the last par (and after the last coupon) is the inlet of this quarter's
// purchase, so rolling slot i from slot i + 1 fills the last slot from the inlet.
#pragma once

#include "state/items.h"

namespace tlx {

struct LadderItems {
    int slots;    // quarters to maturity of a new purchase
    int par1;     // par item of slot 1
    int coupon1;  // coupon item of slot 1 (annual rate as a fraction)
    int value1;   // market-value item of slot 1
    constexpr int Par(int i) const { return par1 + i - 1; }
    constexpr int Coupon(int i) const { return coupon1 + i - 1; }
    constexpr int Value(int i) const { return value1 + i - 1; }
};

inline constexpr LadderItems kOneYearNotes{4, OneYearNotePar, OneYearNoteCoupon, OneYearNoteMarketValue};
inline constexpr LadderItems kFiveYearNotes{20, FiveYearNotePar, FiveYearNoteCoupon, FiveYearNoteMarketValue};
inline constexpr LadderItems kMuniA{12, MuniAPar, MuniACoupon, MuniAMarketValue};
inline constexpr LadderItems kMuniB{40, MuniBPar, MuniBCoupon, MuniBMarketValue};

static_assert(kOneYearNotes.Par(5) == OneYearNoteNewPar && kOneYearNotes.Coupon(5) == OneYearNoteNewCoupon);
static_assert(kFiveYearNotes.Par(21) == FiveYearNoteNewPar &&
              kFiveYearNotes.Coupon(21) == FiveYearNoteNewCoupon);
static_assert(kMuniA.Par(13) == MuniANewPar && kMuniA.Coupon(13) == MuniANewCoupon);
static_assert(kMuniB.Par(41) == MuniBNewPar && kMuniB.Coupon(41) == MuniBNewCoupon);

}  // namespace tlx
