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

void SimulateProvisions(ModelState& model, int m) {
    // Credit-policy factor g (gwork89) and effort factor f: a push for new business below 0.4
    // counts as 0.4.
    Single& g = model.gwork(89);
    g = GeneralCreditPolicyFactor(model.d(m, GeneralCreditPolicy));
    const double effort = MaxS(0.4, model.d(m, NewBusinessEffort));
    const double f = std::pow((effort + model.P(228)) * model.P(229) + 1, 2);

    for (int k = 1; k <= 5; ++k) {
        // Items 684..688 hold last quarter's end balances of the classes in steps 1 and 2.
        Single& lastBalance = model.o(PrevPrimeLoansOrMuniAParTotal - 1 + k);
        Single& provision = model.o(LoanLossProvision - 1 + k);
        Single& chargeOffs = model.o(ChargeOffs - 1 + k);
        Single& reserve = model.o(LoanLossReserve - 1 + k);
        Single& reserveBegin = model.o(LoanLossReserveBegin - 1 + k);
        const double lossRate = model.E(LoanLossRatePrime - 1 + k, 2);

        model.o(LoanBeginBalance - 1 + k) = lastBalance;
        model.glastchargeoff(m, k) = chargeOffs;
        provision = f * (lossRate * 0.25 * lastBalance) * (g + 1) * 0.25 +
                    (lossRate + 1) * model.P(303) * model.o(NonAccruingLoans - 1 + k);
        if (k == 1) {
            // Syndicated loans: the losses come out of the slot with three quarters to go.
            Single& slot3 = model.dd(m, SyndicatedAmountLadder + 3);
            model.dd(m, SyndicatedReserveBegin) = model.dd(m, SyndicatedReserve);
            model.dd(m, SyndicatedChargeOffs) = model.E(SyndicatedLossRate, 1) * slot3;
            slot3 = slot3 - model.dd(m, SyndicatedChargeOffs);
            model.dd(m, SyndicatedProvision) = model.dd(m, SyndicatedAmountLadderLast) * 0.0012 -
                                               slot3 * 0.0012 + model.dd(m, SyndicatedChargeOffs);
        }
        reserveBegin = reserve;
        chargeOffs = (provision + reserveBegin) * 0.25;
        reserve = reserveBegin - chargeOffs + provision;
        if (k == 1) {
            model.dd(m, SyndicatedReserve) = model.dd(m, SyndicatedReserveBegin) -
                                             model.dd(m, SyndicatedChargeOffs) +
                                             model.dd(m, SyndicatedProvision);
        }
        // Step 2 builds the commercial books from last quarter's balance net of the charge-offs.
        lastBalance = lastBalance - chargeOffs;
        model.o(ProvisionForLoanLosses) += provision;
        if (k == 1) model.o(ProvisionForLoanLosses) += model.dd(m, SyndicatedProvision);
    }

    // Non-accruing real estate and consumer loans, smoothed with weight P(114).
    const Single h = MaxS(0.8, std::pow(effort / model.P(313), 2));
    model.o(NonAccruingLoans + 3) =
        MaxS(0, 2 * (1 - model.P(114)) * h * model.o(PrevRealEstateLoansOrMuniBBook) *
                        (1 - model.gofficereffect(m, 11) / 2) * model.E(LoanLossRateRealEstate, 2) * (g + 1) +
                    model.o(NonAccruingLoans + 3) * model.P(114));
    model.o(NonAccruingLoans + 4) =
        MaxS(0, 2 * (1 - model.P(114)) * h * model.o(PrevConsumerLoansOrMuniBMarket) *
                        (1 - model.gofficereffect(m, 12) / 2) * model.E(LoanLossRateConsumer, 2) * (g + 1) +
                    model.P(114) * model.o(NonAccruingLoans + 4));

    // Credit cards: the first term of the provision weighs twice what it does for the loans.
    const double cardRate = model.E(LoanLossRateCreditCard, 2);
    model.o(CreditCardBeginBalance) = model.o(PrevCreditCardReceivables);
    model.o(CreditCardLossProvision) =
        f * (cardRate * 0.25 * model.o(PrevCreditCardReceivables)) * (g + 1) * 0.5 +
        (cardRate + 1) * model.P(303) * model.o(NonAccruingLoansLast);
    model.o(LoanLossReserveBeginLast) = model.o(LoanLossReserveLast);
    model.o(ChargeOffsLast) =
        model.o(CreditCardLossProvision) * 0.25 + model.o(LoanLossReserveBeginLast) * 0.25;
    model.o(LoanLossReserveLast) =
        model.o(LoanLossReserveBeginLast) - model.o(ChargeOffsLast) + model.o(CreditCardLossProvision);
    model.o(NonAccruingLoansLast) =
        MaxS(0, 2 * (1 - model.P(114)) * h * model.o(PrevCreditCardReceivables) *
                        (1 - model.gofficereffect(m, 13) / 2) * cardRate * (g + 1) +
                    model.o(NonAccruingLoansLast) * model.P(114));
    model.o(ProvisionForLoanLosses) += model.o(CreditCardLossProvision);
}

}  // namespace tlx
