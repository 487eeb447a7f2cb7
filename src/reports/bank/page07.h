// Bank report page 7, "Economic and Statistical Information": the market and competitive
// conditions, the economy, yields and rates, and the bank's performance measures.
#pragma once

#include <cstdint>

#include "printing/page_writer.h"
#include "state/model_state.h"

namespace tlx {

// Produces page 7 for bank (1..8) in the current pass: prints it when pw.gprinting is set and in
// every pass fills page 7 of the export grids. Reads the model state the last run left; writes
// only through the page writer.
void PrintBankPage7(const ModelState& model, PageWriter& pw, int16_t bank);

}  // namespace tlx
