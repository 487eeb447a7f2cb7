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

void SimulateLettersOfCredit(ModelState& model, int m) {
    // Policy class x (gtemp1), policy factor q (gtemp2), officer effect on the commercial
    // customers e (gtemp6) and the demand factor D of the three commercial classes.
    model.gtemp1 = (model.d(m, LetterOfCreditPolicy) + model.o(169)) * 0.5;
    model.gtemp2 = LetterOfCreditFactor(model.gtemp1);
    const double q = model.gtemp2;
    model.gtemp6 = model.gofficereffect(m, 8) + model.gofficereffect(m, 1) + model.gofficereffect(m, 9) +
                   model.gofficereffect(m, 10);
    const double e = model.gtemp6;
    const double demand = (model.P(66) + model.P(56) + model.P(76)) * (model.ge48 * 0.33) + 1;

    model.o(LocBeginBalance) = model.o(LocEndBalance);
    const double begin = model.o(LocBeginBalance);
    model.o(LocNewGuarantees) = demand * (e + 1 + q) * begin * 0.25;
    model.o(LocLapsed) = demand * begin * 0.21;
    model.o(LocDrawdowns) = demand * begin * 0.04;
    model.o(LocEndBalance) =
        model.o(LocNewGuarantees) + model.o(LocBeginBalance) - model.o(LocLapsed) - model.o(LocDrawdowns);
    model.o(LocNonAccrualIncrease) = std::pow(q + 1, 2) * model.o(LocDrawdowns) * 0.0675;
    model.o(LocDirectExpenses) = std::pow(1 - q, 1.5) * begin * 0.00025;
    model.o(LocFees) = model.o(LocEndBalance) * 0.0025 * 0.25;

    // The premises addition of the branch block and the whole of the drawdowns join each of the
    // new prime, high and medium loans.
    const double premisesAddition = model.gwork(77);
    for (int k = 1; k <= 3; ++k) {
        model.o(NewLoans - 1 + k) = premisesAddition + model.o(NewLoans - 1 + k) + model.o(LocDrawdowns);
    }

    // Money market savings. Market spread z (ggap): the market savings rate against the
    // annualised 1-quarter yield; below the yield the market loses savings, never more than half.
    const double marketSavingsRate = model.E(MarketSavingsRate, 1);
    model.ggap = marketSavingsRate - 4 * model.gyield(1, 1);
    const double z = model.ggap;
    const double u = MaxS(1 + MinS(0, std::pow(z, 3) * model.P(250) + z * model.P(155)), 0.5);
    const double bankSpread = model.d(m, MoneyMarketRate) - marketSavingsRate;
    const double y = model.gofficereffect(m, 7) * 0.1 + model.gbizdeveffect(m, 7) * 0.1 +
                     model.gbranchgrowth * model.P(159) + bankSpread * model.P(160);
    const double base = model.o(PrevMoneyMarketSavings) - model.o(TrustTimeDeposits);
    const double target = (model.ge49 * model.P(154) + model.P(153)) * u * (y + 1) * base;
    model.o(MoneyMarketSavings) = base * (1 - model.P(161)) + target * model.P(161);

    // A bank that cuts its spread by more than half a point loses ten times the cut.
    const Single cut = model.o(SavingsRateSpread) - bankSpread;
    if (cut > 0.005f) {
        model.o(MoneyMarketSavings) =
            (1 - (model.o(SavingsRateSpread) - bankSpread) * 10) * model.o(MoneyMarketSavings);
    }
    model.o(SavingsRateSpread) = bankSpread;
}

}  // namespace tlx
