// Instructor page I2: every bank's expense, fee and service-charge income against last quarter,
// the net change of its deposits and the factors of its stock price, side by side.
#pragma once

#include <cstdint>

#include "printing/page_writer.h"
#include "state/model_state.h"

namespace tlx {

// Prints page I2 from the state the last run left (the reported quarter); the argument is not
// read. Writes only the print state and export cell 0 of page 2.
void PrintInstructorPage2(const ModelState& model, PageWriter& pw, int16_t n);

}  // namespace tlx
