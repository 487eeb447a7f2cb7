// Bank report page 8, "Information on competing banks for ...": every bank in play side by side,
// loan rates and commitments, CDs and credit quality, and the income lines of the quarter.
#pragma once

#include <cstdint>

#include "printing/page_writer.h"
#include "state/model_state.h"

namespace tlx {

// Produces page 8 of bank's report (1..8) in the current pass: prints it when pw.gprinting is set
// and in every pass fills page 8 of the export grids with the figures of all banks in play. Reads
// the model state the last run left; writes only through the page writer.
void PrintBankPage8(const ModelState& model, PageWriter& pw, int16_t bank);

}  // namespace tlx
