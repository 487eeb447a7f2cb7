// The eight prepared economies: loading one into the economy table with its factor series, and
// copying a quarter's two blocks of the table into the economic indicators E.
#pragma once

#include "state/model_state.h"

namespace tlx {

constexpr int kEconomyCount = 8;
constexpr int kEconomyBlocks = 19;      // blocks 0..18; block b is the economy at the start of cycle b
constexpr int kEconomyIndicators = 64;  // indicators 1..64 of every block
constexpr int kEconomyValues = kEconomyBlocks * kEconomyIndicators;  // 1216
constexpr int kEconomyFactorCount = 22;                              // factor series, cycles -1..20

// The economy a game's setting runs: 2..8 name that economy, any other value economy 1.
int EconomyInUse(int economy);

// Loads the economy the setting runs (EconomyInUse). Writes indexes 1..1216 of gecontable and
// -1..20 of geconfactor; nothing else.
void LoadEconomy(ModelState& model, int economy);

// E(k, 1) = block x and E(k, 2) = block x + 1 for k = 1..64; nothing else of E changes.
// x must lie in 0..17; any other block number throws IndexError before E is touched.
void LoadEconomyBlocks(ModelState& model, int x);

}  // namespace tlx
