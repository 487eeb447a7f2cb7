// The fixed limits of every game: how many banks can play, the cycles the period tables hold, and
// the quarters a game starts at, is decided up to and is saved within.
#pragma once

namespace tlx {

constexpr int kMaxBanks = 8;           // banks 1..8; a bank vector's index 0 is not a bank
constexpr int kLastDecidedCycle = 16;  // quarter 4.4: the last the decision file holds and a run reaches

// The period tables run from cycle -1 (0.3) to cycle 25 (7.1). The current cycle's period labels
// look four cycles ahead, so the current cycle goes no further than 21.
constexpr int kFirstCycle = -1;
constexpr int kLastTableCycle = 25;
constexpr int kLastCurrentCycle = 21;

// A stored "CurrentCycle" is held within kFirstCycle..kHighestStoredCycle: no writer goes past 17
// (5.1, the quarter after a run of 4.4).
constexpr int kHighestStoredCycle = 17;
// Quarter 2.2, where the banks take over: a new game starts there, and a settings file without a
// readable "CurrentCycle" stands there.
constexpr int kDefaultCycle = 6;

}  // namespace tlx
