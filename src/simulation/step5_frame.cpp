// Model step 5: values each bank's securities, settles its futures hedge, balances its statements
// in the funding loop and closes the quarter's figures, bank by bank.
#include "simulation/model_steps.h"
#include "simulation/quarter_close.h"
#include "simulation/step5_blocks.h"
#include "simulation/step5_funding.h"
#include "state/items.h"

namespace tlx {

void SimulateFundingAndValuation(ModelState& gs) {
    // Step 5 keeps the bank count that model step 4 set.
    const int banks = gs.gintparm(9);
    for (int m = 1; m <= banks; ++m) {
        CopyFromRow(gs.o, gs.oo, m, 1, 1000);

        ChargeSaleCosts(gs, m);
        ValueSecuritySlots(gs, m);
        ComputeSlotDurations(gs, m);
        SettleFuturesHedge(gs, m);
        RunFundingLoop(gs, m);
        RecordLadderMarketValue(gs, m);

        // Closing computations: the consumer payments enter the risk assets and the liquidity
        // factor; the real-estate payments are summed only after the stock factors.
        SumLadderPayments(gs, kConsumerPayments, ConsumerLoanLadder, ConsumerRateLadder, 8);
        ComputeCapitalAdequacy(gs, m);
        CopyClosingItems(gs, m);
        const Single k = ComputeStockFactors(gs, m);
        ComputeStockPrice(gs, m, k);
        SetNextQuarterLimits(gs, m);
        ComputeCompetitorRatios(gs, m);
        SumLadderPayments(gs, kRealEstatePayments, RealEstateLoanLadder, RealEstateRateLadder, 80);
        StoreWorkingVector(gs, m);
    }
}

}  // namespace tlx
