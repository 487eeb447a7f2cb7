// Refusal of new loans, the last resort of the funding loop before unlimited FRB borrowing: the
// same fraction of every class is turned away and the figures that hang on new commercial lending
// (commitments, their deposits and fees, commercial interest and payments) are brought up to date.
#include "simulation/step5_funding.h"
#include "state/indicators.h"
#include "state/items.h"
#include "state/numeric.h"

namespace tlx {

std::optional<double> RefuseNewLoans(ModelState& model, int) {
    auto& o = model.o;
    const int reNew = RealEstateLoanLadderLast, conNew = ConsumerLoanLadderLast;  // this quarter's slots
    const Single N = double(o(NewLoans)) + o(NewLoans + 1) + o(NewLoans + 2) + o(reNew) + o(conNew);
    if (N == 0) return std::nullopt;
    double r = double(MinS(model.ggap, N)) / N;

    for (int k = 1; k <= 5; ++k) {
        o(LoanRefusalRate - 1 + k) += 0.61 * r;
        o(LoansRefused - 1 + k) += r * o(NewLoans - 1 + k);
        o(LoanEndBalance - 1 + k) -= r * o(NewLoans - 1 + k);
        o(NewLoans - 1 + k) = o(NewLoans - 1 + k) * (1 - r);
    }
    o(reNew) = o(reNew) - r * o(reNew);
    o(conNew) = o(conNew) - r * o(conNew);
    if (r >= 1) r = 0.9999;

    o(CommitmentsUtilized) = o(NewLoans) + o(NewLoans + 1) + o(NewLoans + 2);
    // The refused commercial amount follows from the reduced new loans, so new commitments keep
    // their value: what is no longer drawn stays undrawn and lapses twice over.
    double refused[4] = {0, 0, 0, 0};
    for (int k = 1; k <= 3; ++k) {
        refused[k] = o(NewLoans - 1 + k) / (1 - r) * r;
        o(CommitmentsEnd - 1 + k) -= refused[k];
    }
    o(UnusedCommitments) = o(CommitmentsEnd + 1) + o(CommitmentsEnd) + o(CommitmentsEnd + 2);
    for (int k = 1; k <= 3; ++k) o(CommitmentsLapsed - 1 + k) += 2 * refused[k];
    o(LapsedCommitments) = o(CommitmentsLapsed + 1) + o(CommitmentsLapsed) + o(CommitmentsLapsed + 2);

    o(CommercialDemandDeposits) = o(CommercialDemandDeposits) - o(CommitmentDeposits);
    o(CommitmentDeposits) = model.P(328) * o(UnusedCommitments);
    o(CommercialDemandDeposits) = o(CommercialDemandDeposits) + o(CommitmentDeposits);
    o(CommitmentFees) = model.P(337) * o(UnusedCommitments) * 0.125;

    const int interest[4] = {0, PrimeLoanInterest, HighLoanInterest, MediumLoanInterest};
    for (int k = 1; k <= 3; ++k) {
        const double marketRate = model.E(MarketPrimeLoanRate - 1 + k, 1);
        const double nonAccruing = 0.33 * o(NonAccruingLoans - 1 + k);
        o(interest[k]) = (o(CommercialCohort1Amount - 1 + k) - nonAccruing) * 0.25 *
                             (o(CommercialCohort1Spread - 1 + k) + marketRate) +
                         (o(NewLoans - 1 + k) - nonAccruing) * o(QuarterlyLoanRate - 1 + k) +
                         (o(CommercialCohort2Amount - 1 + k) - nonAccruing) * 0.25 *
                             (marketRate + o(CommercialCohort2Spread - 1 + k));
        o(ProjectedPaymentsNew - 1 + k) = o(NewLoans - 1 + k) * 0.65;
        o(NextQuarterPayments - 1 + k) = o(ProjectedPaymentsCohort1 - 1 + k) +
                                         o(CommercialCohort2Amount - 1 + k) + o(ProjectedPaymentsNew - 1 + k);
    }
    o(CommercialLoans) = o(LoanEndBalance + 1) + o(LoanEndBalance) + o(LoanEndBalance + 2);
    return r;
}

}  // namespace tlx
