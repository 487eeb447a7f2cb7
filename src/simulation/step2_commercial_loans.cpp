// Model step 2: commercial loans of the grades prime, high and medium, booked against the bank's
// limits and kept as three cohorts by age, with payments, end balances, non-accruing loans,
// interest and next quarter's payments; and the effort results handed back to model step 4.
#include <cmath>

#include "decisions/decision_numbers.h"
#include "simulation/credit_policy.h"
#include "simulation/step2_blocks.h"
#include "state/indicators.h"
#include "state/items.h"
#include "state/numeric.h"

namespace tlx {

void SimulateCommercialLoans(ModelState& model, int m) {
    auto& o = model.o;
    auto& d = model.d;
    auto& E = model.E;
    auto& P = model.P;
    // Decisions 2 and 3 hold the spread factors of the two older cohorts while a grade runs.
    Single& spread1 = d(m, EffortResultLoans);
    Single& spread2 = d(m, EffortResultBusinessDevelopment);
    static constexpr int kInterestItem[4] = {0, PrimeLoanInterest, HighLoanInterest, MediumLoanInterest};

    // The quarters of origin move back with the cohorts: one, two and three quarters back.
    o(CohortLabel + 2) = o(CohortLabel + 1);
    o(CohortLabel + 1) = o(CohortLabel);
    o(CohortLabel) = o(PrevQuarterLabel);

    for (int c = 1; c <= 3; ++c) {
        const int newLoans = NewLoans - 1 + c;
        const int refused = LoansRefused - 1 + c;
        const int endBalance = LoanEndBalance - 1 + c;
        const int lastEnd = kLastQuarter + endBalance;  // as model step 1 left it, net of charge-offs
        const int lastNew = kLastQuarter + newLoans;
        const int cohort1 = CommercialCohort1Amount - 1 + c;
        const int cohort2 = CommercialCohort2Amount - 1 + c;
        const int spreadOld1 = CommercialCohort1Spread - 1 + c;
        const int spreadOld2 = CommercialCohort2Spread - 1 + c;
        const int nonAccruing = NonAccruingLoans - 1 + c;
        const double limit = d(m, MaxNewLoansPrime - 1 + c);
        const double marketRate = E(MarketPrimeLoanRate - 1 + c, 1);

        // Every loan keeps the spread over the market at which it was made.
        o(spreadOld2) = o(spreadOld1);
        o(spreadOld1) = o(NewLoanSpread - 1 + c);
        o(NewLoanSpread - 1 + c) = d(m, PrimeLoanRate - 1 + c) - marketRate;

        const double sensitivity = P(10 * c + 52);
        spread1 = MinS(0.25, MaxS(-0.25, sensitivity * o(spreadOld1)));
        spread2 = MinS(0.25, MaxS(-0.25, sensitivity * o(spreadOld2)));

        o(refused) = MaxS(0, o(newLoans) - limit) + 0.000001;
        if (o(newLoans) != 0) {
            o(LoanRefusalRate - 1 + c) = 0.5 * o(refused) / o(newLoans) + 0.5 * o(LoanRefusalRate - 1 + c);
        }
        if (o(newLoans) > limit) o(newLoans) = limit;

        // Cohorts: 35 % of a cohort stays at each of its first two repayments (less its spread
        // factor's share), the rest is repaid at the third; half of last quarter's charge-offs
        // comes off each of the two younger cohorts.
        const double g = model.glastchargeoff(m, c);
        o(ActualPaymentsCohort3 - 1 + c) = o(cohort2);
        o(cohort2) = (1 - spread2) * 0.35 * o(cohort1) - 0.5 * g;
        o(ActualPaymentsCohort2 - 1 + c) = o(cohort1) - o(cohort2) - 0.5 * g;
        o(cohort1) = (1 - spread1) * 0.35 * o(lastNew) - 0.5 * g;
        o(ActualPaymentsCohort1 - 1 + c) = o(lastNew) - o(cohort1) - 0.5 * g;

        o(endBalance) = o(LoanBeginBalance - 1 + c) -
                        (o(ActualPaymentsCohort1 - 1 + c) + o(ActualPaymentsCohort2 - 1 + c) +
                         o(ActualPaymentsCohort3 - 1 + c)) -
                        o(ChargeOffs - 1 + c) + o(newLoans);

        // Non-accruing loans follow the grade's loss rate, scaled by effort, growth and policy.
        const double k = GeneralCreditPolicyFactor(d(m, GeneralCreditPolicy));
        const double sq = MaxS(0.4, d(m, NewBusinessEffort)) / P(313);
        const double a = MaxS(0.8, sq * sq);
        double x;
        if (o(lastEnd) != 0) {
            const double h = MinS(1.2, MaxS(1, o(endBalance) / o(lastEnd) - 1.085));
            x = 2 * (1 - P(114)) * a * o(lastEnd) * (1 - model.gofficereffect(m, 7 + c) / 2) *
                    E(LoanLossRatePrime - 1 + c, 2) * ((o(endBalance) / o(lastEnd) - 1) * P(104) + 1) * h *
                    (1 + k) +
                P(114) * o(nonAccruing);
        } else {
            // A grade with nothing on the books last quarter: the balance times the growth term
            // tends to this quarter's balance times P(104), and any growth counts as the most.
            const double h = o(endBalance) > 0 ? 1.2 : 1.0;
            x = 2 * (1 - P(114)) * a * (1 - model.gofficereffect(m, 7 + c) / 2) *
                    E(LoanLossRatePrime - 1 + c, 2) * (o(endBalance) * P(104)) * h * (1 + k) +
                P(114) * o(nonAccruing);
        }
        o(nonAccruing) = MaxS(0, x);
        o(nonAccruing) = o(nonAccruing) + 0.3333 * o(LocNonAccrualIncrease);

        // The older cohorts earn this quarter's market rate plus their spread, the new loans the
        // bank's own rate; a third of the non-accruing loans comes off each.
        o(QuarterlyLoanRate - 1 + c) = d(m, PrimeLoanRate - 1 + c) / 4;
        const double n = 0.3333 * o(nonAccruing);
        o(kInterestItem[c]) = 0.25 * (o(cohort1) - n) * (marketRate + o(spreadOld1)) +
                              (o(newLoans) - n) * o(QuarterlyLoanRate - 1 + c) +
                              0.25 * (o(cohort2) - n) * (marketRate + o(spreadOld2));

        o(LoanPayments - 1 + c) = o(ActualPaymentsCohort2 - 1 + c) + o(ActualPaymentsCohort3 - 1 + c) +
                                  o(ActualPaymentsCohort1 - 1 + c);

        o(ProjectedPaymentsCohort1 - 1 + c) = 0.65 * o(cohort1);
        o(ProjectedPaymentsNew - 1 + c) = 0.65 * o(newLoans);
        o(NextQuarterPayments - 1 + c) =
            o(ProjectedPaymentsCohort1 - 1 + c) + o(cohort2) + o(ProjectedPaymentsNew - 1 + c);
    }
    o(CommercialLoans) = o(LoanEndBalance + 1) + o(LoanEndBalance) + o(LoanEndBalance + 2);
}

void RestoreEffortResults(ModelState& model, int m) {
    model.d(m, EffortResultLoans) = model.gofficereffect(m, 13);
    model.d(m, EffortResultBusinessDevelopment) = model.gbizdeveffect(m, 13);
}

}  // namespace tlx
