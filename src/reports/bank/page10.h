// Bank report page 10, "Bank positions at end of period for ...": every bank's assets, deposits
// and funding at the end of the quarter, with the average of the banks in play.
#pragma once

#include <cstdint>

#include "printing/page_writer.h"
#include "state/model_state.h"

namespace tlx {

// Produces page 10 of bank's report (1..8) in the current pass: prints it when pw.gprinting is
// set and in every pass fills page 10 of the export grids with the figures of all banks the last
// run simulated and their averages. Reads the model state the last run left; writes only through the
// page writer.
void PrintBankPage10(const ModelState& model, PageWriter& pw, int16_t bank);

}  // namespace tlx
