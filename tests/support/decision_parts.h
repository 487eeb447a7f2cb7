// The parts the decision layer's logic works on, without the store of the open game that holds
// them in the program.
#pragma once

#include <memory>

#include "decisions/decision_state.h"
#include "state/economy.h"
#include "state/model_state.h"
#include "state/period_tables.h"

namespace tlx::test {

struct DecisionParts {
    ModelState model;
    DecisionTable decisions;
    DecisionEditState edit;
    DecisionStatus decisionStatus;
};

// Parts with the period tables and economy 1 loaded, the form on bank 1 in quarter 1.1.
inline std::unique_ptr<DecisionParts> FirstQuarterParts() {
    auto parts = std::make_unique<DecisionParts>();
    InitPeriodTables(parts->model);
    LoadEconomy(parts->model, 1);
    parts->decisions.gdecyear = 1;
    parts->decisions.gdecquarter = 1;
    parts->edit.gdecbank = 1;
    return parts;
}

}  // namespace tlx::test
