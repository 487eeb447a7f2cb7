// Bank report page 11, "Decision Data for ...": the decisions the bank entered for the reported
// quarter, in two columns.
#pragma once

#include <cstdint>
#include <string>

#include "printing/page_writer.h"
#include "state/model_state.h"

namespace tlx {

// The value page 11 shows for decision k of bank: the entered copy for the decisions the model
// rewrites while it simulates the quarter (80 and 99..113), else the decision as the run left it.
Single EchoValue(const ModelState& model, int bank, int k);

// The shortest text of scale x stored, worked in double, that the decision form reads back to
// stored: 0.0794 stored as a single with scale 100 gives "7.94", 0.05 gives "5".
std::string TypedText(Single stored, Single scale);

// Produces page 11 of bank's report (1..8) in the current pass: prints it when pw.gprinting is
// set and in every pass fills page 11 of the export grids. Only reads the model state, so every page
// printed after it reads the decisions as the model left them.
void PrintBankPage11(const ModelState& model, PageWriter& pw, int16_t bank);

}  // namespace tlx
