// The reset of the model state.
#include "state/model_state.h"

#include "state/part_reset.h"

namespace tlx {

void ResetModelState(ModelState& model) {
    ResetFromFresh<ModelWork>(model);
    ResetFromFresh<RunModelState>(model);
    ResetFromFresh<ModelDataTables>(model);
    ResetByValue<RunOutcome>(model);
}

}  // namespace tlx
