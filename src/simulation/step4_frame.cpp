// Model step 4: the frame that runs the fee and portfolio blocks for every bank in play, one bank at
// a time, in their fixed order (each block reads what the blocks before it left).
#include "simulation/model_steps.h"
#include "simulation/step4_blocks.h"

namespace tlx {

void SimulateFeesAndPortfolio(ModelState& model) {
    // Step 5 runs its bank loop to the bound set here.
    model.gintparm(9) = model.gnumberofbanks;
    const int banks = model.gintparm(9);
    for (int m = 1; m <= banks; ++m) {
        CopyFromRow(model.o, model.oo, m, 1, 1000);

        AddTrustAssetsToDeposits(model);
        ComputeServiceCharges(model, m);
        ComputeCreditCardsAndFees(model, m);

        ApplyMuniDefaults(model, m);
        ClearTradeTables(model, m);
        ApplySaleOrders(model, m);

        BuySecurities(model, m);
        AgeAndPriceLadders(model, m);

        SimulateSyndicatedLoans(model, m);
        CompleteLadderTotals(model);
        ComputeDepositTotals(model);

        ComputeOtherExpenses(model, m);
        PledgeSecurities(model, m);

        ComputeSalaries(model, m);

        CopyToRow(model.oo, m, model.o, 1, 1000);
    }
}

}  // namespace tlx
