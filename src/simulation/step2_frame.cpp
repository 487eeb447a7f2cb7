// Model step 2: in competitive mode the sharing of new loans between the banks, then for every
// bank in play its commercial, consumer and card loans, commitments, deposits, CDs, stock and
// capital notes, other balances and fee businesses, in a fixed order of blocks.
#include "simulation/model_steps.h"
#include "simulation/step2_blocks.h"
#include "state/indicators.h"

namespace tlx {

void SimulateDepositsAndServices(ModelState& model) {
    model.ge48 = model.E(LoanDemandIndex, 2);
    model.ge49 = model.E(DepositGrowthIndex, 2);
    model.gintparm(SwitchBanks) = static_cast<int16_t>(BanksInPlay(model));

    if (model.gintparm(SwitchCompetitive) > 0) {
        ShareNewLoans(model);
        RefuseLoansAboveLimits(model);
        SpillRefusedLoans(model);
    }

    const int banks = model.gintparm(SwitchBanks);  // the bound is taken once
    for (int m = 1; m <= banks; ++m) {
        model.gintparm(SwitchCurrentBank) = static_cast<int16_t>(m);
        CopyFromRow(model.o, model.oo, m, 1, 1000);

        // Each block reads what the blocks before it left, so the order is part of the model.
        SellCurrentRealEstateLoans(model, m);
        SimulateCommercialLoans(model, m);
        BookRealEstateAndConsumerLoans(model, m);
        SimulateCreditCards(model, m);
        SimulateCommitments(model, m);
        SimulateDemandAndPublicDeposits(model, m);
        SimulateCertificatesOfDeposit(model, m);
        SimulateStockAndCapitalNotes(model, m);
        SetOtherBalances(model, m);
        SimulateFinancialServicesAndTrust(model, m);
        SetBaseFees(model, m);
        RestoreEffortResults(model, m);

        CopyToRow(model.oo, m, model.o, 1, 1000);
    }
}

}  // namespace tlx
