// Real-estate, consumer and credit-card loans of model step 2 on a bank set up by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "decisions/decision_numbers.h"
#include "simulation/step2_blocks.h"
#include "state/indicators.h"
#include "state/items.h"

namespace tlx {
namespace {

constexpr int m = 2;
constexpr int kNewRealEstate = ClassItem(NewLoans, kRealEstate);
constexpr int kNewConsumer = ClassItem(NewLoans, kConsumer);

TEST(Step2ConsumerLoans, SaleOfCurrentRealEstateLoans) {
    // New real-estate loans 10, 50 % sold, rate 0.09 against the market's 0.08:
    //   fees 0.01 x 10 = 0.1, cost 0.005 x 10 = 0.05; decision 80: 3 + 5 = 8; serviced 100 + 5
    //   gain (0.09 - 0.08) x 7.223 x 10 x 0.5 = 0.36115
    //   servicing income 0.5 x 0.02 x 105 = 1.05, cost 0.25 x 0.01 x 105 = 0.2625
    auto model = std::make_unique<ModelState>();
    model->P(321) = 0.01f;
    model->P(322) = 0.005f;
    model->P(323) = 0.02f;
    model->P(324) = 0.01f;
    model->o(kNewRealEstate) = 10;
    model->d(m, SellCurrentLoans) = 50;
    model->d(m, SellOldLoans) = 3;
    model->d(m, RealEstateLoanRate) = 0.09f;
    model->E(MarketMortgageRate, 1) = 0.08f;
    model->o(RealEstateLoansServiced) = 100;
    model->o(SecuritiesGains) = 1;
    SellCurrentRealEstateLoans(*model, m);
    EXPECT_FLOAT_EQ(model->o(LoanInitiationFees), 0.1f);
    EXPECT_FLOAT_EQ(model->o(LoanInitiationCost), 0.05f);
    EXPECT_FLOAT_EQ(model->d(m, SellOldLoans), 8);
    EXPECT_FLOAT_EQ(model->o(RealEstateLoansServiced), 105);
    EXPECT_NEAR(model->o(SecuritiesGains), 1.36115, 1e-6);
    EXPECT_NEAR(model->ggainloss(m, 2), 0.36115, 1e-6);
    EXPECT_FLOAT_EQ(model->o(RealEstateServicingIncome), 1.05f);
    EXPECT_FLOAT_EQ(model->o(RealEstateServicingCost), 0.2625f);
}

TEST(Step2ConsumerLoans, ShareSoldIsCappedAtEightyPercent) {
    struct Case {
        float percent;
        float sold, kept;  // of new real-estate loans of 10
    };
    const Case cases[] = {{0, 0, 10}, {50, 5, 5}, {80, 8, 2}, {95, 8, 2}};
    for (const Case& k : cases) {
        auto model = std::make_unique<ModelState>();
        model->o(kNewRealEstate) = 10;
        model->d(m, SellCurrentLoans) = k.percent;
        model->d(m, RealEstateLoanRate) = 0.07f;
        model->E(MarketMortgageRate, 1) = 0.08f;  // below the market: a loss when anything is sold
        model->o(ClassItem(LoanEndBalance, kRealEstate)) = 40;
        SellCurrentRealEstateLoans(*model, m);
        BookRealEstateAndConsumerLoans(*model, m);
        EXPECT_NEAR(model->d(m, SellOldLoans), k.sold, 1e-6) << k.percent;
        EXPECT_NEAR(model->o(RealEstateLoansServiced), k.sold, 1e-6);
        EXPECT_NEAR(model->o(RealEstateLoanLadderLast), k.kept, 1e-6);
        EXPECT_NEAR(model->o(ClassItem(LoanEndBalance, kRealEstate)), 40 + k.kept, 1e-5);
        EXPECT_NEAR(model->ggainloss(m, 2), -0.01 * 7.223 * k.sold, 1e-6);
    }
}

TEST(Step2ConsumerLoans, NewLoansBookedOnTheLadders) {
    // Slot rates: 1.08^0.25 - 1 = 0.019427 and 1.12^0.25 - 1 = 0.028737. Consumer payments:
    // begin 60 - charge-offs 2 + new 7 - end (50 + 7) = 8.
    auto model = std::make_unique<ModelState>();
    model->d(m, RealEstateLoanRate) = 0.08f;
    model->d(m, ConsumerLoanRate) = 0.12f;
    model->o(kNewRealEstate) = 10;
    model->o(kNewConsumer) = 7;
    model->o(RealEstatePortfolioMarket) = 30;
    model->o(ClassItem(LoanEndBalance, kConsumer)) = 50;
    model->o(ClassItem(LoanBeginBalance, kConsumer)) = 60;
    model->o(ClassItem(ChargeOffs, kConsumer)) = 2;
    BookRealEstateAndConsumerLoans(*model, m);
    EXPECT_NEAR(model->o(RealEstateRateLadderLast), 0.019427, 1e-6);
    EXPECT_FLOAT_EQ(model->o(RealEstateLoanLadderLast), 10);
    EXPECT_FLOAT_EQ(model->o(RealEstatePortfolioMarket), 40);
    EXPECT_NEAR(model->o(ConsumerRateLadderLast), 0.028737, 1e-6);
    EXPECT_FLOAT_EQ(model->o(ConsumerLoanLadderLast), 7);
    EXPECT_FLOAT_EQ(model->o(ClassItem(LoanEndBalance, kConsumer)), 57);
    EXPECT_FLOAT_EQ(model->o(ClassItem(LoanPayments, kConsumer)), 8);
}

// Card demand q = 0.01 + 0.02 + 0.03 + 0.5 x 0.02 + (1 / cpi ratio - 1) x 5.
void SetUpCards(ModelState& model) {
    model.gofficereffect(m, 13) = 0.01f;
    model.gbizdeveffect(m, 13) = 0.02f;
    model.o(BranchGrowthOrRealEstateBook) = 0.03f;
    model.ge48 = 0.5f;
    model.ge49 = 0.5f;
    model.P(120) = 0.02f;
    model.P(121) = 5;
    model.P(116) = 0.05f;
    model.P(122) = 0.3f;
    model.P(123) = 0.1f;
    model.P(124) = 0.25f;
    model.E(CreditCardRate, 1) = 0.18f;
    model.o(PrevTotalResources) = 1000;
    model.o(PrevCreditCardReceivables) = 40;
    model.o(CreditCardBeginBalance) = 40;
    model.o(kCardChargeOffs) = 1.5f;
}

TEST(Step2ConsumerLoans, CreditCards) {
    // cpi ratio 1: q = 0.07; target 0.05 x 1.105 x 1000 = 55.25
    //   receivables 0.75 x 40 + 0.25 x 55.25 = 43.8125
    //   bearing (1 - 0.3 + 0.05) x (43.8125 + 40) = 62.859375
    //   interest 0.18 x 0.125 x 62.859375 = 1.414336; payments 1.6 x 20.953125 = 33.525
    //   new card loans 43.8125 - 40 + 33.525 + 1.5 = 38.8375
    auto model = std::make_unique<ModelState>();
    SetUpCards(*model);
    model->gcpiratio = 1;
    SimulateCreditCards(*model, m);
    EXPECT_FLOAT_EQ(model->o(CreditCardReceivables), 43.8125f);
    EXPECT_NEAR(model->o(CreditCardInterest), 1.414336, 1e-6);
    EXPECT_FLOAT_EQ(model->o(CreditCardPayments), 33.525f);
    EXPECT_FLOAT_EQ(model->o(CreditCardNewLoans), 38.8375f);

    // Rising prices (ratio 0.98): q gains (1 / 0.98 - 1) x 5 = 0.102041, so the target is
    // 0.05 x 1.207041 x 1000 = 60.352 and the receivables 30 + 0.25 x 60.352 = 45.088.
    auto rising = std::make_unique<ModelState>();
    SetUpCards(*rising);
    rising->gcpiratio = 0.98f;
    SimulateCreditCards(*rising, m);
    EXPECT_NEAR(rising->o(CreditCardReceivables),
                30 + 0.25 * 0.05 * (1.105 + (1 / double(0.98f) - 1) * 5) * 1000, 2e-5);
}

}  // namespace
}  // namespace tlx
