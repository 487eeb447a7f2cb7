// Model step 1: the frame that runs the step's blocks for every bank in play, and the bookkeeping
// at the start of each bank's pass.
#include "decisions/decision_numbers.h"
#include "simulation/model_steps.h"
#include "simulation/step1_blocks.h"
#include "state/indicators.h"
#include "state/items.h"

namespace tlx {

using namespace step1;

void StartBankPass(ModelState& model, int m) {
    model.gintparm(kSwitchCurrentBank) = static_cast<int16_t>(m);
    for (int k = 1; k <= 5; ++k) model.ggainloss(m, k) = 0;
    CopyFromRow(model.o, model.oo, m, 1, 1000);

    // The change in securities value after a 48 % tax.
    model.gsecgainaftertax(m) = model.dd(m, ChangeInSecuritiesValue) * 0.52;
    model.dd(m, SyndicatedBeginBalance) = model.dd(m, SyndicatedLoans);

    // The ladder value beyond the first slot that step 5 recorded last quarter becomes last
    // quarter's; dd 74 and 75 carry it between quarters.
    model.dd(m, 74) = model.dd(m, DurationScratch);
    model.dd(m, DurationScratch) = 0;

    // Municipal default losses count from zero in every quarter: step 4 adds this quarter's.
    model.dd(m, MuniDefaultLosses) = 0;

    model.o(SecuritiesSaleCount) = 0;
    model.gcpiratio = model.E(ConsumerPriceIndex, 1) / model.E(ConsumerPriceIndex, 2);

    // Decision 36 carries last quarter's salaries into the effort block, which makes them this
    // quarter's item until step 4 computes the quarter's own.
    model.d(m, PrevNetIncomeCopy) = model.o(PrevSalaries);
}

void SimulateLoansAndBranches(ModelState& model) {
    model.ggap = 0;
    for (int k = 1; k <= 99; ++k) model.gwork(k) = 0;
    model.ge48 = model.E(LoanDemandIndex, 2);
    model.ge49 = model.E(DepositGrowthIndex, 2);

    // The bank count is taken once: a change of the setting during the step changes nothing.
    model.gintparm(kSwitchBanks) = model.gnumberofbanks;
    const int banks = model.gintparm(kSwitchBanks);

    for (int m = 1; m <= banks; ++m) {
        StartBankPass(model, m);
        SimulateEffort(model, m);
        SimulateBranches(model, m);
        SimulateProvisions(model, m);
        SimulateLadders(model, m);
        SimulateNewLoans(model, m);
        SimulateLettersOfCredit(model, m);
        CopyToRow(model.oo, m, model.o, 1, 1000);
    }
}

}  // namespace tlx
