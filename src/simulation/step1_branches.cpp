// Model step 1, branch block: premises with depreciation and replacement, branch openings (only
// what capital can carry) and closings, occupancy expense and the smoothed branch index.
#include <cmath>

#include "decisions/decision_numbers.h"
#include "simulation/step1_blocks.h"
#include "state/indicators.h"
#include "state/items.h"
#include "state/numeric.h"

namespace tlx {

void SimulateBranches(ModelState& model, int m) {
    model.o(BranchesAtStart) = model.o(Branches);

    // Working values: premises rate r, branches to close c and to open n, a cost q and the
    // premises addition a that capital allows (the letters-of-credit block reads a again).
    Single& r = model.ggap;
    Single& c = model.gwork(51);
    Single& n = model.gwork(58);
    Single& q = model.gwork(67);
    Single& a = model.gwork(77);

    r = model.P(235) - model.P(237);

    // Only 0..2 branches take effect either way, and never opening and closing in one quarter.
    c = MaxS(0, MinS(2, model.d(m, BranchesClose)));
    n = MaxS(0, MinS(2, model.d(m, BranchesOpen)));
    if (n * c > 0) {
        n = 0;
        c = 0;
    }

    // Replacement investment, limited by the capital available for premises: the new stock plus
    // last quarter's equity less the premises already counted.
    q = (model.o(PrevAccumulatedDepreciation) + model.o(PrevBankPremises)) * ((model.P(310) - 1) * r);
    model.o(AccumulatedDepreciation) = model.o(PrevAccumulatedDepreciation) + q + q;
    a = MinS(model.d(m, StockAmount) + model.o(PrevTotalEquity) - model.o(BankPremises), q);
    model.o(BankPremises) = a + model.o(PrevBankPremises);
    model.o(BranchIndex) = (a - q) * model.o(PrevBranchIndex) / model.o(BankPremises);

    model.o(OccupancyExpense) =
        std::pow((MaxS(0.4, model.d(m, NewBusinessEffort)) + model.P(228)) * model.P(182) + 1, 2) *
        (model.P(235) * model.o(BankPremises) + model.P(234) + (n + c) * 0.125);

    // Openings: price n branches at P(310) times the premises per branch; when capital cannot
    // carry them, try one branch fewer.
    while (n > 0) {
        q = n * model.P(310) * (model.o(BankPremises) - a) / model.o(Branches);
        a = MinS(model.d(m, StockAmount) + model.o(PrevTotalEquity) - model.o(BankPremises), q);
        if (a < q) {
            model.o(BranchFlag) = 1;
            n = n - 1;
        } else {
            model.o(BankPremises) = model.o(BankPremises) + q;
            model.o(Branches) = model.o(Branches) + n;
            break;
        }
    }

    // Closings take their share of premises and depreciation with them.
    if (model.o(Branches) < 1) model.o(Branches) = 1;
    model.o(BankPremises) = (model.o(Branches) - c) * model.o(BankPremises) / model.o(Branches);
    model.o(AccumulatedDepreciation) =
        (model.o(Branches) - c) * model.o(AccumulatedDepreciation) / model.o(Branches);
    model.o(Branches) = model.o(Branches) - c;
    model.o(BranchIndex) = model.o(BranchIndex) - c;

    // Branch index: smoothed towards the branches, weighted by how well salaries staff them.
    const Single s = MinS(1.1, model.o(Salaries) * model.P(311) / model.E(ConsumerPriceIndex, 2) /
                                   model.P(312) / model.o(Branches));
    model.o(BranchIndex) =
        (model.o(PrevBranchIndex) + model.o(BranchIndex)) * 0.6 + model.o(Branches) * 0.4 * s;

    if (model.o(PrevBranchIndex) < 2) {
        model.gbranchgrowth = 1;
    } else {
        model.gbranchgrowth = model.o(BranchIndex) / model.o(PrevBranchIndex) - 1;
    }
    model.o(BranchGrowthOrRealEstateBook) = model.gbranchgrowth;
}

}  // namespace tlx
