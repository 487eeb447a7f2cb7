// Instructor page I1: every bank's stock price and earnings, annualized growth, pertinent ratios
// and interest income and expense side by side, with the average of the banks.
#pragma once

#include <cstdint>

#include "printing/page_writer.h"
#include "state/model_state.h"

namespace tlx {

// Prints page I1 from the state the last run left (the reported quarter); the argument is not
// read. Writes only the print state and export cell 0 of page 1.
void PrintInstructorPage1(const ModelState& model, PageWriter& pw, int16_t n);

}  // namespace tlx
