// Model step 1: frame that runs the step's blocks for every bank in play (blocks to come).
#include "simulation/model_steps.h"

namespace tlx {

void SimulateLoansAndBranches(GameState& gs) { (void)gs; }

}  // namespace tlx
