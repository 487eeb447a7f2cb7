// Instructor page I3: the decomposition of every bank's profitability into performance ratios,
// interest costs of its liabilities and its liabilities in percent of total assets.
#pragma once

#include <cstdint>

#include "printing/page_writer.h"
#include "state/model_state.h"

namespace tlx {

// Prints page I3 from the state the last run left (the reported quarter); the argument is not
// read. Writes only the print state and export cell 0 of page 3.
void PrintInstructorPage3(const ModelState& model, PageWriter& pw, int16_t n);

}  // namespace tlx
