// The two prepared starting positions: the starting-position table of every bank in play, its copy
// into the bank vectors in the first quarter, and the first-quarter recalibration.
#pragma once

#include "state/model_state.h"

namespace tlx {

constexpr int kStartingEntries = 888;  // entries 1..888: items 1..600, carried 751..918, dd 1..120

// Fills row 1 of gstarttable from position 1 (position == 1) or position 2 (any other value) and
// copies it into rows 2..n, n = gnumberofbanks (above 8 counts as 8, below 1 copies nothing).
void LoadStartingPosition(ModelState& model, int position);

// oo(b, 1..768) = row b entries 1..768 and dd(b, 1..120) = entries 769..888 for the banks in play.
void CopyStartingPosition(ModelState& model);

// The first-quarter recalibration of the copied position; acts only when the current cycle's label
// is 1.1.
void AdjustStartingPosition(ModelState& model);

}  // namespace tlx
