// The ladder value carried into the next quarter, recorded by model step 5 after the bank's funding
// loop has made its sales.
#pragma once

#include "state/model_state.h"

namespace tlx {

// Adds into dd(m, 75) the market value of bank m's note and municipal ladders beyond their first
// slot (the securities still held after the next roll-down), from the working vector o. Treasury
// bills and the first slots are left out. dd(m, 75) is expected to be 0 on entry.
void RecordLadderMarketValue(ModelState& model, int m);

}  // namespace tlx
