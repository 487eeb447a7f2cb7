// The model coefficients P(1..360): constants of the model, refilled at the start of every quarter.
#pragma once

#include "state/model_state.h"

namespace tlx {

extern const float kModelParameters[361];

// Writes P(1) .. P(360) with their constant values, in increasing order; touches nothing else.
void LoadModelParameters(ModelState& model);

}  // namespace tlx
