// Model step 1, new-loan block: the quarter's new loans of the five classes for the bank by
// itself, from its loan rates against the market, loan demand and (for real estate and consumer
// loans) officer effort, business development and branch growth.
#include <cmath>

#include "decisions/decision_numbers.h"
#include "simulation/step1_blocks.h"
#include "state/indicators.h"
#include "state/items.h"
#include "state/numeric.h"

namespace tlx {

void SimulateNewLoans(ModelState& model, int m) {
    Single& rateFactor = model.gwork(58);
    Single& demand = model.gwork(67);
    const double ge48 = model.ge48;

    for (int k = 1; k <= 5; ++k) {
        const double bankRate = model.d(m, PrimeLoanRate - 1 + k);
        const double exponent = model.P(10 * k + 51);
        const double sensitivity = model.P(10 * k + 52);
        const double refusal = 1 - model.P(47) * model.o(LoanRefusalRate - 1 + k);
        const double demandGrowth = ge48 * model.P(10 * k + 46) + 1;

        if (k <= 3) {
            // Commercial rates, the bank's and the market's, grossed up for the compensating
            // balance beyond the free allowance.
            const double allowance = model.P(280 + k);
            const double c1 = 1 - MaxS(0, model.d(m, CompensatingBalance) - allowance);
            const double c2 = 1 - model.E(CompensatingBalanceRatio, 1) + allowance;
            const double market = model.E(MarketPrimeLoanRate - 1 + k, 1);
            rateFactor = std::pow(MaxS(0, 1 - (bankRate / c1 - market / c2) * sensitivity), exponent) - 1;
            demand = rateFactor;

            // A third of the open commitments is drawn, scaled; a draw above 36 % is damped.
            Single& newLoans = model.o(NewLoans - 1 + k);
            const double commitments = model.o(CommitmentsEnd - 1 + k);
            newLoans = MaxS(0, refusal * demandGrowth * commitments * 0.33 * (demand + 1));
            model.gnewloanratio = newLoans / commitments;
            if (model.gnewloanratio > 0.36f) {
                newLoans = MaxS(0, (newLoans - 0.36 * commitments) * model.P(94) + 0.36 * commitments);
            }
            continue;
        }

        const double market = model.E(MarketMortgageRate - 4 + k, 1);
        rateFactor = std::pow(std::fabs(1 - (bankRate - market) * sensitivity), exponent) - 1;
        demand = model.gofficereffect(m, 7 + k) + model.gbizdeveffect(m, 7 + k) +
                 model.gbranchgrowth * model.P(304 + k) + rateFactor;
        // A rate well above the market (spread t in ggap) boosts real estate demand and takes
        // the effects out of consumer demand; far above it, no loans of the class are made.
        model.ggap = bankRate - market - 0.02 - ge48 * 0.0015;
        if (model.ggap > -0.015f) demand = (5 - k) * 2.2 * demand;
        if (model.ggap > 0.0f) demand = -1;

        if (k == 4) {
            Single& newLoans = model.o(NewLoans + 3);
            newLoans = std::pow(model.gbranchgrowth + 1, 2) * model.o(PrevBankPremises) * model.P(357) *
                       (ge48 * model.P(86) + 1) * (demand + 1) *
                       (1 - model.P(47) * model.o(LoanRefusalRate + 3));
            if (newLoans < 0) newLoans = 0.01;
        } else {
            // Consumer lending replaces the principal repaid this quarter.
            model.o(NewLoansLast) =
                refusal * model.P(358) * model.o(LoanPaymentsLast) * demandGrowth * (demand + 1);
        }
    }
}

}  // namespace tlx
