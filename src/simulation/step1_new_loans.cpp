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

void SimulateNewLoans(ModelState& gs, int m) {
    Single& rateFactor = gs.gwork(58);
    Single& demand = gs.gwork(67);
    const double ge48 = gs.ge48;

    for (int k = 1; k <= 5; ++k) {
        const double bankRate = gs.d(m, PrimeLoanRate - 1 + k);
        const double exponent = gs.P(10 * k + 51);
        const double sensitivity = gs.P(10 * k + 52);
        const double refusal = 1 - gs.P(47) * gs.o(LoanRefusalRate - 1 + k);
        const double demandGrowth = ge48 * gs.P(10 * k + 46) + 1;

        if (k <= 3) {
            // Commercial rates, the bank's and the market's, grossed up for the compensating
            // balance beyond the free allowance.
            const double allowance = gs.P(280 + k);
            const double c1 = 1 - MaxS(0, gs.d(m, CompensatingBalance) - allowance);
            const double c2 = 1 - gs.E(CompensatingBalanceRatio, 1) + allowance;
            const double market = gs.E(MarketPrimeLoanRate - 1 + k, 1);
            rateFactor = std::pow(MaxS(0, 1 - (bankRate / c1 - market / c2) * sensitivity), exponent) - 1;
            demand = rateFactor;

            // A third of the open commitments is drawn, scaled; a draw above 36 % is damped.
            Single& newLoans = gs.o(NewLoans - 1 + k);
            const double commitments = gs.o(CommitmentsEnd - 1 + k);
            newLoans = MaxS(0, refusal * demandGrowth * commitments * 0.33 * (demand + 1));
            gs.gnewloanratio = newLoans / commitments;
            if (gs.gnewloanratio > 0.36f) {
                newLoans = MaxS(0, (newLoans - 0.36 * commitments) * gs.P(94) + 0.36 * commitments);
            }
            continue;
        }

        const double market = gs.E(MarketMortgageRate - 4 + k, 1);
        rateFactor = std::pow(std::fabs(1 - (bankRate - market) * sensitivity), exponent) - 1;
        demand = gs.gofficereffect(m, 7 + k) + gs.gbizdeveffect(m, 7 + k) + gs.gbranchgrowth * gs.P(304 + k) +
                 rateFactor;
        // A rate well above the market (spread t in ggap) boosts real estate demand and takes
        // the effects out of consumer demand; far above it, no loans of the class are made.
        gs.ggap = bankRate - market - 0.02 - ge48 * 0.0015;
        if (gs.ggap > -0.015f) demand = (5 - k) * 2.2 * demand;
        if (gs.ggap > 0.0f) demand = -1;

        if (k == 4) {
            Single& newLoans = gs.o(NewLoans + 3);
            newLoans = std::pow(gs.gbranchgrowth + 1, 2) * gs.o(PrevBankPremises) * gs.P(357) *
                       (ge48 * gs.P(86) + 1) * (demand + 1) * (1 - gs.P(47) * gs.o(LoanRefusalRate + 3));
            if (newLoans < 0) newLoans = 0.01;
        } else {
            // Consumer lending replaces the principal repaid this quarter.
            gs.o(NewLoansLast) = refusal * gs.P(358) * gs.o(LoanPaymentsLast) * demandGrowth * (demand + 1);
        }
    }
}

}  // namespace tlx
