// Credit cards (fee income and processing cost), fees and other income, net service charges,
// money-market savings interest and the reserves required on demand deposits.
#include "decisions/decision_numbers.h"
#include "simulation/step4_blocks.h"
#include "state/indicators.h"
#include "state/items.h"
#include "state/numeric.h"

namespace tlx {

void ComputeCreditCardsAndFees(ModelState& model, int m) {
    auto& o = model.o;

    // Officer effort on loans and business development feeds a smoothed card-effort index.
    o(SmoothedEffortResult) =
        (model.d(m, EffortResultLoans) * 0.1 + model.d(m, EffortResultBusinessDevelopment)) * 0.4 +
        o(PrevSmoothedEffortResult) * 0.8;

    // Half the growth of the loan book relative to its average over the quarter.
    double begin = 0, end = 0;
    for (int k = 0; k < 5; ++k) {
        begin += o(LoanBeginBalance + k);
        end += o(LoanEndBalance + k);
    }
    const double growth = -((begin - end) / (end + begin)) * 0.5;
    const double activity = (growth * 15 + 1) * 0.04 + o(SmoothedEffortResult) * 0.1;

    // A fee at the market gives 1; each P(177) below it adds 1, within 0..2.
    const double fee = model.d(m, CreditCardFee);
    const double feeFactor = MinS(2, MaxS(0, (model.E(MarketCreditCardFee, 1) - fee) / model.P(177) + 1));
    // Fewer than 32 branches count as 32.
    const double branchFactor = MaxS(0.2, MinS(2, (double(MaxS(32, o(Branches))) - 29.5) / 29.5 + 1));
    const double volume = feeFactor * model.E(CreditCardMarket, 1) * model.P(176) *
                          (activity * model.P(208) + 1) * branchFactor;

    o(CreditCardFeeIncome) = volume * fee * model.P(64) * 1.08;
    o(CreditCardProcessingCost) =
        ((o(BankPremises) * 8 / o(Branches)) * 1.45 + (o(SmoothedEffortResult) + 1) * volume * 0.026) *
        model.P(64);

    // Step 2 left the base fee income in the item; the fee businesses add to it.
    o(FeesAndOtherIncome) = o(FeesAndOtherIncome) + o(CreditCardFeeIncome) + o(RealEstateServicingIncome) +
                            o(FinancialServicesFees) + o(TrustFeeIncome) + o(CommitmentFees) +
                            o(LoanInitiationFees) + o(LocFees);
    o(NetServiceChargeIncome) = o(RegularServiceCharges) + o(CommercialServiceCharges) - o(DDProcessingCost);
    o(SavingsInterest) = model.d(m, MoneyMarketRate) * 0.25 * o(MoneyMarketSavings);
    // Taken from the classes, so this quarter's trust demand deposits count although the total
    // demand deposits are recomputed only later in the step.
    o(RequiredReserves) = (o(RegularCheckingDeposits) + o(CommercialDemandDeposits) +
                           o(PublicDemandDeposits) + o(DueToBanks) - o(Float) - o(DueFromBanks)) *
                          model.E(ReserveRequirement, 1);
}

}  // namespace tlx
