// Loading a starting position into the table and copying it into the banks in play.
#include "state/starting_position.h"

#include <algorithm>

#include "state/game_limits.h"
#include "state/starting_position_data.h"

namespace tlx {
namespace {

// The table has rows for eight banks; a larger count from the settings file must not run past it.
int BanksInTable(const ModelState& model) {
    return std::min<int>(model.gnumberofbanks, kMaxBanks);
}

}  // namespace

void LoadStartingPosition(ModelState& model, int position) {
    const int n = BanksInTable(model);
    const float* set = kStartingPosition[position == 1 ? 0 : 1];
    model.gstarttable(1, 1) = 1.0f;
    model.gstarttable(1, 2) = 2.1f;
    for (int e = 3; e <= kStartingEntries; ++e) model.gstarttable(1, e) = set[e - 1];
    for (int b = 1; b <= n; ++b) {
        for (int e = 1; e <= kStartingEntries; ++e) model.gstarttable(b, e) = model.gstarttable(1, e);
    }
}

void CopyStartingPosition(ModelState& model) {
    const int n = BanksInTable(model);
    for (int b = 1; b <= n; ++b) {
        for (int e = 1; e <= 768; ++e) model.oo(b, e) = model.gstarttable(b, e);
        for (int j = 1; j <= 120; ++j) model.dd(b, j) = model.gstarttable(b, 768 + j);
    }
}

}  // namespace tlx
