// The decisions of the five history quarters 1.1 .. 2.1: constants of the game, the same for every
// bank, stored into the decision image when a file is created and at the start of every run.
#pragma once

#include <cstdint>

#include "decisions/bank_decisions.h"
#include "decisions/decision_state.h"

namespace tlx {

struct HistoryPreset {
    int16_t year, quarter, decision;
    float value;  // in the model's units
};

constexpr int kHistoryPresetCount = 213;
// By quarter, then in increasing decision number.
extern const HistoryPreset kHistoryPresets[kHistoryPresetCount];

// Stores the presets into the image's quarters 1.1 .. 2.1 for banks 1..8, leaving every decision
// without a preset as the image holds it (decision 96 is cleared in year 1 by the load). Works
// through d: on return d(b, 1..120) holds bank b's decisions of quarter 2.4.
void LoadNewDec(DecisionTable& table, DecisionValues& d);

}  // namespace tlx
