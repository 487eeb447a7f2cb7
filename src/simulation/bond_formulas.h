// The closed-form bond formulas of the valuation: a ladder slot's modified duration and the
// futures contract's note. The model's funding and valuation step prices with them, and the gap
// analysis page shows the note's figures for the quarter's yield.
#pragma once

#include "state/single.h"

namespace tlx {

// Modified duration in years of a bond with n quarterly coupons c priced at the quarterly yield y.
// At a yield of exactly 0 the closed form is 0/0; its limit (the plain time-weighted average of the
// cash flows) is used instead.
double SlotDuration(double n, double y, double c);

// Modified duration (years) and price per unit of par of the futures contract's note:
// 20 quarters, coupon 2 per 100 a quarter, at the quarterly yield y.
double FuturesDurationFactor(double y);
double FuturesPrice(double y);

// The hedge number rounded to whole contracts, halfway cases to the even neighbour; stays a
// single-precision value (a NaN stays NaN and is never turned into an integer).
Single RoundContracts(Single nf);

}  // namespace tlx
