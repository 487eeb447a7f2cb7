// The parts the decision layer's logic works on, without the store of the open game that holds
// them in the program.
#pragma once

#include "decisions/decision_state.h"
#include "state/model_state.h"

namespace tlx::test {

struct DecisionParts {
    ModelState model;
    DecisionTable decisions;
    DecisionEditState edit;
    DecisionStatus decisionStatus;
};

}  // namespace tlx::test
