// Model step 1, branch block: premises with depreciation and replacement, branch openings (only
// what capital can carry) and closings, occupancy expense and the smoothed branch index.
#include <cmath>

#include "decisions/decision_numbers.h"
#include "simulation/step1_blocks.h"
#include "state/indicators.h"
#include "state/items.h"
#include "state/numeric.h"

namespace tlx {

void SimulateBranches(ModelState& gs, int m) {
    gs.o(BranchesAtStart) = gs.o(Branches);

    // Working values: premises rate r, branches to close c and to open n, a cost q and the
    // premises addition a that capital allows (the letters-of-credit block reads a again).
    Single& r = gs.ggap;
    Single& c = gs.gwork(51);
    Single& n = gs.gwork(58);
    Single& q = gs.gwork(67);
    Single& a = gs.gwork(77);

    r = gs.P(235) - gs.P(237);

    // Only 0..2 branches take effect either way, and never opening and closing in one quarter.
    c = MaxS(0, MinS(2, gs.d(m, BranchesClose)));
    n = MaxS(0, MinS(2, gs.d(m, BranchesOpen)));
    if (n * c > 0) {
        n = 0;
        c = 0;
    }

    // Replacement investment, limited by the capital available for premises: the new stock plus
    // last quarter's equity less the premises already counted.
    q = (gs.o(PrevAccumulatedDepreciation) + gs.o(PrevBankPremises)) * ((gs.P(310) - 1) * r);
    gs.o(AccumulatedDepreciation) = gs.o(PrevAccumulatedDepreciation) + q + q;
    a = MinS(gs.d(m, StockAmount) + gs.o(PrevTotalEquity) - gs.o(BankPremises), q);
    gs.o(BankPremises) = a + gs.o(PrevBankPremises);
    gs.o(BranchIndex) = (a - q) * gs.o(PrevBranchIndex) / gs.o(BankPremises);

    gs.o(OccupancyExpense) =
        std::pow((MaxS(0.4, gs.d(m, NewBusinessEffort)) + gs.P(228)) * gs.P(182) + 1, 2) *
        (gs.P(235) * gs.o(BankPremises) + gs.P(234) + (n + c) * 0.125);

    // Openings: price n branches at P(310) times the premises per branch; when capital cannot
    // carry them, try one branch fewer.
    while (n > 0) {
        q = n * gs.P(310) * (gs.o(BankPremises) - a) / gs.o(Branches);
        a = MinS(gs.d(m, StockAmount) + gs.o(PrevTotalEquity) - gs.o(BankPremises), q);
        if (a < q) {
            gs.o(BranchFlag) = 1;
            n = n - 1;
        } else {
            gs.o(BankPremises) = gs.o(BankPremises) + q;
            gs.o(Branches) = gs.o(Branches) + n;
            break;
        }
    }

    // Closings take their share of premises and depreciation with them.
    if (gs.o(Branches) < 1) gs.o(Branches) = 1;
    gs.o(BankPremises) = (gs.o(Branches) - c) * gs.o(BankPremises) / gs.o(Branches);
    gs.o(AccumulatedDepreciation) = (gs.o(Branches) - c) * gs.o(AccumulatedDepreciation) / gs.o(Branches);
    gs.o(Branches) = gs.o(Branches) - c;
    gs.o(BranchIndex) = gs.o(BranchIndex) - c;

    // Branch index: smoothed towards the branches, weighted by how well salaries staff them.
    const Single s =
        MinS(1.1, gs.o(Salaries) * gs.P(311) / gs.E(ConsumerPriceIndex, 2) / gs.P(312) / gs.o(Branches));
    gs.o(BranchIndex) = (gs.o(PrevBranchIndex) + gs.o(BranchIndex)) * 0.6 + gs.o(Branches) * 0.4 * s;

    if (gs.o(PrevBranchIndex) < 2) {
        gs.gbranchgrowth = 1;
    } else {
        gs.gbranchgrowth = gs.o(BranchIndex) / gs.o(PrevBranchIndex) - 1;
    }
    gs.o(BranchGrowthOrRealEstateBook) = gs.gbranchgrowth;
}

}  // namespace tlx
