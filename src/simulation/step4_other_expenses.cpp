// Other operating expenses from their cost components and the effort multiplier, the hedging cost
// of the futures contracts entered, and the securities pledged against public and trust deposits.
#include <cmath>

#include "decisions/decision_numbers.h"
#include "simulation/step4_blocks.h"
#include "state/indicators.h"
#include "state/items.h"
#include "state/numeric.h"

namespace tlx {

void ComputeOtherExpenses(ModelState& model, int m) {
    auto& o = model.o;
    auto d = [&model, m](int k) -> double { return model.d(m, k); };
    auto P = [&model](int k) -> double { return model.P(k); };

    const double loans = ((o(LoanEndBalance + 4) + o(LoanEndBalance + 3)) * 3 + o(CommercialLoans) +
                          o(CreditCardReceivables) * 6) *
                             P(218) * P(348) +
                         P(217);
    const double deposits =
        (model.E(MuniYieldFactor, 2) * P(220) + P(219)) * (o(TimeDeposits) * 0.12) * P(348) +
        o(DDProcessingCost) * 1.8;
    // Staff costs grow with the capital-policy index; a weak index (below 0.95) costs extra staff.
    // The knee is compared in single precision, so an index held as 0.95 is not below it.
    const double staff = (std::fabs(o(CapitalPolicyStock) / 10) + 1) * (o(Salaries) * P(221)) * P(348);
    double extraStaff = 0;
    if (o(CapitalPolicyStock).f() < 0.95f) {
        extraStaff = double(MinS(1.25, MaxS(0.7, 1 / o(CapitalPolicyStock)))) * staff;
    }
    const double trading = o(SecuritiesSaleCount) * P(223);

    // Every branch closed beyond the first costs one branch's share of last quarter's salaries.
    // (Without any branch at the start no branch can be closed; the share then stays out.)
    const double extraClosed = MaxS(0, d(BranchesClose) - 1);
    const double closingStaff = extraClosed > 0 ? (o(PrevSalaries) / o(BranchesAtStart)) * extraClosed : 0.0;
    const double branches = (d(BranchesOpen) + d(BranchesClose)) * P(349) + closingStaff +
                            MaxS(-2, MinS(2, (o(Branches) - 34) * 0.2));
    const double services =
        o(RealEstateServicingCost) + o(TrustExpenses) + o(FinancialServicesExpenses) + o(LoanInitiationCost);
    const double issues = (double(MinS(1, d(NotesFlag))) + MinS(1, d(StockFlag))) * P(225);
    const double effort = std::pow((d(NewBusinessEffort) + P(228)) * P(280) + 1, 2);

    o(OtherExpenses) = (deposits + loans + staff + trading + branches + services + issues) * effort +
                       extraStaff + o(LocDirectExpenses);
    if (d(NewBusinessEffort) > 0.5) {
        o(OtherExpenses) = ((std::pow(2 * d(NewBusinessEffort), 2) - 1) / 2 + 1) * o(OtherExpenses);
    }
    // A looser general credit policy costs more to administer.
    const double loanBook =
        o(CreditCardReceivables) + o(CommercialLoans) + o(LoanEndBalance + 3) + o(LoanEndBalance + 4);
    if (d(GeneralCreditPolicy) == 1) {
        o(OtherExpenses) = o(OtherExpenses) + loanBook * 0.0005 * 0.25;
    } else if (d(GeneralCreditPolicy) == 2) {
        o(OtherExpenses) = o(OtherExpenses) + loanBook * 0.00025 * 0.25;
    }

    // Priced here for the contracts entered; step 5 replaces it for automatic hedging and charges it.
    model.dd(m, HedgingCost) =
        ((model.E(FedFundsLendingRate, 2) - model.E(TBillYield, 2)) * 100 / 800 + 0.000015) * d(FuturesSold);
    o(OtherExpenses) = o(OtherExpenses) + o(CreditCardProcessingCost);
    // The benefits item still holds last quarter's benefits until salaries are worked out.
    o(PrevBenefits) = o(Benefits);
}

void PledgeSecurities(ModelState& model, int m) {
    (void)m;
    auto& o = model.o;
    const double publicDeposits = o(PublicTimeDeposits) + o(PublicDemandDeposits);
    // A quarter of the public deposits, with a 10 % margin, is secured by municipals, and the trust
    // deposits' own requirement; the rest, and any municipal shortfall, by governments.
    const double need = publicDeposits * 0.25 * 1.1 + o(TrustPledging);
    o(PledgedMunicipals) = MinS(need, o(MunicipalSecurities));
    const double shortfall = o(MunicipalSecurities) < need ? need - o(MunicipalSecurities) : 0.0;
    o(PledgedGovernments) = shortfall + publicDeposits * 0.75 * 1.1;
    // Bills are raised until bills and notes at par cover the pledge; the funding loop of step 5
    // finds the money.
    if (o(TreasuryBills) + o(OneYearNotesPar) + o(FiveYearNotesPar) < o(PledgedGovernments)) {
        o(TreasuryBills) = o(PledgedGovernments) - (o(FiveYearNotesPar) + o(OneYearNotesPar));
    }
    o(UnpledgedMunicipals) = o(MunicipalSecurities) - o(PledgedMunicipals);
    o(UnpledgedGovernments) =
        o(FiveYearNotesPar) + o(OneYearNotesPar) + o(TreasuryBills) - o(PledgedGovernments);
}

}  // namespace tlx
