// Model step 2: float, balances due from banks, other liabilities and other assets from the
// deposits of the quarter; the financial-services and trust businesses driven by officer effort;
// and the base fees and other income.
#include <cmath>

#include "decisions/decision_numbers.h"
#include "simulation/step2_blocks.h"
#include "state/indicators.h"
#include "state/items.h"
#include "state/numeric.h"

namespace tlx {

void SetOtherBalances(ModelState& model, int m) {
    (void)m;
    auto& o = model.o;
    auto& P = model.P;
    o(Float) = P(180) * o(DemandDeposits) + P(179) + P(181) * o(TimeDeposits);
    o(DueFromBanks) = (P(152) * o(PrevTimeDeposits) + P(151) * o(PrevDemandDeposits)) *
                      (1 + 0.1 * model.E(MuniYieldFactor, 2));
    o(OtherLiabilities) = P(216) * o(TimeDeposits) + P(214);
    o(OtherAssets) = P(212) * o(DemandDeposits) + P(211);
}

void SimulateFinancialServicesAndTrust(ModelState& model, int m) {
    auto& o = model.o;
    auto& d = model.d;
    auto& E = model.E;
    auto& P = model.P;
    // The officer-effort decisions on financial services and trust trade places before 2.1.
    const bool early = model.gcurcycle.f() < 2.1f;
    const Single effortServices = early ? d(m, OfficerEffortTrust) : d(m, OfficerEffortFinancialServices);
    const Single effortTrust = early ? d(m, OfficerEffortFinancialServices) : d(m, OfficerEffortTrust);
    const double trustRatio = d(m, TrustEffortRatio);

    // Financial services.
    const double boostBase = 4 * ((o(NewBusinessEffortStock) + 1) * trustRatio + trustRatio / 0.8);
    const double y = MaxS(0.05, MinS(0.3, boostBase * boostBase - 1));
    o(FinancialServicesFees) =
        ((d(m, OfficerEffortFinancialServices) + d(m, FinancialServicesEffortRatio)) / 20 +
         0.2 * o(BranchGrowthOrRealEstateBook) + 1 + y) *
        o(FinancialServicesFees);
    o(FinancialServicesExpenses) =
        0.92 * (P(343) * o(FinancialServicesFees) * (1 + trustRatio / 10) + P(345));
    o(FinancialServicesFees) = o(FinancialServicesFees) + MinS(0.05, 4 * trustRatio);
    // Loan rates below the market's bring financial-services business.
    const double z =
        MaxS(0.75, MinS(1.1, 1 + 20 * (E(MarketMediumLoanRate, 1) / (1 - E(CompensatingBalanceRatio, 1)) -
                                       d(m, MediumLoanRate) / (1 - d(m, CompensatingBalance)) +
                                       E(MarketMortgageRate, 1) - d(m, RealEstateLoanRate) +
                                       E(MarketConsumerLoanRate, 1) - d(m, ConsumerLoanRate))));
    o(FinancialServicesFees) = z * o(FinancialServicesFees);
    // The effort thresholds are boundaries of typed percentages: each is compared as the single
    // value a typed 0.1 %, 1 % or 1.5 % is held as, so a team that types the threshold itself
    // lands on the side the rule names for it (typed 1 % is 0.0099999998, below the double 0.01).
    if (effortServices.f() <= 0.001f) {
        o(FinancialServicesFees) = 0.52 * o(FinancialServicesFees);
        o(FinancialServicesExpenses) = 0.4 * o(FinancialServicesExpenses);
        if (o(TrustEffort).f() <= 0.001f) o(FinancialServicesFees) = 0.5 * o(FinancialServicesFees);
    }
    if (o(FinancialServicesFees) <= 0) o(FinancialServicesExpenses) = 0;
    o(TrustEffort) = d(m, OfficerEffortTrust);

    // Trust.
    const double target = MinS(0.15, o(NewBusinessEffortStock) * effortTrust * P(340) + effortTrust - P(341) +
                                         o(BranchGrowthOrRealEstateBook) + d(m, OfficerEffortTrust) / 40);
    o(TrustGrowthRate) = P(338) * o(TrustGrowthRate) + (1 - P(338)) * target;
    if (effortTrust.f() < 0.01f) o(TrustGrowthRate) = 0.5 * o(TrustGrowthRate) - 0.005;
    o(TrustAssets) = (1 + P(339) * o(TrustGrowthRate)) * o(TrustAssets);
    o(TrustTimeDeposits) = (effortTrust / 10 + P(346)) * o(TrustAssets);
    o(TrustDemandDeposits) = (effortTrust / 10 + P(347)) * o(TrustAssets);
    o(TrustFeeIncome) = P(342) * o(TrustAssets) / 4;
    o(TrustPledging) = 1.1 * (o(TrustDemandDeposits) + o(TrustTimeDeposits));
    o(TrustExpenses) = (P(313) + MinS(0.15, MaxS(-0.1, o(NewBusinessEffortStock) - 0.5))) * o(TrustFeeIncome);
    o(TrustFeeIncome) = o(TrustFeeIncome) + MinS(0.3, 3 * effortTrust);
    // Without effort the trust department earns less than it costs.
    if (effortTrust.f() < 0.015f) o(TrustFeeIncome) = 0.8 * o(TrustExpenses);
}

void SetBaseFees(ModelState& model, int m) {
    (void)m;
    auto& o = model.o;
    auto& P = model.P;
    // A base growing by P(233) a simulated quarter, plus the effect of business development.
    o(FeesAndOtherIncome) = P(232) * std::pow(1 + double(P(233)), double(model.gintparm(SwitchCycle))) +
                            P(231) * o(BusinessDevelopmentStock) + P(230);
}

}  // namespace tlx
