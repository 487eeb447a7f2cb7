// Loading one of the eight economies (the selection rule) and the block copy into the economic
// indicators.
#include "state/economy.h"

#include <string>

#include "state/economy_data.h"

namespace tlx {

int EconomyInUse(int economy) {
    return economy >= 2 && economy <= kEconomyCount ? economy : 1;
}

void LoadEconomy(ModelState& model, int economy) {
    const float* table = kEconomyTable[EconomyInUse(economy) - 1];
    for (int i = 1; i <= kEconomyValues; ++i) model.gecontable(i) = table[i - 1];
    for (int c = -1; c <= 20; ++c) model.geconfactor(c) = kEconomyFactors[c + 1];
}

void LoadEconomyBlocks(ModelState& model, int x) {
    // A block number outside the table would read past its end (or into index 0); refuse it whole
    // rather than leave E half copied.
    if (x < 0 || x > kEconomyBlocks - 2) {
        throw IndexError("economy block " + std::to_string(x) + " outside 0..17");
    }
    for (int k = 1; k <= kEconomyIndicators; ++k) {
        model.E(k, 1) = model.gecontable(64 * x + k);
        model.E(k, 2) = model.gecontable(64 * x + 64 + k);
    }
}

}  // namespace tlx
