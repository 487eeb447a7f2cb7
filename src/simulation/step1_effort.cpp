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
void SetSalaryPressure(ModelState& model, int m) {
    Single& p = model.gwork(9);
    const double policy = model.d(m, SalaryPolicy);
    const double cpi = model.gcpiratio;
    const Single ret = model.gtemp5;
    p = 0;
    if (policy == 0 && ret > 0.05f) p = (0.05 - ret) * cpi;
    if (policy == 1) p = MinS(0, (1 / cpi) * (-0.0125) * model.P(359) * 0.025);
    if (policy == 1 && ret > 0.02f) p = (0.02 - ret) / cpi + 3 * p;
    model.glowreturnflag = (ret >= 0.0f && ret <= 0.02f) ? 10 : 0;
    if (policy == 1 && model.glowreturnflag == 10) p = (0.02 - ret) * (cpi * 0.5) + p;
    if (policy == 2) p = (1 / cpi) * 0.0125 * model.P(359) * 0.025;
    if (policy == 3) p = (1 / cpi) * 0.025 * model.P(359) * 0.025;
}

// Effect of a rescaled effort: (root - 1) x sensitivity, clamped to lo..hi.
Single Effect(double root, double sensitivity, double lo, double hi) {
    return MinS(hi, MaxS(lo, (root - 1) * sensitivity));
}

}  // namespace

void SimulateEffort(ModelState& model, int m) {
    const double cpi = model.gcpiratio;

    // 1. Return ratio: last quarter's net income plus the after-tax change in securities value,
    // over last quarter's equity plus the same change.
    const double g = model.gsecgainaftertax(m);
    model.gtemp5 = (g + model.o(PrevNetIncome)) / (g + model.o(PrevTotalEquity));

    // 2. Salary-policy pressure, smoothed into the capital-policy stock.
    SetSalaryPressure(model, m);
    model.o(CapitalPolicyStock) =
        (1 - model.P(3)) * model.o(CapitalPolicyStock) + model.P(3) * model.gwork(9);

    // 3. Business-development and new-business effort stocks. An effort above 0.6 is damped for
    // the stocks only; the decision keeps the value entered.
    const Single entered = model.d(m, NewBusinessEffort);
    if (entered > 0.6f) model.d(m, NewBusinessEffort) = (entered - 0.6) * 0.375 + 0.6;
    const double effort = model.d(m, NewBusinessEffort);
    model.o(BusinessDevelopmentStock) =
        (1.025 - 0.1 * std::pow(effort, 2)) * (model.d(m, BusinessDevelopmentBudget) * model.P(1) * cpi +
                                               (1 - model.P(1)) * model.o(BusinessDevelopmentStock));
    model.o(NewBusinessEffortStock) =
        effort * model.P(2) + (1 - model.P(2)) * model.o(NewBusinessEffortStock);
    model.d(m, NewBusinessEffort) = entered;

    // Business-development strength B (ggap) and officer strength F (gwork51). A negative effort
    // on new business can drive the effort stock below zero: its root is then taken of 0.
    model.ggap =
        std::pow(std::fabs(model.o(BusinessDevelopmentStock) / model.o(PrevTotalResources) / model.P(115)),
                 0.5) *
        cpi * model.E(GrossDomesticProduct, 2) / model.E(GrossDomesticProduct, 1);
    double officerBase = model.o(NewBusinessEffortStock) * model.P(6);
    if (officerBase < 0) officerBase = 0;
    model.gwork(51) = std::pow(officerBase, 0.5) * (model.o(CapitalPolicyStock) + 1);
    const double bizStrength = model.ggap;
    const double officerStrength = model.gwork(51);

    // 4. Business-development shares of segments 1..13.
    for (int k = 1; k <= 13; ++k) model.d(m, EffortNormCommercialDeposits - 1 + k) = kBizDevShare[k];

    // 5. Segment weights and their sums, and the sums of the decisions over the fifteen segments.
    // The sums are accumulated in items 1, 2, 21 and 33, which get their own values at the end.
    Single& weightsOfficer = model.o(BankNumber);
    Single& weightsBizDev = model.o(QuarterLabel);
    Single& sumOfficer = model.o(Salaries);
    Single& sumBizDev = model.o(BusinessDevelopmentExpense);
    weightsOfficer = 0;
    weightsBizDev = 0;
    for (int k = 1; k <= 13; ++k) {
        model.gofficereffect(m, k) =
            model.ge48 * model.P(3 * k + 6) + model.P(3 * k + 5) + model.ge49 * model.P(3 * k + 7);
        model.gbizdeveffect(m, k) =
            model.ge48 * model.P(3 * k + 6) + model.P(288 + k) + model.ge49 * model.P(3 * k + 7);
        weightsOfficer += model.gofficereffect(m, k);
        weightsBizDev += model.gbizdeveffect(m, k);
    }
    sumOfficer = 0;
    sumBizDev = 0;
    for (int k = 1; k <= 15; ++k) {
        sumOfficer += model.d(m, OfficerEffortCommercialDeposits - 1 + k);
        sumBizDev += model.d(m, EffortNormCommercialDeposits - 1 + k);
    }

    // 6. Rescale each segment's share by its weight and turn it into an effect. The decisions
    // keep the rescaled values for the rest of the quarter.
    for (int k = 1; k <= 13; ++k) {
        Single& biz = model.d(m, EffortNormCommercialDeposits - 1 + k);
        Single& officer = model.d(m, OfficerEffortCommercialDeposits - 1 + k);
        biz = biz / (sumBizDev - 0.06) * bizStrength * weightsBizDev / model.gbizdeveffect(m, k);
        officer =
            officer / (sumOfficer - 0.06) * officerStrength * weightsOfficer / model.gofficereffect(m, k);
        if (k == 1) {
            if (biz > 1) biz = std::pow(biz, 0.5);
            if (officer > 1) officer = std::pow(officer, 0.5);
        }
        // Banks that decide alike have the same shares: each segment's roots are remembered.
        const double bizShare = biz, officerShare = std::fabs(officer);
        const double bizRoot =
            model.geffortroot.Get(k - 1, bizShare, 0.5, [&] { return std::pow(bizShare, 0.5); });
        const double officerRoot =
            model.geffortroot.Get(12 + k, officerShare, 0.5, [&] { return std::pow(officerShare, 0.5); });
        model.gbizdeveffect(m, k) = Effect(bizRoot, model.P(264 + k), -0.09, 0.08);
        model.gofficereffect(m, k) = Effect(officerRoot, model.P(250 + k), -0.09, 0.08);
        // Commercial deposits and prime and high loans respond more widely to officer effort.
        if (k == 1) model.gofficereffect(m, k) = Effect(officerRoot, model.P(251), -0.12, 0.11);
        if (k == 8) model.gofficereffect(m, k) = Effect(officerRoot, model.P(258), -0.12, 0.11);
        if (k == 9) model.gofficereffect(m, k) = Effect(officerRoot, model.P(259), -0.11, 0.10);
    }

    // 7, 8. An officer-effort total above 1 scales the financial-services and trust efforts down.
    if (sumOfficer < 1) sumOfficer = 1;
    if (sumBizDev < 1) sumBizDev = 1;
    model.d(m, OfficerEffortFinancialServices) = model.d(m, OfficerEffortFinancialServices) / sumOfficer;
    model.d(m, FinancialServicesEffortRatio) = model.d(m, OfficerEffortFinancialServices) / sumBizDev;
    model.d(m, OfficerEffortTrust) = model.d(m, OfficerEffortTrust) / sumOfficer;
    model.d(m, TrustEffortRatio) = model.d(m, OfficerEffortTrust) / sumBizDev;

    // 9. Effort results of the credit-card segment.
    model.d(m, EffortResultLoans) = model.gofficereffect(m, 13);
    model.d(m, EffortResultBusinessDevelopment) = model.gbizdeveffect(m, 13);

    // 10. The quarter's identity items; items 21 and 33 stop being sums here.
    model.gintparm(kSwitchReportBank) = ToInt16(model.o(PrevBankNumber));
    model.o(BankNumber) = model.o(PrevBankNumber);
    model.o(QuarterLabel) = model.gintparm(kSwitchYear) + model.gintparm(kSwitchQuarter) / 10.0;
    model.o(Salaries) = model.d(m, PrevNetIncomeCopy);  // last quarter's salaries, see StartBankPass
    model.o(BusinessDevelopmentExpense) = model.d(m, BusinessDevelopmentBudget);

    // 11. Due-to-banks deposits.
    model.o(DueToBanks) =
        (model.gbizdeveffect(m, 4) + 1 + model.gofficereffect(m, 4) + model.ge48 * model.P(150)) *
        (model.ge49 * model.P(147) + model.P(146)) * model.o(PrevDueToBanks);
}

}  // namespace tlx
