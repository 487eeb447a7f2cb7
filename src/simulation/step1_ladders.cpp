// Model step 1, ladder block: sales of old real estate loans and the quarter's roll of the real
// estate (80 slots) and consumer (8 slots) ladders of level-payment loans. The last slot of each
// ladder is left for step 2, which puts the quarter's new loans there.
#include <cmath>

#include "decisions/decision_numbers.h"
#include "simulation/step1_blocks.h"
#include "state/indicators.h"
#include "state/items.h"
#include "state/numeric.h"

namespace tlx {

namespace {

// Slot s of a ladder: amount at first + s - 1.
constexpr int kRealEstate = RealEstateLoanLadder - 1;  // amount of slot s: o(kRealEstate + s)
constexpr int kRealEstateRate = RealEstateRateLadder - 1;
constexpr int kConsumer = ConsumerLoanLadder - 1;
constexpr int kConsumerRate = ConsumerRateLadder - 1;

// The running sums of the roll are none of the ladders' items (they are kept apart while it runs).
constexpr bool Outside(int item, int first, int count) {
    return item < first || item >= first + count;
}
static_assert(Outside(RealEstateLoanInterest, kRealEstate + 1, 80) &&
              Outside(RealEstateLoanInterest, kRealEstateRate + 1, 80));
static_assert(Outside(RealEstatePortfolioMarket, kRealEstate + 1, 80) &&
              Outside(RealEstatePortfolioMarket, kRealEstateRate + 1, 80));
static_assert(Outside(LoanEndBalance + 3, kRealEstate + 1, 80) &&
              Outside(LoanEndBalance + 3, kRealEstateRate + 1, 80));
static_assert(Outside(LoanPayments + 3, kRealEstate + 1, 80) &&
              Outside(LoanPayments + 3, kRealEstateRate + 1, 80));
static_assert(Outside(ConsumerLoanInterest, kConsumer + 1, 8) &&
              Outside(ConsumerLoanInterest, kConsumerRate + 1, 8));
static_assert(Outside(LoanEndBalanceLast, kConsumer + 1, 8) &&
              Outside(LoanEndBalanceLast, kConsumerRate + 1, 8));
static_assert(Outside(LoanPaymentsLast, kConsumer + 1, 8) && Outside(LoanPaymentsLast, kConsumerRate + 1, 8));

// Level payment that repays an amount with quarterly rate r in s quarters, given its interest i.
// The banks' ladders share most of their rates: the memo computes each power once.
double LevelPayment(ModelState& model, double i, double r, int s) {
    return i / (1 - 1 / model.gladderpower.Pow(1 + r, s));
}

}  // namespace

void SimulateLadders(ModelState& model, int m) {
    // Real estate charge-offs are spread over slots 2..25. A ladder without such loans has
    // nothing to write off.
    double oldest = 0;
    for (int s = 2; s <= 25; ++s) oldest += model.o(kRealEstate + s);
    const double w = oldest == 0 ? 1.0 : 1 - model.o(ChargeOffs + 3) / oldest;

    // Sale of old loans (slots 61..80): too small a sale is not executed, and no more than the
    // saleable book is sold.
    Single& sale = model.d(m, SellOldLoans);
    if (sale < model.P(227)) sale = 0;
    double saleable = 0;
    for (int s = 61; s <= 80; ++s) saleable += model.o(kRealEstate + s);
    sale = MinS(sale, saleable);
    model.o(RealEstateLoansServiced) = model.o(RealEstateLoansServiced) + sale;
    const double gain = (model.o(RealEstateMarketToBook) - 1) * sale;
    model.o(SecuritiesGains) = model.o(SecuritiesGains) + gain;
    model.ggainloss(m, 1) = model.ggainloss(m, 1) + gain;
    const double v = saleable == 0 ? 1.0 : 1 - MinS(1, sale / saleable);

    for (int s = 2; s <= 80; ++s) {
        if (s > 60) model.o(kRealEstate + s) = model.o(kRealEstate + s) * v;
        if (s < 26) model.o(kRealEstate + s) = model.o(kRealEstate + s) * w;
    }

    // Every rate moves with the mortgage market; each slot pays its interest and level payment
    // and rolls one quarter closer to maturity. Slot 1 is repaid in full.
    // The four sums are kept in local Singles, rounded after every slot as the items would be,
    // and stored after the loop: none of them is a ladder item.
    const double rateChange = model.E(MortgageRateChange, 1) / 100;
    Single interestSum = model.o(RealEstateLoanInterest);
    Single marketSum = model.o(RealEstatePortfolioMarket);
    Single endBalance = model.o(LoanEndBalance + 3);
    Single principalPaid = model.o(LoanPayments + 3);
    for (int s = 1; s <= 80; ++s) {
        const double amount = model.o(kRealEstate + s);
        Single& rate = model.o(kRealEstateRate + s);
        rate = rateChange + rate;
        const double interest = rate * amount;
        interestSum = interestSum + interest;
        const double payment = interest > 0 ? LevelPayment(model, interest, rate, s) : 0.0;
        if (s >= 2) {
            marketSum = marketSum + payment * model.gmortgageannuity(s);
            model.o(kRealEstate + s - 1) = amount - (payment - interest);
            model.o(kRealEstateRate + s - 1) = rate;
            endBalance = endBalance + model.o(kRealEstate + s - 1);
        }
        principalPaid = principalPaid + (payment - interest);
    }
    model.o(RealEstateLoanInterest) = interestSum;
    model.o(RealEstatePortfolioMarket) = marketSum;
    model.o(LoanEndBalance + 3) = endBalance;
    model.o(LoanPayments + 3) = principalPaid;

    // Consumer: the charge-offs are spread over the whole ladder. A ladder run down to nothing
    // has nothing to write off.
    const double beginBalance = model.o(LoanBeginBalanceLast);
    const double wc = beginBalance == 0 ? 1.0 : 1 - model.o(ChargeOffs + 4) / beginBalance;
    Single consumerInterest = model.o(ConsumerLoanInterest);
    Single consumerBalance = model.o(LoanEndBalanceLast);
    Single consumerPaid = model.o(LoanPaymentsLast);
    for (int s = 1; s <= 8; ++s) {
        const double rate = model.o(kConsumerRate + s);
        const double balance = wc * model.o(kConsumer + s);
        const double interest = balance * rate;
        consumerInterest = consumerInterest + interest;
        const double payment = rate > 0 ? LevelPayment(model, interest, rate, s) : 0.0;
        if (s >= 2) {
            model.o(kConsumer + s - 1) = balance - (payment - interest);
            model.o(kConsumerRate + s - 1) = model.o(kConsumerRate + s);
            consumerBalance = consumerBalance + model.o(kConsumer + s - 1);
        }
        consumerPaid = consumerPaid + (payment - interest);
    }
    model.o(ConsumerLoanInterest) = consumerInterest;
    model.o(LoanEndBalanceLast) = consumerBalance;
    model.o(LoanPaymentsLast) = consumerPaid;

    model.o(RealEstateRunoffBase) =
        (model.o(LoanEndBalance + 3) + model.o(RealEstateLoansServiced)) * model.P(353);
}

}  // namespace tlx
