// Instructor page I5: every asset line of every bank in percent of its total assets.
#pragma once

#include <cstdint>

#include "printing/page_writer.h"
#include "state/model_state.h"

namespace tlx {

// Prints page I5 from the state the last run left (the reported quarter); the argument is not
// read. Writes only the print state and export cell 0 of page 5.
void PrintInstructorPage5(const ModelState& model, PageWriter& pw, int16_t n);

}  // namespace tlx
