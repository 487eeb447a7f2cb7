// Bank report page 9, "Information on competing banks for ...": every bank in play side by side,
// earnings, loan rates over loan-portfolio shares, policies, charges, futures and share figures.
#pragma once

#include <cstdint>

#include "printing/page_writer.h"
#include "state/model_state.h"

namespace tlx {

// Produces page 9 of bank's report (1..8) in the current pass: prints it when pw.gprinting is set
// and in every pass fills page 9 of the export grids with the figures of all banks in play. Reads
// the model state the last run left; writes only through the page writer.
void PrintBankPage9(const ModelState& model, PageWriter& pw, int16_t bank);

}  // namespace tlx
