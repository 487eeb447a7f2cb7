// Period tables (cycle -> year, quarter, label), the default bank names, and what follows from the
// current quarter.
#pragma once

#include "state/model_state.h"

namespace tlx {

void InitPeriodTables(ModelState& gs);

// The banks in play at cycle: the game's own number (ggamebanks, held within 1..8) from quarter 2.2
// on, one bank before it.
int BanksInPlayAt(const CycleState& cycles, const GameSetup& setup, int cycle);

// Makes cycle the current quarter (held within -1..21, the cycles whose labels the period tables
// hold four quarters ahead) and derives again all that follows from it: its year, quarter and
// label, the labels of the quarters after it, and the banks in play. Every change of the current
// quarter goes through here, so that a run, the reports and the decision form never see a quarter
// with the banks or labels of another.
void SetCurrentCycle(ModelState& model, int cycle);

}  // namespace tlx
