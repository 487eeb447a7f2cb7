// Private work areas of the model steps. They are a part of the model state (so a run allocates nothing)
// but only the steps named beside them use them. ResetModelState starts all of them over.
#pragma once

#include <cstdint>

#include "state/bounded_array.h"
#include "state/game_limits.h"
#include "state/power_memo.h"
#include "state/single.h"

namespace tlx {

struct ModelWork {
    // Input stage and model step 1.
    Array1<Single, 0, 80> gmortgageannuity;  // present value of 1 a quarter for k quarters (mortgage)

    // Model steps 1 and 2: effects of officer effort and business development per bank and segment.
    Array2<Single, 0, 15, 0, 16> gofficereffect;
    Array2<Single, 0, 15, 0, 16> gbizdeveffect;
    Single gcpiratio;  // this quarter's consumer price index over next quarter's

    // Model steps 1 and 2: last quarter's charge-offs by bank and loan class, kept per bank
    // because step 1 passes over every bank before step 2 reads them.
    Array2<Single, 0, kMaxBanks, 0, 10> glastchargeoff;

    // Model step 1: growth of the branch index of the bank in the pass (a demand factor), and
    // scratch values of its blocks, each written before it is read.
    Single gbranchgrowth;
    Single glowreturnflag;  // 10 when last quarter's return lies within 0..0.02
    Single gnewloanratio;   // new commercial loans over the open commitments of the class
    Single gtemp6;

    // Model step 6: industry averages and totals over the banks in play.
    Array2<Single, 0, 14, 0, 2> gindustryavg;
    Array1<Single, 0, 16> gindustrytotal;
    Array1<Single, 0, 19> gdecisionsum;

    // Model step 2: pools and average rates of the competing groups by loan class, the group
    // count and the bounds of the group being shared.
    Array1<Single, 0, 5> gpoolsum;
    Array1<Single, 0, 5> gratesum;
    int16_t gcompgroups = 0;
    int16_t ggroupfirst = 0;
    int16_t ggrouplast = 0;

    // Model step 5: the quarter's after-tax securities losses per bank (0 when there was a gain),
    // and the dividend per share of cycles 16 on, whose history item would fall on the smoothed
    // gains per share and the later carried items.
    Array1<Single, 0, kMaxBanks> gsecloss;
    Array2<Single, 0, kMaxBanks, 16, 25> glatedividend;

    // Model steps 1 and 5: the powers (1 + rate)^slots of the level payments of the loan ladders,
    // and the powers (1 + yield)^slots of the security slot durations.
    PowerMemo<80, 4> gladderpower;
    PowerMemo<40, 2> gslotpower;
    SlotMemo<26> geffortroot;    // by segment: business development 0..12, officer effort 13..25
    SlotMemo<76> gslotduration;  // by ladder slot: municipal A 0..11, B 12..51, notes 52..55, 56..75

    // Input stage: the last yield curve built (columns 1 and 2) and the eight indicators and
    // coefficients it was built from; a quarter's curve of last quarter is the curve built the
    // quarter before.
    int16_t gcurvebuilt = 0;
    Array1<Single, 1, 8> gcurveinputs;
    Array2<double, 1, 40, 1, 2> gcurverows;

    // Further members are added by the steps that own them, each under its step's heading.
};

}  // namespace tlx
