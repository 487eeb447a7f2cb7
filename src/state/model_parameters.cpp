// Fills the coefficient array from the constant table.
#include "state/model_parameters.h"

namespace tlx {

void LoadModelParameters(ModelState& model) {
    for (int k = 1; k <= 360; ++k) model.P(k) = kModelParameters[k];
}

}  // namespace tlx
