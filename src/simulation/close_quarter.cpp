// Model step 6: closes the quarter (to come).
#include "simulation/model_steps.h"

namespace tlx {

void CloseQuarter(GameState& gs) { (void)gs; }

}  // namespace tlx
