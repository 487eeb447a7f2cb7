// Instructor page I4: every bank's overhead against total revenue, the gross yields of its earning
// assets and its noninterest income against total assets.
#pragma once

#include <cstdint>

#include "printing/page_writer.h"
#include "state/model_state.h"

namespace tlx {

// Prints page I4 from the state the last run left (the reported quarter); the argument is not
// read. Writes only the print state and export cell 0 of page 4.
void PrintInstructorPage4(const ModelState& model, PageWriter& pw, int16_t n);

}  // namespace tlx
