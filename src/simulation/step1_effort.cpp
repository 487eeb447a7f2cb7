// Model step 1, effort block: salary-policy pressure, business development and officer effort by
// market segment (the effect tables the loan and deposit blocks add into their demand factors).
#include <cmath>

#include "decisions/decision_numbers.h"
#include "simulation/step1_blocks.h"
#include "state/indicators.h"
#include "state/items.h"
#include "state/numeric.h"

namespace tlx {

using namespace step1;

namespace {

// Business-development shares of segments 1..13 (commercial deposits .. credit cards).
constexpr double kBizDevShare[14] = {0,    0.07, 0.16, 0.02, 0.02, 0.02, 0.0001,
                                     0.15, 0.03, 0.07, 0.1,  0.15, 0.16, 0.1};

// Salary-policy pressure of the quarter from the salary policy and last quarter's return (gtemp5).
// Kept in gwork09; each line stores it.
void SetSalaryPressure(ModelState& gs, int m) {
    Single& p = gs.gwork(9);
    const double policy = gs.d(m, SalaryPolicy);
    const double cpi = gs.gcpiratio;
    const Single ret = gs.gtemp5;
    p = 0;
    if (policy == 0 && ret > 0.05f) p = (0.05 - ret) * cpi;
    if (policy == 1) p = MinS(0, (1 / cpi) * (-0.0125) * gs.P(359) * 0.025);
    if (policy == 1 && ret > 0.02f) p = (0.02 - ret) / cpi + 3 * p;
    gs.glowreturnflag = (ret >= 0.0f && ret <= 0.02f) ? 10 : 0;
    if (policy == 1 && gs.glowreturnflag == 10) p = (0.02 - ret) * (cpi * 0.5) + p;
    if (policy == 2) p = (1 / cpi) * 0.0125 * gs.P(359) * 0.025;
    if (policy == 3) p = (1 / cpi) * 0.025 * gs.P(359) * 0.025;
}

// Effect of a rescaled effort: (root - 1) x sensitivity, clamped to lo..hi.
Single Effect(double root, double sensitivity, double lo, double hi) {
    return MinS(hi, MaxS(lo, (root - 1) * sensitivity));
}

}  // namespace

void SimulateEffort(ModelState& gs, int m) {
    const double cpi = gs.gcpiratio;

    // 1. Return ratio: last quarter's net income plus the after-tax change in securities value,
    // over last quarter's equity plus the same change.
    const double g = gs.gsecgainaftertax(m);
    gs.gtemp5 = (g + gs.o(PrevNetIncome)) / (g + gs.o(PrevTotalEquity));

    // 2. Salary-policy pressure, smoothed into the capital-policy stock.
    SetSalaryPressure(gs, m);
    gs.o(CapitalPolicyStock) = (1 - gs.P(3)) * gs.o(CapitalPolicyStock) + gs.P(3) * gs.gwork(9);

    // 3. Business-development and new-business effort stocks. An effort above 0.6 is damped for
    // the stocks only; the decision keeps the value entered.
    const Single entered = gs.d(m, NewBusinessEffort);
    if (entered > 0.6f) gs.d(m, NewBusinessEffort) = (entered - 0.6) * 0.375 + 0.6;
    const double effort = gs.d(m, NewBusinessEffort);
    gs.o(BusinessDevelopmentStock) =
        (1.025 - 0.1 * std::pow(effort, 2)) *
        (gs.d(m, BusinessDevelopmentBudget) * gs.P(1) * cpi + (1 - gs.P(1)) * gs.o(BusinessDevelopmentStock));
    gs.o(NewBusinessEffortStock) = effort * gs.P(2) + (1 - gs.P(2)) * gs.o(NewBusinessEffortStock);
    gs.d(m, NewBusinessEffort) = entered;

    // Business-development strength B (ggap) and officer strength F (gwork51). A negative effort
    // on new business can drive the effort stock below zero: its root is then taken of 0.
    gs.ggap =
        std::pow(std::fabs(gs.o(BusinessDevelopmentStock) / gs.o(PrevTotalResources) / gs.P(115)), 0.5) *
        cpi * gs.E(GrossDomesticProduct, 2) / gs.E(GrossDomesticProduct, 1);
    double officerBase = gs.o(NewBusinessEffortStock) * gs.P(6);
    if (officerBase < 0) officerBase = 0;
    gs.gwork(51) = std::pow(officerBase, 0.5) * (gs.o(CapitalPolicyStock) + 1);
    const double bizStrength = gs.ggap;
    const double officerStrength = gs.gwork(51);

    // 4. Business-development shares of segments 1..13.
    for (int k = 1; k <= 13; ++k) gs.d(m, EffortNormCommercialDeposits - 1 + k) = kBizDevShare[k];

    // 5. Segment weights and their sums, and the sums of the decisions over the fifteen segments.
    // The sums are accumulated in items 1, 2, 21 and 33, which get their own values at the end.
    Single& weightsOfficer = gs.o(BankNumber);
    Single& weightsBizDev = gs.o(QuarterLabel);
    Single& sumOfficer = gs.o(Salaries);
    Single& sumBizDev = gs.o(BusinessDevelopmentExpense);
    weightsOfficer = 0;
    weightsBizDev = 0;
    for (int k = 1; k <= 13; ++k) {
        gs.gofficereffect(m, k) = gs.ge48 * gs.P(3 * k + 6) + gs.P(3 * k + 5) + gs.ge49 * gs.P(3 * k + 7);
        gs.gbizdeveffect(m, k) = gs.ge48 * gs.P(3 * k + 6) + gs.P(288 + k) + gs.ge49 * gs.P(3 * k + 7);
        weightsOfficer += gs.gofficereffect(m, k);
        weightsBizDev += gs.gbizdeveffect(m, k);
    }
    sumOfficer = 0;
    sumBizDev = 0;
    for (int k = 1; k <= 15; ++k) {
        sumOfficer += gs.d(m, OfficerEffortCommercialDeposits - 1 + k);
        sumBizDev += gs.d(m, EffortNormCommercialDeposits - 1 + k);
    }

    // 6. Rescale each segment's share by its weight and turn it into an effect. The decisions
    // keep the rescaled values for the rest of the quarter.
    for (int k = 1; k <= 13; ++k) {
        Single& biz = gs.d(m, EffortNormCommercialDeposits - 1 + k);
        Single& officer = gs.d(m, OfficerEffortCommercialDeposits - 1 + k);
        biz = biz / (sumBizDev - 0.06) * bizStrength * weightsBizDev / gs.gbizdeveffect(m, k);
        officer = officer / (sumOfficer - 0.06) * officerStrength * weightsOfficer / gs.gofficereffect(m, k);
        if (k == 1) {
            if (biz > 1) biz = std::pow(biz, 0.5);
            if (officer > 1) officer = std::pow(officer, 0.5);
        }
        // Banks that decide alike have the same shares: each segment's roots are remembered.
        const double bizShare = biz, officerShare = std::fabs(officer);
        const double bizRoot =
            gs.geffortroot.Get(k - 1, bizShare, 0.5, [&] { return std::pow(bizShare, 0.5); });
        const double officerRoot =
            gs.geffortroot.Get(12 + k, officerShare, 0.5, [&] { return std::pow(officerShare, 0.5); });
        gs.gbizdeveffect(m, k) = Effect(bizRoot, gs.P(264 + k), -0.09, 0.08);
        gs.gofficereffect(m, k) = Effect(officerRoot, gs.P(250 + k), -0.09, 0.08);
        // Commercial deposits and prime and high loans respond more widely to officer effort.
        if (k == 1) gs.gofficereffect(m, k) = Effect(officerRoot, gs.P(251), -0.12, 0.11);
        if (k == 8) gs.gofficereffect(m, k) = Effect(officerRoot, gs.P(258), -0.12, 0.11);
        if (k == 9) gs.gofficereffect(m, k) = Effect(officerRoot, gs.P(259), -0.11, 0.10);
    }

    // 7, 8. An officer-effort total above 1 scales the financial-services and trust efforts down.
    if (sumOfficer < 1) sumOfficer = 1;
    if (sumBizDev < 1) sumBizDev = 1;
    gs.d(m, OfficerEffortFinancialServices) = gs.d(m, OfficerEffortFinancialServices) / sumOfficer;
    gs.d(m, FinancialServicesEffortRatio) = gs.d(m, OfficerEffortFinancialServices) / sumBizDev;
    gs.d(m, OfficerEffortTrust) = gs.d(m, OfficerEffortTrust) / sumOfficer;
    gs.d(m, TrustEffortRatio) = gs.d(m, OfficerEffortTrust) / sumBizDev;

    // 9. Effort results of the credit-card segment.
    gs.d(m, EffortResultLoans) = gs.gofficereffect(m, 13);
    gs.d(m, EffortResultBusinessDevelopment) = gs.gbizdeveffect(m, 13);

    // 10. The quarter's identity items; items 21 and 33 stop being sums here.
    gs.gintparm(kSwitchReportBank) = ToInt16(gs.o(PrevBankNumber));
    gs.o(BankNumber) = gs.o(PrevBankNumber);
    gs.o(QuarterLabel) = gs.gintparm(kSwitchYear) + gs.gintparm(kSwitchQuarter) / 10.0;
    gs.o(Salaries) = gs.d(m, PrevNetIncomeCopy);  // last quarter's salaries, see StartBankPass
    gs.o(BusinessDevelopmentExpense) = gs.d(m, BusinessDevelopmentBudget);

    // 11. Due-to-banks deposits.
    gs.o(DueToBanks) = (gs.gbizdeveffect(m, 4) + 1 + gs.gofficereffect(m, 4) + gs.ge48 * gs.P(150)) *
                       (gs.ge49 * gs.P(147) + gs.P(146)) * gs.o(PrevDueToBanks);
}

}  // namespace tlx
