// Fills the coefficient array from the constant table.
#include "state/model_parameters.h"

namespace tlx {

void LoadModelParameters(ModelState& gs) {
    for (int k = 1; k <= 360; ++k) gs.P(k) = kModelParameters[k];
}

}  // namespace tlx
