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
    auto gs = std::make_unique<ModelState>();
    gs->P(321) = 0.01f;
    gs->P(322) = 0.005f;
    gs->P(323) = 0.02f;
    gs->P(324) = 0.01f;
    gs->o(kNewRealEstate) = 10;
    gs->d(m, SellCurrentLoans) = 50;
    gs->d(m, SellOldLoans) = 3;
    gs->d(m, RealEstateLoanRate) = 0.09f;
    gs->E(MarketMortgageRate, 1) = 0.08f;
    gs->o(RealEstateLoansServiced) = 100;
    gs->o(SecuritiesGains) = 1;
    SellCurrentRealEstateLoans(*gs, m);
    EXPECT_FLOAT_EQ(gs->o(LoanInitiationFees), 0.1f);
    EXPECT_FLOAT_EQ(gs->o(LoanInitiationCost), 0.05f);
    EXPECT_FLOAT_EQ(gs->d(m, SellOldLoans), 8);
    EXPECT_FLOAT_EQ(gs->o(RealEstateLoansServiced), 105);
    EXPECT_NEAR(gs->o(SecuritiesGains), 1.36115, 1e-6);
    EXPECT_NEAR(gs->ggainloss(m, 2), 0.36115, 1e-6);
    EXPECT_FLOAT_EQ(gs->o(RealEstateServicingIncome), 1.05f);
    EXPECT_FLOAT_EQ(gs->o(RealEstateServicingCost), 0.2625f);
}

TEST(Step2ConsumerLoans, ShareSoldIsCappedAtEightyPercent) {
    struct Case {
        float percent;
        float sold, kept;  // of new real-estate loans of 10
    };
    const Case cases[] = {{0, 0, 10}, {50, 5, 5}, {80, 8, 2}, {95, 8, 2}};
    for (const Case& k : cases) {
        auto gs = std::make_unique<ModelState>();
        gs->o(kNewRealEstate) = 10;
        gs->d(m, SellCurrentLoans) = k.percent;
        gs->d(m, RealEstateLoanRate) = 0.07f;
        gs->E(MarketMortgageRate, 1) = 0.08f;  // below the market: a loss when anything is sold
        gs->o(ClassItem(LoanEndBalance, kRealEstate)) = 40;
        SellCurrentRealEstateLoans(*gs, m);
        BookRealEstateAndConsumerLoans(*gs, m);
        EXPECT_NEAR(gs->d(m, SellOldLoans), k.sold, 1e-6) << k.percent;
        EXPECT_NEAR(gs->o(RealEstateLoansServiced), k.sold, 1e-6);
        EXPECT_NEAR(gs->o(RealEstateLoanLadderLast), k.kept, 1e-6);
        EXPECT_NEAR(gs->o(ClassItem(LoanEndBalance, kRealEstate)), 40 + k.kept, 1e-5);
        EXPECT_NEAR(gs->ggainloss(m, 2), -0.01 * 7.223 * k.sold, 1e-6);
    }
}

TEST(Step2ConsumerLoans, NewLoansBookedOnTheLadders) {
    // Slot rates: 1.08^0.25 - 1 = 0.019427 and 1.12^0.25 - 1 = 0.028737. Consumer payments:
    // begin 60 - charge-offs 2 + new 7 - end (50 + 7) = 8.
    auto gs = std::make_unique<ModelState>();
    gs->d(m, RealEstateLoanRate) = 0.08f;
    gs->d(m, ConsumerLoanRate) = 0.12f;
    gs->o(kNewRealEstate) = 10;
    gs->o(kNewConsumer) = 7;
    gs->o(RealEstatePortfolioMarket) = 30;
    gs->o(ClassItem(LoanEndBalance, kConsumer)) = 50;
    gs->o(ClassItem(LoanBeginBalance, kConsumer)) = 60;
    gs->o(ClassItem(ChargeOffs, kConsumer)) = 2;
    BookRealEstateAndConsumerLoans(*gs, m);
    EXPECT_NEAR(gs->o(RealEstateRateLadderLast), 0.019427, 1e-6);
    EXPECT_FLOAT_EQ(gs->o(RealEstateLoanLadderLast), 10);
    EXPECT_FLOAT_EQ(gs->o(RealEstatePortfolioMarket), 40);
    EXPECT_NEAR(gs->o(ConsumerRateLadderLast), 0.028737, 1e-6);
    EXPECT_FLOAT_EQ(gs->o(ConsumerLoanLadderLast), 7);
    EXPECT_FLOAT_EQ(gs->o(ClassItem(LoanEndBalance, kConsumer)), 57);
    EXPECT_FLOAT_EQ(gs->o(ClassItem(LoanPayments, kConsumer)), 8);
}

// Card demand q = 0.01 + 0.02 + 0.03 + 0.5 x 0.02 + (1 / cpi ratio - 1) x 5.
void SetUpCards(ModelState& gs) {
    gs.gofficereffect(m, 13) = 0.01f;
    gs.gbizdeveffect(m, 13) = 0.02f;
    gs.o(BranchGrowthOrRealEstateBook) = 0.03f;
    gs.ge48 = 0.5f;
    gs.ge49 = 0.5f;
    gs.P(120) = 0.02f;
    gs.P(121) = 5;
    gs.P(116) = 0.05f;
    gs.P(122) = 0.3f;
    gs.P(123) = 0.1f;
    gs.P(124) = 0.25f;
    gs.E(CreditCardRate, 1) = 0.18f;
    gs.o(PrevTotalResources) = 1000;
    gs.o(PrevCreditCardReceivables) = 40;
    gs.o(CreditCardBeginBalance) = 40;
    gs.o(kCardChargeOffs) = 1.5f;
}

TEST(Step2ConsumerLoans, CreditCards) {
    // cpi ratio 1: q = 0.07; target 0.05 x 1.105 x 1000 = 55.25
    //   receivables 0.75 x 40 + 0.25 x 55.25 = 43.8125
    //   bearing (1 - 0.3 + 0.05) x (43.8125 + 40) = 62.859375
    //   interest 0.18 x 0.125 x 62.859375 = 1.414336; payments 1.6 x 20.953125 = 33.525
    //   new card loans 43.8125 - 40 + 33.525 + 1.5 = 38.8375
    auto gs = std::make_unique<ModelState>();
    SetUpCards(*gs);
    gs->gcpiratio = 1;
    SimulateCreditCards(*gs, m);
    EXPECT_FLOAT_EQ(gs->o(CreditCardReceivables), 43.8125f);
    EXPECT_NEAR(gs->o(CreditCardInterest), 1.414336, 1e-6);
    EXPECT_FLOAT_EQ(gs->o(CreditCardPayments), 33.525f);
    EXPECT_FLOAT_EQ(gs->o(CreditCardNewLoans), 38.8375f);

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
