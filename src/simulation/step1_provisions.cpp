// Model step 1, provision block: beginning balances, loan-loss provisions, charge-offs, reserves
// and non-accruing loans of the five loan classes, the syndicated loans and the credit cards.
#include <cmath>

#include "decisions/decision_numbers.h"
#include "simulation/credit_policy.h"
#include "simulation/step1_blocks.h"
#include "state/indicators.h"
#include "state/items.h"
#include "state/numeric.h"

namespace tlx {

void SimulateProvisions(ModelState& gs, int m) {
    // Credit-policy factor g (gwork89) and effort factor f: a push for new business below 0.4
    // counts as 0.4.
    Single& g = gs.gwork(89);
    g = GeneralCreditPolicyFactor(gs.d(m, GeneralCreditPolicy));
    const double effort = MaxS(0.4, gs.d(m, NewBusinessEffort));
    const double f = std::pow((effort + gs.P(228)) * gs.P(229) + 1, 2);

    for (int k = 1; k <= 5; ++k) {
        // Items 684..688 hold last quarter's end balances of the classes in steps 1 and 2.
        Single& lastBalance = gs.o(PrevPrimeLoansOrMuniAParTotal - 1 + k);
        Single& provision = gs.o(LoanLossProvision - 1 + k);
        Single& chargeOffs = gs.o(ChargeOffs - 1 + k);
        Single& reserve = gs.o(LoanLossReserve - 1 + k);
        Single& reserveBegin = gs.o(LoanLossReserveBegin - 1 + k);
        const double lossRate = gs.E(LoanLossRatePrime - 1 + k, 2);

        gs.o(LoanBeginBalance - 1 + k) = lastBalance;
        gs.glastchargeoff(m, k) = chargeOffs;
        provision = f * (lossRate * 0.25 * lastBalance) * (g + 1) * 0.25 +
                    (lossRate + 1) * gs.P(303) * gs.o(NonAccruingLoans - 1 + k);
        if (k == 1) {
            // Syndicated loans: the losses come out of the slot with three quarters to go.
            Single& slot3 = gs.dd(m, SyndicatedAmountLadder + 3);
            gs.dd(m, SyndicatedReserveBegin) = gs.dd(m, SyndicatedReserve);
            gs.dd(m, SyndicatedChargeOffs) = gs.E(SyndicatedLossRate, 1) * slot3;
            slot3 = slot3 - gs.dd(m, SyndicatedChargeOffs);
            gs.dd(m, SyndicatedProvision) = gs.dd(m, SyndicatedAmountLadderLast) * 0.0012 - slot3 * 0.0012 +
                                            gs.dd(m, SyndicatedChargeOffs);
        }
        reserveBegin = reserve;
        chargeOffs = (provision + reserveBegin) * 0.25;
        reserve = reserveBegin - chargeOffs + provision;
        if (k == 1) {
            gs.dd(m, SyndicatedReserve) = gs.dd(m, SyndicatedReserveBegin) - gs.dd(m, SyndicatedChargeOffs) +
                                          gs.dd(m, SyndicatedProvision);
        }
        // Step 2 builds the commercial books from last quarter's balance net of the charge-offs.
        lastBalance = lastBalance - chargeOffs;
        gs.o(ProvisionForLoanLosses) += provision;
        if (k == 1) gs.o(ProvisionForLoanLosses) += gs.dd(m, SyndicatedProvision);
    }

    // Non-accruing real estate and consumer loans, smoothed with weight P(114).
    const Single h = MaxS(0.8, std::pow(effort / gs.P(313), 2));
    gs.o(NonAccruingLoans + 3) =
        MaxS(0, 2 * (1 - gs.P(114)) * h * gs.o(PrevRealEstateLoansOrMuniBBook) *
                        (1 - gs.gofficereffect(m, 11) / 2) * gs.E(LoanLossRateRealEstate, 2) * (g + 1) +
                    gs.o(NonAccruingLoans + 3) * gs.P(114));
    gs.o(NonAccruingLoans + 4) =
        MaxS(0, 2 * (1 - gs.P(114)) * h * gs.o(PrevConsumerLoansOrMuniBMarket) *
                        (1 - gs.gofficereffect(m, 12) / 2) * gs.E(LoanLossRateConsumer, 2) * (g + 1) +
                    gs.P(114) * gs.o(NonAccruingLoans + 4));

    // Credit cards: the first term of the provision weighs twice what it does for the loans.
    const double cardRate = gs.E(LoanLossRateCreditCard, 2);
    gs.o(CreditCardBeginBalance) = gs.o(PrevCreditCardReceivables);
    gs.o(CreditCardLossProvision) = f * (cardRate * 0.25 * gs.o(PrevCreditCardReceivables)) * (g + 1) * 0.5 +
                                    (cardRate + 1) * gs.P(303) * gs.o(NonAccruingLoansLast);
    gs.o(LoanLossReserveBeginLast) = gs.o(LoanLossReserveLast);
    gs.o(ChargeOffsLast) = gs.o(CreditCardLossProvision) * 0.25 + gs.o(LoanLossReserveBeginLast) * 0.25;
    gs.o(LoanLossReserveLast) =
        gs.o(LoanLossReserveBeginLast) - gs.o(ChargeOffsLast) + gs.o(CreditCardLossProvision);
    gs.o(NonAccruingLoansLast) = MaxS(0, 2 * (1 - gs.P(114)) * h * gs.o(PrevCreditCardReceivables) *
                                                 (1 - gs.gofficereffect(m, 13) / 2) * cardRate * (g + 1) +
                                             gs.o(NonAccruingLoansLast) * gs.P(114));
    gs.o(ProvisionForLoanLosses) += gs.o(CreditCardLossProvision);
}

}  // namespace tlx
