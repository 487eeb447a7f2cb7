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
Single ShareSold(const ModelState& model, int m) {
    return MinS(0.8, 0.01 * model.d(m, SellCurrentLoans));
}

}  // namespace

void SellCurrentRealEstateLoans(ModelState& model, int m) {
    auto& o = model.o;
    auto& P = model.P;
    const double s = ShareSold(model, m);
    const double newLoans = o(kNewRealEstateLoans);

    o(LoanInitiationFees) = P(321) * newLoans;
    o(LoanInitiationCost) = P(322) * newLoans;
    // From here the decision holds every real-estate loan sold this quarter, old and current.
    model.d(m, SellOldLoans) = model.d(m, SellOldLoans) + s * newLoans;
    o(RealEstateLoansServiced) = o(RealEstateLoansServiced) + s * newLoans;

    // Loans made above the market rate sell at a premium, below it at a discount.
    const double gain =
        (model.d(m, RealEstateLoanRate) - model.E(MarketMortgageRate, 1)) * 7.223 * newLoans * s;
    o(SecuritiesGains) = o(SecuritiesGains) + gain;
    model.ggainloss(m, 2) = model.ggainloss(m, 2) + gain;

    o(RealEstateServicingIncome) = 0.5 * P(323) * o(RealEstateLoansServiced);
    o(RealEstateServicingCost) = 0.25 * P(324) * o(RealEstateLoansServiced);
}

void BookRealEstateAndConsumerLoans(ModelState& model, int m) {
    auto& o = model.o;
    auto& d = model.d;
    const double s = ShareSold(model, m);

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

void SimulateCreditCards(ModelState& model, int m) {
    auto& o = model.o;
    auto& P = model.P;
    const double q = model.gofficereffect(m, 13) + model.gbizdeveffect(m, 13) +
                     o(BranchGrowthOrRealEstateBook) + model.ge48 * P(120) +
                     (1 / model.gcpiratio - 1) * P(121);
    const double target = P(116) * (q + 1.035) * o(PrevTotalResources);

    // Receivables move from last quarter's level toward the target by the weight P(124).
    o(CreditCardReceivables) = (1 - P(124)) * o(PrevCreditCardReceivables) + P(124) * target;
    const double bearing =
        (1 - P(122) + model.ge49 * P(123)) * (o(CreditCardReceivables) + o(CreditCardBeginBalance));
    o(CreditCardInterest) = model.E(CreditCardRate, 1) * 0.125 * bearing;
    o(CreditCardPayments) = 1.6 * (o(CreditCardReceivables) + o(CreditCardBeginBalance) - bearing);
    o(CreditCardNewLoans) =
        o(CreditCardReceivables) - o(CreditCardBeginBalance) + o(CreditCardPayments) + o(kCardChargeOffs);
}

}  // namespace tlx
