// Model step 2: in competitive mode the sharing of new loans between the banks, then for every
// bank in play its commercial, consumer and card loans, commitments, deposits, CDs, stock and
// capital notes, other balances and fee businesses, in a fixed order of blocks.
#include "simulation/model_steps.h"
#include "simulation/step2_blocks.h"
#include "state/indicators.h"

namespace tlx {

void SimulateDepositsAndServices(ModelState& gs) {
    gs.ge48 = gs.E(LoanDemandIndex, 2);
    gs.ge49 = gs.E(DepositGrowthIndex, 2);
    gs.gintparm(SwitchBanks) = static_cast<int16_t>(BanksInPlay(gs));

    if (gs.gintparm(SwitchCompetitive) > 0) {
        ShareNewLoans(gs);
        RefuseLoansAboveLimits(gs);
        SpillRefusedLoans(gs);
    }

    const int banks = gs.gintparm(SwitchBanks);  // the bound is taken once
    for (int m = 1; m <= banks; ++m) {
        gs.gintparm(SwitchCurrentBank) = static_cast<int16_t>(m);
        CopyFromRow(gs.o, gs.oo, m, 1, 1000);

        // Each block reads what the blocks before it left, so the order is part of the model.
        SellCurrentRealEstateLoans(gs, m);
        SimulateCommercialLoans(gs, m);
        BookRealEstateAndConsumerLoans(gs, m);
        SimulateCreditCards(gs, m);
        SimulateCommitments(gs, m);
        SimulateDemandAndPublicDeposits(gs, m);
        SimulateCertificatesOfDeposit(gs, m);
        SimulateStockAndCapitalNotes(gs, m);
        SetOtherBalances(gs, m);
        SimulateFinancialServicesAndTrust(gs, m);
        SetBaseFees(gs, m);
        RestoreEffortResults(gs, m);

        CopyToRow(gs.oo, m, gs.o, 1, 1000);
    }
}

}  // namespace tlx
