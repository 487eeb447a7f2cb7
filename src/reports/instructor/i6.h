// Instructor page I6: every bank's credit-risk and liquidity-risk ratios side by side.
#pragma once

#include <cstdint>

#include "printing/page_writer.h"
#include "state/model_state.h"

namespace tlx {

// Prints page I6 from the state the last run left (the reported quarter); the argument is not
// read. Writes only the print state and export cell 0 of page 6.
void PrintInstructorPage6(const ModelState& model, PageWriter& pw, int16_t n);

}  // namespace tlx
