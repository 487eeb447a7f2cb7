// The static gap table of bank page 5: every rate-sensitive asset and liability of a bank placed in
// six repricing bands, the band totals, the balance-sheet gap and the interest-rate-risk charge.
#pragma once

#include "state/bounded_array.h"
#include "state/model_state.h"
#include "state/single.h"

namespace tlx {

// The page's gap cells, numbered as the page's lines use them (see ComputeStaticGap), and the
// demand-deposit share that the liability totals read.
struct StaticGap {
    Array1<Single, 1, 300> g;
    Single demandshare;  // a tenth of the demand deposits, to cents
    // What a line prints in a band it leaves empty: prints and exports as 0.00.
    static constexpr int kFiller = 10;

    Single& operator()(int k) { return g(k); }
    Single operator()(int k) const { return g(k); }
};

// Fills the gap cells of bank b from its end-of-quarter balances (the bands are 1-90, 91-180,
// 181-270, 271-1Yr, 1Yr-3Yrs and Over 3Yrs; each item rounded to cents before it is added):
//   U.S. governments 2..7, total 8;          State and munis 11..16, total 17;
//   Commercial loans 23..25, total 26;        Syndicated loans 199..203, total 204;
//   Real estate loans 33..38, total 39;       Consumer loans 43..48 (42 a third of next quarter's
//   principal), total 49;                     Credit card loans 53, 54, total 55;
//   Total RSAs 63..68, total 69;              Money market savings 82; Public time 92;
//   CDs 103..106, total 109;                  Capital notes 112 (each 90-day band), 113, 114,
//   total 115;                                Total RSLs 123..128, total 129;
//   Balance sheet gap 133..137 and 148, total 149.
// Cell 10 holds the filler. Reads only the state.
StaticGap ComputeStaticGap(const ModelState& model, int b);

// Two per cent of the absolute gap of band 1-90: the capital held against interest-rate risk.
Single IrrCapitalRequirement(const StaticGap& gap);

}  // namespace tlx
