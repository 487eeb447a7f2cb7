// Salaries from the bank's volumes with an inflation raise, benefits by salary policy, and two late
// charges to other expenses: the salary catch-up when returns run above what the salary policy
// allows, and a sharp cut of the business-development budget. Also the "IDE" developer dump.
#include "decisions/decision_numbers.h"
#include "simulation/step4_blocks.h"
#include "state/indicators.h"
#include "state/items.h"
#include "state/numeric.h"

namespace tlx {


void ComputeSalaries(GameState& gs, int m) {
    auto& o = gs.o;
    const double policy = gs.d(m, SalaryPolicy);

    o(Salaries) =
        ((o(PrivateCDs) + o(LoanEndBalance) + o(CommercialDemandDeposits) + o(DueToBanks)) * 0.005 +
         (o(PrevTotalSecurities) + o(FrbBorrowing)) * 0.0025 +
         (o(PublicDemandDeposits) + o(LoanEndBalance + 1) + o(PublicTimeDeposits) + o(MoneyMarketSavings)) *
             0.008 +
         (o(LoanEndBalance + 4) + o(LoanEndBalance + 3) + o(CreditCardReceivables) +
          o(RegularCheckingDeposits) + o(LoanEndBalance + 2)) *
             0.0125 +
         o(BankPremises) * 0.25) /
        4;
    o(Salaries) = o(Salaries) + gs.dd(m, SyndicatedLoans) * 0.00063;
    o(Salaries) = o(Salaries) + o(PrevSalaries) * 0.00313;

    o(Benefits) = 0;
    gs.gcpiratio = gs.E(ConsumerPriceIndex, 1) / gs.E(ConsumerPriceIndex, 2);
    const double k = gs.gcpiratio;
    if (policy == 0) {
        // Policy 0 raises salaries with prices; the benefits item holds the raise for the dump.
        o(Benefits) = MaxS(0, (1 - k + 0.0001) * o(Salaries));
        o(Salaries) = o(Salaries) + o(Benefits);
    }

    if (policy == 0 || policy == 1) {
        o(Benefits) = 0;
    } else if (policy == 2) {
        o(Benefits) = o(Salaries) * 0.075;
    } else if (policy == 3) {
        o(Benefits) = o(Salaries) * 0.15;
    }
    o(SalariesAndBenefits) = o(Benefits) + o(Salaries);
    o(PrevSalariesAndBenefits) = o(PrevBenefits) + o(PrevSalaries);

    // Annualised return on equity, with last quarter's after-tax change in securities value.
    if (gs.gcurrentcycle == 1) {
        gs.gtemp5 = 0;
    } else {
        const double g = gs.gsecgainaftertax(m);
        gs.gtemp5 = ((g + o(PrevNetIncome)) / (g + o(PrevTotalEquity))) * 4;
    }
    // The return that the salary policy allows, held in single precision like the return itself,
    // so that a return equal to it charges nothing.
    const Single threshold = policy == 1 ? 0.05 : policy == 2 ? 0.2 : policy == 3 ? 0.5 : 0.14;
    // Staff paid below what the returns allow catch up with prices, the more the higher the return.
    double catchUp = 0;
    if (gs.gtemp5 > threshold) {
        catchUp =
            MaxS(0, o(Salaries) * (1 - k) * 0.75 * double(MinS(3, (double(gs.gtemp5) - threshold) * 10 + 1)));
    }
    o(OtherExpenses) = o(OtherExpenses) + catchUp;

    // A budget cut by more than 30 % is charged whole.
    if (gs.glastbizdev(m) * 0.7 > gs.d(m, BusinessDevelopmentBudget)) {
        o(OtherExpenses) = o(OtherExpenses) + gs.glastbizdev(m) - gs.d(m, BusinessDevelopmentBudget);
    }
}

}  // namespace tlx
