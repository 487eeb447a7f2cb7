// Private work areas of the model steps. They live in the game state (so a run allocates nothing)
// but only the steps named beside them use them. ResetGameState clears all of them.
#pragma once

#include "state/bounded_array.h"
#include "state/single.h"

namespace tlx {

struct ModelWork {
    // Input stage and model step 1.
    Array1<Single, 0, 80> gmortgageannuity;  // present value of 1 a quarter for k quarters (mortgage)

    // Model steps 1 and 2: effects of officer effort and business development per bank and segment.
    Array2<Single, 0, 15, 0, 16> gofficereffect;
    Array2<Single, 0, 15, 0, 16> gbizdeveffect;
    Single gcpiratio;  // this quarter's consumer price index over next quarter's

    // Model step 6: industry averages and totals over the banks in play.
    Array2<Single, 0, 14, 0, 2> gindustryavg;
    Array1<Single, 0, 16> gindustrytotal;
    Array1<Single, 0, 19> gdecisionsum;

    // Further members are added by the steps that own them, each under its step's heading.
};

}  // namespace tlx
