// The fixed limits of every game: how many banks can play, and the last quarter that is decided.
#pragma once

namespace tlx {

constexpr int kMaxBanks = 8;           // banks 1..8; a bank vector's index 0 is not a bank
constexpr int kLastDecidedCycle = 16;  // quarter 4.4: the last the decision file holds and a run reaches

}  // namespace tlx
