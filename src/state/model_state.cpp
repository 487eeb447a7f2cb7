// The reset of the model state, and how the game's competitive setting is read.
#include "state/model_state.h"

#include "state/part_reset.h"

namespace tlx {

void ResetModelState(ModelState& model) {
    ResetFromFresh<ModelWork>(model);
    ResetFromFresh<RunModelState>(model);
    ResetFromFresh<ModelDataTables>(model);
    ResetByValue<RunOutcome>(model);
}

bool CompetitiveOn(const std::string& competitive) {
    return competitive == "Y" || competitive == "y";
}

}  // namespace tlx
