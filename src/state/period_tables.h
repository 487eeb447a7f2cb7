// Period tables (cycle -> year, quarter, label) and the default bank names.
#pragma once

#include "state/game_state.h"

namespace tlx {

void InitPeriodTables(GameState& gs);

}  // namespace tlx
