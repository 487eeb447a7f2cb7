// Model step 5: values each bank's securities, settles its futures hedge, balances its statements
// in the funding loop and closes the quarter's figures, bank by bank.
#include "simulation/ladder_value.h"
#include "simulation/model_steps.h"
#include "simulation/step5_blocks.h"
#include "simulation/step5_funding.h"
#include "state/items.h"

namespace tlx {

void SimulateFundingAndValuation(ModelState& model) {
    // Step 5 keeps the bank count that model step 4 set.
    const int banks = model.gintparm(9);
    for (int m = 1; m <= banks; ++m) {
        CopyFromRow(model.o, model.oo, m, 1, 1000);

        ChargeSaleCosts(model, m);
        ValueSecuritySlots(model, m);
        ComputeSlotDurations(model, m);
        SettleFuturesHedge(model, m);
        RunFundingLoop(model, m);
        RecordLadderMarketValue(model, m);

        // Closing computations: the consumer payments enter the risk assets and the liquidity
        // factor; the real-estate payments are summed only after the stock factors.
        SumLadderPayments(model, kConsumerPayments, ConsumerLoanLadder, ConsumerRateLadder, 8);
        ComputeCapitalAdequacy(model, m);
        CopyClosingItems(model, m);
        const Single k = ComputeStockFactors(model, m);
        ComputeStockPrice(model, m, k);
        SetNextQuarterLimits(model, m);
        ComputeCompetitorRatios(model, m);
        SumLadderPayments(model, kRealEstatePayments, RealEstateLoanLadder, RealEstateRateLadder, 80);
        StoreWorkingVector(model, m);
    }
}

}  // namespace tlx
