// Bank report page 4: footnotes 21 and 22, the commercial loan payments and outstandings by
// quarter of origin, and selected data of the real estate, consumer and syndicated loans.
#pragma once

#include <cstdint>

#include "printing/page_writer.h"
#include "state/model_state.h"

namespace tlx {

// Prints (in a silent pass only exports) page 4 for bank b.
void PrintBankPage4(const ModelState& model, PageWriter& pw, int16_t b);

}  // namespace tlx
