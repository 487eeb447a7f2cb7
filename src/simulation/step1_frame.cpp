// Model step 1: the frame that runs the step's blocks for every bank in play, and the bookkeeping
// at the start of each bank's pass.
#include "decisions/decision_numbers.h"
#include "simulation/model_steps.h"
#include "simulation/step1_blocks.h"
#include "state/indicators.h"
#include "state/items.h"

namespace tlx {

using namespace step1;

void StartBankPass(ModelState& gs, int m) {
    gs.gintparm(kSwitchCurrentBank) = static_cast<int16_t>(m);
    for (int k = 1; k <= 5; ++k) gs.ggainloss(m, k) = 0;
    CopyFromRow(gs.o, gs.oo, m, 1, 1000);

    // The change in securities value after a 48 % tax.
    gs.gsecgainaftertax(m) = gs.dd(m, ChangeInSecuritiesValue) * 0.52;
    gs.dd(m, SyndicatedBeginBalance) = gs.dd(m, SyndicatedLoans);

    // The ladder value beyond the first slot that step 5 recorded last quarter becomes last
    // quarter's; dd 74 and 75 carry it between quarters.
    gs.dd(m, 74) = gs.dd(m, DurationScratch);
    gs.dd(m, DurationScratch) = 0;

    // Municipal default losses count from zero in every quarter: step 4 adds this quarter's.
    gs.dd(m, MuniDefaultLosses) = 0;

    gs.o(SecuritiesSaleCount) = 0;
    gs.gcpiratio = gs.E(ConsumerPriceIndex, 1) / gs.E(ConsumerPriceIndex, 2);

    // Decision 36 carries last quarter's salaries into the effort block, which makes them this
    // quarter's item until step 4 computes the quarter's own.
    gs.d(m, PrevNetIncomeCopy) = gs.o(PrevSalaries);
}

void SimulateLoansAndBranches(ModelState& gs) {
    gs.ggap = 0;
    for (int k = 1; k <= 99; ++k) gs.gwork(k) = 0;
    gs.ge48 = gs.E(LoanDemandIndex, 2);
    gs.ge49 = gs.E(DepositGrowthIndex, 2);

    // The bank count is taken once: a change of the setting during the step changes nothing.
    gs.gintparm(kSwitchBanks) = gs.gnumberofbanks;
    const int banks = gs.gintparm(kSwitchBanks);

    for (int m = 1; m <= banks; ++m) {
        StartBankPass(gs, m);
        SimulateEffort(gs, m);
        SimulateBranches(gs, m);
        SimulateProvisions(gs, m);
        SimulateLadders(gs, m);
        SimulateNewLoans(gs, m);
        SimulateLettersOfCredit(gs, m);
        CopyToRow(gs.oo, m, gs.o, 1, 1000);
    }
}

}  // namespace tlx
