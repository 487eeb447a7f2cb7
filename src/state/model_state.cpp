// The reset of the model state.
#include "state/model_state.h"

#include "state/part_reset.h"

namespace tlx {

void ResetModelState(ModelState& ms) {
    ResetFromFresh<ModelWork>(ms);
    ResetFromFresh<RunModelState>(ms);
    ResetFromFresh<ModelDataTables>(ms);
    ResetByValue<RunOutcome>(ms);
}

}  // namespace tlx
