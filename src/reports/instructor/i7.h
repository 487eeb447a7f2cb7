// Instructor page I7: every bank's interest-rate, capital and operational risk side by side.
#pragma once

#include <cstdint>

#include "printing/page_writer.h"
#include "state/model_state.h"

namespace tlx {

// Prints page I7 from the state the last run left (the reported quarter); the argument is not
// read. Writes only the print state and export cell 0 of page 7.
void PrintInstructorPage7(const ModelState& model, PageWriter& pw, int16_t n);

}  // namespace tlx
