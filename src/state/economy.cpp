// The economy loaders, the selection rule and the block copy into the economic indicators.
#include "state/economy.h"

#include <string>

#include "state/economy_data.h"

namespace tlx {
namespace {

void LoadEconomyTable(ModelState& gs, int economy) {
    const float* table = kEconomyTable[economy - 1];
    for (int i = 1; i <= kEconomyValues; ++i) gs.gecontable(i) = table[i - 1];
    for (int c = -1; c <= 20; ++c) gs.geconfactor(c) = kEconomyFactors[c + 1];
}

}  // namespace

void LoadEconomy1(ModelState& gs) {
    LoadEconomyTable(gs, 1);
}
void LoadEconomy2(ModelState& gs) {
    LoadEconomyTable(gs, 2);
}
void LoadEconomy3(ModelState& gs) {
    LoadEconomyTable(gs, 3);
}
void LoadEconomy4(ModelState& gs) {
    LoadEconomyTable(gs, 4);
}
void LoadEconomy5(ModelState& gs) {
    LoadEconomyTable(gs, 5);
}
void LoadEconomy6(ModelState& gs) {
    LoadEconomyTable(gs, 6);
}
void LoadEconomy7(ModelState& gs) {
    LoadEconomyTable(gs, 7);
}
void LoadEconomy8(ModelState& gs) {
    LoadEconomyTable(gs, 8);
}

void LoadEconomy(ModelState& gs, int economy) {
    LoadEconomyTable(gs, economy >= 2 && economy <= kEconomyCount ? economy : 1);
}

void LoadEconomyBlocks(ModelState& gs, int x) {
    // A block number outside the table would read past its end (or into index 0); refuse it whole
    // rather than leave E half copied.
    if (x < 0 || x > kEconomyBlocks - 2) {
        throw IndexError("economy block " + std::to_string(x) + " outside 0..17");
    }
    for (int k = 1; k <= kEconomyIndicators; ++k) {
        gs.E(k, 1) = gs.gecontable(64 * x + k);
        gs.E(k, 2) = gs.gecontable(64 * x + 64 + k);
    }
}

}  // namespace tlx
