// Model step 2: undrawn loan commitments of the commercial grades from the start to the end of
// the quarter, with the lapsed and new commitments, commitment fees and commitment deposits.
#include <cmath>

#include "decisions/decision_numbers.h"
#include "simulation/step2_blocks.h"
#include "state/indicators.h"
#include "state/items.h"
#include "state/numeric.h"

namespace tlx {

namespace {

// Commitments grow with a looser credit policy (decision 120, 1 tight .. 4 loose).
double CommitmentPolicyFactor(double policy) {
    if (policy == 1) return -0.02;
    if (policy == 2) return -0.005;
    if (policy == 3) return 0.009;
    if (policy == 4) return 0.015;
    return 0;
}

}  // namespace

void SimulateCommitments(ModelState& model, int m) {
    auto& o = model.o;
    auto& d = model.d;
    auto& E = model.E;
    auto& P = model.P;

    for (int c = 1; c <= 3; ++c) {
        const int begin = ClassItem(CommitmentsBegin, c);
        const int end = ClassItem(CommitmentsEnd, c);
        const int refused = ClassItem(LoansRefused, c);

        // A bank rate below the market's (both grossed up for compensating balances) draws
        // commitments; the market side is not clamped.
        const double u = 1 - MaxS(0, d(m, CompensatingBalance) - P(280 + c));
        const double v = 1 - E(CompensatingBalanceRatio, 1) + P(280 + c);
        const double w = MaxS(
            0, 1 - (d(m, ClassItem(PrimeLoanRate, c)) / u - E(ClassItem(MarketPrimeLoanRate, c), 1) / v) *
                       P(10 * c + 52));
        const double e = std::pow(w, double(P(10 * c + 51))) - 1;
        const double f = (model.gofficereffect(m, 7 + c) + model.gbizdeveffect(m, 7 + c) +
                          o(BranchGrowthOrRealEstateBook) * P(304 + c) + e) *
                         P(93);

        o(begin) = o(end);
        const double k = CommitmentPolicyFactor(d(m, GeneralCreditPolicy));
        const double z = MinS(0, 0.25 * (d(m, NewBusinessEffort) - 0.45));
        o(end) = MaxS(0, (0.25 * (model.gofficereffect(m, 1) + model.gbizdeveffect(m, 1) + model.ge49 / 25) +
                          1 + model.ge48 / 150 + f) *
                             o(begin) * (1 + k)) *
                 (1 + z);
        // Growth beyond 4.5 % a quarter is damped. A grade that starts with no commitments ends
        // with none here, and its (undefined) growth is left undamped.
        if (o(begin) != 0 && o(end) / o(begin) > 1.045) {
            o(end) = 1.045 * o(begin) + P(49) * (o(end) - 1.045 * o(begin));
        }
        o(end) = MaxS(0, o(end) - o(refused));
        o(ClassItem(CommitmentsLapsed, c)) = MaxS(0, (0.25 - model.ge48 / 100) * o(begin) + o(refused));
        o(ClassItem(CommitmentsNew, c)) =
            MaxS(0, o(end) - o(begin) + o(ClassItem(CommitmentsLapsed, c)) + o(ClassItem(NewLoans, c)));
    }

    o(UnusedCommitments) = o(CommitmentsEnd + 1) + o(CommitmentsEnd) + o(CommitmentsEnd + 2);
    o(LapsedCommitments) = o(CommitmentsLapsed + 1) + o(CommitmentsLapsed) + o(CommitmentsLapsed + 2);
    o(CommitmentsUtilized) = o(NewLoans + 1) + o(NewLoans) + o(NewLoans + 2);
    o(NewCommitments) =
        o(UnusedCommitments) - o(PrevUnusedCommitments) + o(LapsedCommitments) + o(CommitmentsUtilized);
    o(CommitmentFees) = 0.125 * P(337) * o(UnusedCommitments);

    // Last quarter's commitment deposits are kept for the commercial demand deposits.
    o(PrevCommitmentDeposits) = o(CommitmentDeposits);
    o(CommitmentDeposits) = P(328) * o(UnusedCommitments);
}

}  // namespace tlx
