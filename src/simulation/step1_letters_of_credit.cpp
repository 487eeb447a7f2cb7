// Model step 1, last block: the book of standby letters of credit rolled forward a quarter (its
// drawdowns join the new commercial loans), and the money market savings deposits.
#include <cmath>

#include "decisions/decision_numbers.h"
#include "simulation/step1_blocks.h"
#include "state/indicators.h"
#include "state/items.h"
#include "state/numeric.h"

namespace tlx {

namespace {

// Policy factor of the letter-of-credit policy class x (the decision averaged with item 169).
double LetterOfCreditFactor(double x) {
    if (x == 4) return 0.25;
    if (x >= 3 && x < 4) return 0.15;
    if (x >= 2 && x < 3) return 0.05;
    if (x > 1 && x < 2) return 0;
    if (x == 1) return -0.15;
    return 0;
}

}  // namespace

void SimulateLettersOfCredit(ModelState& gs, int m) {
    // Policy class x (gtemp1), policy factor q (gtemp2), officer effect on the commercial
    // customers e (gtemp6) and the demand factor D of the three commercial classes.
    gs.gtemp1 = (gs.d(m, LetterOfCreditPolicy) + gs.o(169)) * 0.5;
    gs.gtemp2 = LetterOfCreditFactor(gs.gtemp1);
    const double q = gs.gtemp2;
    gs.gtemp6 = gs.gofficereffect(m, 8) + gs.gofficereffect(m, 1) + gs.gofficereffect(m, 9) +
                gs.gofficereffect(m, 10);
    const double e = gs.gtemp6;
    const double demand = (gs.P(66) + gs.P(56) + gs.P(76)) * (gs.ge48 * 0.33) + 1;

    gs.o(LocBeginBalance) = gs.o(LocEndBalance);
    const double begin = gs.o(LocBeginBalance);
    gs.o(LocNewGuarantees) = demand * (e + 1 + q) * begin * 0.25;
    gs.o(LocLapsed) = demand * begin * 0.21;
    gs.o(LocDrawdowns) = demand * begin * 0.04;
    gs.o(LocEndBalance) =
        gs.o(LocNewGuarantees) + gs.o(LocBeginBalance) - gs.o(LocLapsed) - gs.o(LocDrawdowns);
    gs.o(LocNonAccrualIncrease) = std::pow(q + 1, 2) * gs.o(LocDrawdowns) * 0.0675;
    gs.o(LocDirectExpenses) = std::pow(1 - q, 1.5) * begin * 0.00025;
    gs.o(LocFees) = gs.o(LocEndBalance) * 0.0025 * 0.25;

    // The premises addition of the branch block and the whole of the drawdowns join each of the
    // new prime, high and medium loans.
    const double premisesAddition = gs.gwork(77);
    for (int k = 1; k <= 3; ++k) {
        gs.o(NewLoans - 1 + k) = premisesAddition + gs.o(NewLoans - 1 + k) + gs.o(LocDrawdowns);
    }

    // Money market savings. Market spread z (ggap): the market savings rate against the
    // annualised 1-quarter yield; below the yield the market loses savings, never more than half.
    const double marketSavingsRate = gs.E(MarketSavingsRate, 1);
    gs.ggap = marketSavingsRate - 4 * gs.gyield(1, 1);
    const double z = gs.ggap;
    const double u = MaxS(1 + MinS(0, std::pow(z, 3) * gs.P(250) + z * gs.P(155)), 0.5);
    const double bankSpread = gs.d(m, MoneyMarketRate) - marketSavingsRate;
    const double y = gs.gofficereffect(m, 7) * 0.1 + gs.gbizdeveffect(m, 7) * 0.1 +
                     gs.gbranchgrowth * gs.P(159) + bankSpread * gs.P(160);
    const double base = gs.o(PrevMoneyMarketSavings) - gs.o(TrustTimeDeposits);
    const double target = (gs.ge49 * gs.P(154) + gs.P(153)) * u * (y + 1) * base;
    gs.o(MoneyMarketSavings) = base * (1 - gs.P(161)) + target * gs.P(161);

    // A bank that cuts its spread by more than half a point loses ten times the cut.
    const Single cut = gs.o(SavingsRateSpread) - bankSpread;
    if (cut > 0.005f) {
        gs.o(MoneyMarketSavings) =
            (1 - (gs.o(SavingsRateSpread) - bankSpread) * 10) * gs.o(MoneyMarketSavings);
    }
    gs.o(SavingsRateSpread) = bankSpread;
}

}  // namespace tlx
