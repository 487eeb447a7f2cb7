// Loading a starting position into the table and copying it into the banks in play.
#include "state/starting_position.h"

#include <algorithm>

#include "state/game_limits.h"
#include "state/starting_position_data.h"

namespace tlx {
namespace {

// The table has rows for eight banks; a larger count from the settings file must not run past it.
int BanksInTable(const ModelState& gs) {
    return std::min<int>(gs.gnumberofbanks, kMaxBanks);
}

}  // namespace

void LoadStartingPosition(ModelState& gs, int position) {
    const int n = BanksInTable(gs);
    const float* set = kStartingPosition[position == 1 ? 0 : 1];
    gs.gstarttable(1, 1) = 1.0f;
    gs.gstarttable(1, 2) = 2.1f;
    for (int e = 3; e <= kStartingEntries; ++e) gs.gstarttable(1, e) = set[e - 1];
    for (int b = 1; b <= n; ++b) {
        for (int e = 1; e <= kStartingEntries; ++e) gs.gstarttable(b, e) = gs.gstarttable(1, e);
    }
}

void CopyStartingPosition(ModelState& gs) {
    const int n = BanksInTable(gs);
    for (int b = 1; b <= n; ++b) {
        for (int e = 1; e <= 768; ++e) gs.oo(b, e) = gs.gstarttable(b, e);
        for (int j = 1; j <= 120; ++j) gs.dd(b, j) = gs.gstarttable(b, 768 + j);
    }
}

}  // namespace tlx
