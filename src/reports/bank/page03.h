// Bank report page 3: footnotes 12 to 20 (trust, real estate servicing, credit cards, financial
// services, letters of credit, loan commitments, fees and other income, other expense, branches).
#pragma once

#include <cstdint>

#include "printing/page_writer.h"
#include "state/model_state.h"

namespace tlx {

// Prints (in a silent pass only exports) page 3 for bank b.
void PrintBankPage3(const ModelState& model, PageWriter& pw, int16_t b);

}  // namespace tlx
