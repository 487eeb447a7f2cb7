// Bank report page 6, "Trading and Available for Sale — Securities Portfolio Breakdown": the
// municipal and government note ladders slot by slot, the treasury bills and what matures next.
#pragma once

#include <cstdint>

#include "printing/page_writer.h"
#include "state/model_state.h"
#include "state/single.h"

namespace tlx {

// Prints (in a silent pass only exports) page 6 for bank b. With the developer switch set
// (gdevflag2) it also writes the bank's coupon rates and market values into the developer sheet,
// in printed and silent passes alike.
void PrintBankPage6(const ModelState& model, PageWriter& pw, int16_t b);

// The label year.quarter of the quarter s quarters after the one of cycle n (cycle 1 is 1.1).
Single MaturityLabel(int n, int s);

}  // namespace tlx
