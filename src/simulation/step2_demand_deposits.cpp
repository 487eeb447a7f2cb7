// Model step 2: commercial demand deposits, regular checking deposits, public demand deposits and
// public time deposits at the end of the quarter, each grown from last quarter's balance by the
// economy, the bank's pricing against the market's, its effort and its lending of the quarter.
#include <cmath>

#include "decisions/decision_numbers.h"
#include "simulation/step2_blocks.h"
#include "state/indicators.h"
#include "state/items.h"
#include "state/numeric.h"

namespace tlx {

namespace {

constexpr int kCommercialNetCharge = 561;       // persists: last quarter's net charge
constexpr int kRegularNetCharge = 562;          // persists
constexpr int kCommercialCreditPressure = 569;  // persists

// New loans of a class below 3 % of their run-off base take deposits away. A class with no new
// loans and no run-off base (0/0) shows no shortfall.
double LendingShortfall(double newLoans, double base) {
    if (newLoans == 0 && base == 0) return 0;
    return MinS(0, newLoans / base - 0.03);
}

void SetCommercialDemandDeposits(ModelState& model, int m) {
    auto& o = model.o;
    auto& d = model.d;
    auto& E = model.E;
    auto& P = model.P;

    const double n = MaxS(0, d(m, CommercialChargePerItem) * P(128) - d(m, CommercialCreditPer100) * P(129));
    const double a =
        (P(128) * E(MarketCommercialChargePerItem, 1) - P(129) * E(MarketCommercialCreditPer100, 1) - n) *
        P(117);
    const double b = (o(kCommercialNetCharge) - n) * P(118);
    o(kCommercialNetCharge) = n;

    double p = (d(m, CommercialCreditPer100) - E(MarketCommercialCreditPer100, 1)) /
               E(MarketCommercialCreditPer100, 1);
    p = MaxS(-1.2, p);
    if (p < 0) p = 1.03 * p;
    p = MaxS(-0.035, MinS(0.02, p / 35));
    const double q = p - o(kCommercialCreditPressure);
    o(kCommercialCreditPressure) = p;

    const double fee = (E(MarketCreditCardFee, 1) - d(m, CreditCardFee)) * P(134) + 1;
    const double t = (fee * fee - 1) * P(133);
    const double growth = t + a + 0.25 * o(BranchGrowthOrRealEstateBook) + model.gbizdeveffect(m, 1) +
                          model.gofficereffect(m, 1) + b + p + q;

    // Borrowers refused last quarter took their balances elsewhere; this quarter's refusals count half.
    const int lastRefused = kLastQuarter + LoansRefused;
    const double loss =
        MinS(6 * o(PrevCommercialDemandDeposits),
             (o(lastRefused) + o(lastRefused + 1) + o(lastRefused + 2)) -
                 0.5 * P(127) * (o(LoansRefused) + o(LoansRefused + 1) + o(LoansRefused + 2)));
    o(CommercialDemandDeposits) =
        (model.ge49 * P(126) + P(125)) * (1 + growth) * (o(PrevCommercialDemandDeposits) - P(127) * loss) *
        (1 - P(48) * (o(LoanRefusalRate) + o(LoanRefusalRate + 1) + o(LoanRefusalRate + 2)));
    // The change in the deposits borrowers keep against their commitments.
    o(CommercialDemandDeposits) =
        o(CommercialDemandDeposits) + o(CommitmentDeposits) - o(PrevCommitmentDeposits);
}

void SetRegularCheckingDeposits(ModelState& model, int m) {
    auto& o = model.o;
    auto& d = model.d;
    auto& E = model.E;
    auto& P = model.P;
    // The officer-effort decisions on financial services and trust trade places before 2.1.
    const double e =
        model.gcurcycle.f() < 2.1f ? d(m, OfficerEffortTrust) : d(m, OfficerEffortFinancialServices);

    const double r = MaxS(0, P(137) * d(m, RegularChargePerItem) - P(138) * d(m, RegularCreditPer100));
    double a =
        (P(137) * E(MarketRegularChargePerItem, 1) - P(138) * E(MarketRegularCreditPer100, 1) - r) * P(148);
    if (a > 0) a = a / 2;  // an advantage counts half, a disadvantage in full
    const double b = (o(kRegularNetCharge) - r) * P(149);
    const double s = MinS(0.1, MaxS(-0.1, (e - o(TrustEffort)) * P(355) + e - P(356)));
    o(kRegularNetCharge) = r;
    const double c =
        (std::pow(double(MaxS(0, o(CreditCardReceivables) / o(PrevTotalResources) / P(116))), 0.35) - 1) *
        P(141);
    const double growth = model.gofficereffect(m, 2) + model.gbizdeveffect(m, 2) +
                          o(BranchGrowthOrRealEstateBook) + a + c + b + s;

    const double lending = 1 +
                           LendingShortfall(o(ClassItem(NewLoans, kRealEstate)), o(RealEstateRunoffBase)) +
                           LendingShortfall(o(ClassItem(NewLoans, kConsumer)),
                                            o(kLastQuarter + ClassItem(NextQuarterPayments, kConsumer)));

    o(RegularCheckingDeposits) =
        (o(PrevRegularCheckingDeposits) - P(142) * o(kLastQuarter + ClassItem(LoansRefused, kConsumer)) -
         o(TrustDemandDeposits)) *
            (model.ge49 * P(136) + P(135)) * (1 + growth) * lending +
        0.05 * o(CreditCardReceivables);
}

void SetPublicDeposits(ModelState& model, int m) {
    auto& o = model.o;
    auto& E = model.E;
    auto& P = model.P;

    // Never below 2.5 % of last quarter's total resources.
    o(PublicDemandDeposits) =
        MaxS((model.ge49 * P(144) + P(143)) * (1 + model.gofficereffect(m, 3)) * o(PrevPublicDemandDeposits),
             0.025 * o(PrevTotalResources));

    o(PublicTimeDeposits) =
        ((E(GrossDomesticProduct, 2) - E(GrossDomesticProduct, 1)) * P(165) / E(GrossDomesticProduct, 1) +
         model.gofficereffect(m, 5) + 1) *
        (model.ge49 * P(163) + P(162)) * o(PrevPublicTimeDeposits);
    // 30 % of the balance counts as new and is held to the bank's maximum of new public deposits.
    if (0.3 * o(PublicTimeDeposits) > model.d(m, MaxNewPublicTDs)) {
        o(PublicTimeDeposits) = 0.7 * o(PublicTimeDeposits) + model.d(m, MaxNewPublicTDs);
    }
}

}  // namespace

void SimulateDemandAndPublicDeposits(ModelState& model, int m) {
    SetCommercialDemandDeposits(model, m);
    SetRegularCheckingDeposits(model, m);
    SetPublicDeposits(model, m);
}

}  // namespace tlx
