// Model step 2: new real-estate loans with their fees, the sale of part of them to others and the
// servicing of the loans sold; new consumer loans; and the credit-card receivables, interest,
// payments and new card lending.
#include <cmath>

#include "decisions/decision_numbers.h"
#include "simulation/step2_blocks.h"
#include "state/indicators.h"
#include "state/items.h"
#include "state/numeric.h"

namespace tlx {

namespace {

constexpr int kNewRealEstateLoans = ClassItem(NewLoans, kRealEstate);
constexpr int kNewConsumerLoans = ClassItem(NewLoans, kConsumer);

// Share of this quarter's new real-estate loans sold: the decision in percent, at most 80 %.
Single ShareSold(const ModelState& gs, int m) {
    return MinS(0.8, 0.01 * gs.d(m, SellCurrentLoans));
}

}  // namespace

void SellCurrentRealEstateLoans(ModelState& gs, int m) {
    auto& o = gs.o;
    auto& P = gs.P;
    const double s = ShareSold(gs, m);
    const double newLoans = o(kNewRealEstateLoans);

    o(LoanInitiationFees) = P(321) * newLoans;
    o(LoanInitiationCost) = P(322) * newLoans;
    // From here the decision holds every real-estate loan sold this quarter, old and current.
    gs.d(m, SellOldLoans) = gs.d(m, SellOldLoans) + s * newLoans;
    o(RealEstateLoansServiced) = o(RealEstateLoansServiced) + s * newLoans;

    // Loans made above the market rate sell at a premium, below it at a discount.
    const double gain = (gs.d(m, RealEstateLoanRate) - gs.E(MarketMortgageRate, 1)) * 7.223 * newLoans * s;
    o(SecuritiesGains) = o(SecuritiesGains) + gain;
    gs.ggainloss(m, 2) = gs.ggainloss(m, 2) + gain;

    o(RealEstateServicingIncome) = 0.5 * P(323) * o(RealEstateLoansServiced);
    o(RealEstateServicingCost) = 0.25 * P(324) * o(RealEstateLoansServiced);
}

void BookRealEstateAndConsumerLoans(ModelState& gs, int m) {
    auto& o = gs.o;
    auto& d = gs.d;
    const double s = ShareSold(gs, m);

    // The newest slots of the ladders take this quarter's loans at their quarterly rates.
    o(RealEstateRateLadderLast) = std::pow(1 + d(m, RealEstateLoanRate), 0.25) - 1;
    o(RealEstateLoanLadderLast) = o(kNewRealEstateLoans) - s * o(kNewRealEstateLoans);
    o(ClassItem(LoanEndBalance, kRealEstate)) =
        o(ClassItem(LoanEndBalance, kRealEstate)) + o(RealEstateLoanLadderLast);
    o(RealEstatePortfolioMarket) = o(RealEstatePortfolioMarket) + o(RealEstateLoanLadderLast);

    o(ConsumerRateLadderLast) = std::pow(1 + d(m, ConsumerLoanRate), 0.25) - 1;
    o(ConsumerLoanLadderLast) = o(kNewConsumerLoans);
    o(ClassItem(LoanEndBalance, kConsumer)) =
        o(ClassItem(LoanEndBalance, kConsumer)) + o(ConsumerLoanLadderLast);

    o(ClassItem(LoanPayments, kConsumer)) = o(ClassItem(LoanBeginBalance, kConsumer)) -
                                            o(ClassItem(ChargeOffs, kConsumer)) + o(kNewConsumerLoans) -
                                            o(ClassItem(LoanEndBalance, kConsumer));
}

void SimulateCreditCards(ModelState& gs, int m) {
    auto& o = gs.o;
    auto& P = gs.P;
    const double q = gs.gofficereffect(m, 13) + gs.gbizdeveffect(m, 13) + o(BranchGrowthOrRealEstateBook) +
                     gs.ge48 * P(120) + (1 / gs.gcpiratio - 1) * P(121);
    const double target = P(116) * (q + 1.035) * o(PrevTotalResources);

    // Receivables move from last quarter's level toward the target by the weight P(124).
    o(CreditCardReceivables) = (1 - P(124)) * o(PrevCreditCardReceivables) + P(124) * target;
    const double bearing =
        (1 - P(122) + gs.ge49 * P(123)) * (o(CreditCardReceivables) + o(CreditCardBeginBalance));
    o(CreditCardInterest) = gs.E(CreditCardRate, 1) * 0.125 * bearing;
    o(CreditCardPayments) = 1.6 * (o(CreditCardReceivables) + o(CreditCardBeginBalance) - bearing);
    o(CreditCardNewLoans) =
        o(CreditCardReceivables) - o(CreditCardBeginBalance) + o(CreditCardPayments) + o(kCardChargeOffs);
}

}  // namespace tlx
