// Bank report page 5, "Static Gap Analysis": the repricing gap table with the interest-rate-risk
// capital requirement, the securities by years to maturity, the futures hedge worksheet and the
// quarter's gains on securities and futures.
#pragma once

#include <cstdint>

#include "printing/page_writer.h"
#include "state/model_state.h"

namespace tlx {

// Prints (in a silent pass only exports) page 5 for bank b. The bank's futures duration and price
// are recomputed from the quarter's end yield exactly as the model stored them.
void PrintBankPage5(const ModelState& model, PageWriter& pw, int16_t b);

}  // namespace tlx
