// Model step 5, block 1: the transaction costs of the securities sold this quarter by model step 4.
#include "simulation/step5_blocks.h"
#include "state/items.h"

namespace tlx {

void ChargeSaleCosts(ModelState& model, int m) {
    // Each bucket is charged on its own, so the rounding of every store is that of the bucket's
    // own charge; the totals in element 11 are not charged again.
    for (int k = 1; k <= 10; ++k) {
        model.o(SecuritiesGains) = model.o(SecuritiesGains) - model.gsellmuni(m, k) * 0.005;
        model.ggainloss(m, 4) = model.ggainloss(m, 4) - model.gsellmuni(m, k) * 0.005;
    }
    for (int k = 1; k <= 5; ++k) {
        model.o(SecuritiesGains) = model.o(SecuritiesGains) - model.gsellgov(m, k) * 0.0015;
        model.ggainloss(m, 4) = model.ggainloss(m, 4) - model.gsellgov(m, k) * 0.0015;
    }
}

}  // namespace tlx
