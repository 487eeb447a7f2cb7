// Period tables (cycle -> year, quarter, label) and the default bank names.
#pragma once

#include "state/model_state.h"

namespace tlx {

void InitPeriodTables(ModelState& model);

}  // namespace tlx
