// Model step 4: frame that runs the step's blocks for every bank in play (blocks to come).
#include "simulation/model_steps.h"

namespace tlx {

void SimulateFeesAndPortfolio(GameState& gs) { (void)gs; }

}  // namespace tlx
