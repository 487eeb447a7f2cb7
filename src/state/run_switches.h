// The run switches gintparm that the model steps and the report pages read, and the number of banks
// every bank loop covers.
#pragma once

#include <algorithm>

#include "state/game_limits.h"
#include "state/model_state.h"

namespace tlx {

// Elements of the run switches gintparm that the model uses.
constexpr int SwitchReportBank = 1;    // bank a model step or report page is working on (not read)
constexpr int SwitchYear = 2;          // year of the quarter being simulated
constexpr int SwitchQuarter = 3;       // quarter 1..4 of it
constexpr int SwitchCycle = 4;         // its cycle number (1 = quarter 1.1)
constexpr int SwitchBanks = 9;         // bank count of the model steps' bank loops
constexpr int SwitchCompetitive = 14;  // 1 in competitive mode, else 0
constexpr int SwitchGroupSize = 15;    // banks per competing group in competitive mode, else 0
constexpr int SwitchCurrentBank = 18;  // bank being simulated by model steps 1 and 2 (not read)

// The number of banks in play as every bank loop of the model uses it: the game's setting held
// within 0..8, since the state tables have rows for eight banks only.
inline int BanksInPlay(const GameSetup& model) {
    return std::clamp<int>(model.gnumberofbanks, 0, kMaxBanks);
}

}  // namespace tlx
