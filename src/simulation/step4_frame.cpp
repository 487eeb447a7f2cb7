// Model step 4: the frame that runs the fee and portfolio blocks for every bank in play, one bank at
// a time, in their fixed order (each block reads what the blocks before it left).
#include "simulation/model_steps.h"
#include "simulation/step4_blocks.h"

namespace tlx {

void SimulateFeesAndPortfolio(ModelState& gs) {
    // Step 5 runs its bank loop to the bound set here.
    gs.gintparm(9) = gs.gnumberofbanks;
    const int banks = gs.gintparm(9);
    for (int m = 1; m <= banks; ++m) {
        CopyFromRow(gs.o, gs.oo, m, 1, 1000);

        AddTrustAssetsToDeposits(gs);
        ComputeServiceCharges(gs, m);
        ComputeCreditCardsAndFees(gs, m);

        ApplyMuniDefaults(gs, m);
        ClearTradeTables(gs, m);
        ApplySaleOrders(gs, m);

        BuySecurities(gs, m);
        AgeAndPriceLadders(gs, m);

        SimulateSyndicatedLoans(gs, m);
        CompleteLadderTotals(gs);
        ComputeDepositTotals(gs);

        ComputeOtherExpenses(gs, m);
        PledgeSecurities(gs, m);

        ComputeSalaries(gs, m);

        CopyToRow(gs.oo, m, gs.o, 1, 1000);
    }
}

}  // namespace tlx
