// Sales of old real estate loans and the roll of the real estate and consumer ladders.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "decisions/decision_numbers.h"
#include "simulation/step1_blocks.h"
#include "state/indicators.h"
#include "state/items.h"

namespace tlx {
namespace {

constexpr int m = 1;

Single& RealEstate(ModelState& model, int s) {
    return model.o(RealEstateLoanLadder - 1 + s);
}
Single& RealEstateRate(ModelState& model, int s) {
    return model.o(RealEstateRateLadder - 1 + s);
}
Single& Consumer(ModelState& model, int s) {
    return model.o(ConsumerLoanLadder - 1 + s);
}
Single& ConsumerRate(ModelState& model, int s) {
    return model.o(ConsumerRateLadder - 1 + s);
}

// Ladders whose slots carry no rate, so that they roll down unchanged unless a case says
// otherwise: real estate slots 2 (10), 25 (30), 40 (10), 61 (10) and 70 (20); a consumer
// beginning balance of 100 with no charge-offs.
std::unique_ptr<ModelState> MakeLadders() {
    auto model = std::make_unique<ModelState>();
    RealEstate(*model, 2) = 10;
    RealEstate(*model, 25) = 30;
    RealEstate(*model, 40) = 10;
    RealEstate(*model, 61) = 10;
    RealEstate(*model, 70) = 20;
    model->o(LoanBeginBalanceLast) = 100;
    model->P(227) = 1;
    model->P(353) = 0.5f;
    model->o(RealEstateMarketToBook) = 1.05f;
    return model;
}

TEST(Step1LaddersTest, OldLoanSalesAreCappedByTheSaleableBook) {
    struct {
        const char* name;
        float decided;
        double sold, slot60, slot69;  // slots 61 and 70 after the roll
    } cases[] = {
        {"below the smallest sale", 0.5f, 0, 10, 20},
        {"half the book", 15, 15, 5, 10},
        {"above the book", 50, 30, 0, 0},
    };
    for (const auto& c : cases) {
        auto model = MakeLadders();
        model->o(RealEstateLoansServiced) = 100;
        model->d(m, SellOldLoans) = c.decided;
        SimulateLadders(*model, m);
        EXPECT_NEAR(model->d(m, SellOldLoans), c.sold, 1e-5) << c.name;
        EXPECT_NEAR(RealEstate(*model, 60), c.slot60, 1e-5) << c.name;
        EXPECT_NEAR(RealEstate(*model, 69), c.slot69, 1e-5) << c.name;
        // The sold loans are serviced for the buyers; the gain is 5 % of the sale.
        EXPECT_NEAR(model->o(RealEstateLoansServiced), 100 + c.sold, 1e-4) << c.name;
        EXPECT_NEAR(model->o(SecuritiesGains), 0.05 * c.sold, 1e-5) << c.name;
        EXPECT_NEAR(model->ggainloss(m, 1), 0.05 * c.sold, 1e-5) << c.name;
    }
}

TEST(Step1LaddersTest, NoSaleFromAnEmptySaleableBook) {
    auto model = MakeLadders();
    RealEstate(*model, 61) = 0;
    RealEstate(*model, 70) = 0;
    model->d(m, SellOldLoans) = 5;
    SimulateLadders(*model, m);
    EXPECT_EQ(model->d(m, SellOldLoans), 0);
    EXPECT_EQ(model->o(SecuritiesGains), 0);
    EXPECT_EQ(model->o(RealEstateLoansServiced), 0);
}

TEST(Step1LaddersTest, ChargeOffsComeOffSlotsTwoToTwentyFiveOnly) {
    auto model = MakeLadders();
    model->o(ChargeOffs + 3) = 4;  // 4 of the 40 in slots 2..25: w = 0.9
    model->d(m, SellOldLoans) = 15;
    SimulateLadders(*model, m);
    EXPECT_NEAR(RealEstate(*model, 1), 9, 1e-6);    // slot 2, written down, rolled
    EXPECT_NEAR(RealEstate(*model, 24), 27, 1e-5);  // slot 25
    EXPECT_EQ(RealEstate(*model, 39), 10);          // slot 40: neither charge-off nor sale
    // End balance: 9 + 27 + 10 + 5 + 10 (slots 61 and 70 half sold).
    EXPECT_NEAR(model->o(LoanEndBalance + 3), 61, 1e-4);
    // Run-off base: (61 + serviced 15) x P(353) 0.5.
    EXPECT_NEAR(model->o(RealEstateRunoffBase), 38, 1e-4);
}

TEST(Step1LaddersTest, RealEstateSlotsPayInterestAndLevelPayments) {
    auto model = std::make_unique<ModelState>();
    model->E(MortgageRateChange, 1) = 0.4f;  // percent: every rate moves by 0.004
    model->gmortgageannuity(2) = 1.9f;
    RealEstate(*model, 1) = 10;
    RealEstateRate(*model, 1) = 0.016f;  // 0.02 after the move
    RealEstate(*model, 2) = 10;
    RealEstateRate(*model, 2) = 0.016f;
    RealEstate(*model, 5) = 10;
    RealEstateRate(*model, 5) = -0.007f;  // -0.003: negative interest, no level payment
    RealEstate(*model, 80) = 7;
    RealEstateRate(*model, 80) = 0.01f;
    model->o(LoanBeginBalanceLast) = 1;
    SimulateLadders(*model, m);

    // Slot 1 pays 10 x 1.02: interest 0.2 and all of its principal.
    // Slot 2: interest 0.2, payment 0.2 / (1 - 1.02^-2) = 5.1504950, principal 4.9504950,
    // leaving 5.0495050 in slot 1 with the rate 0.02.
    // Slot 5: interest -0.03, no payment: principal -(-0.03) = 0.03, leaving 9.97 in slot 4.
    EXPECT_NEAR(RealEstate(*model, 1), 5.0495050, 1e-6);
    EXPECT_NEAR(RealEstateRate(*model, 1), 0.02, 1e-8);
    EXPECT_NEAR(RealEstate(*model, 4), 9.97, 1e-6);
    EXPECT_NEAR(RealEstateRate(*model, 4), -0.003, 1e-8);
    // Slot 80: interest 0.014, payment over 80 quarters; it rolls into slot 79 and keeps its own
    // amount and moved rate for step 2.
    const double i80 = 0.014 * 7;
    const double y80 = i80 / (1 - 1 / std::pow(1.014, 80));
    EXPECT_NEAR(RealEstate(*model, 79), 7 - (y80 - i80), 1e-5);
    EXPECT_EQ(RealEstate(*model, 80), 7);
    EXPECT_NEAR(RealEstateRate(*model, 80), 0.014, 1e-8);

    EXPECT_NEAR(model->o(RealEstateLoanInterest), 0.2 + 0.2 - 0.03 + i80, 1e-6);
    EXPECT_NEAR(model->o(LoanPayments + 3), 10 + 4.9504950 + 0.03 + (y80 - i80), 1e-5);
    // Market value: the slot-2 payment x gmortgageannuity(2) (slot 80's annuity factor is 0).
    EXPECT_NEAR(model->o(RealEstatePortfolioMarket), 5.1504950 * 1.9, 1e-5);
}

TEST(Step1LaddersTest, ConsumerLadderRollsAfterItsChargeOffs) {
    auto model = MakeLadders();
    model->o(ChargeOffs + 4) = 10;  // of a beginning balance of 100: w' = 0.9
    Consumer(*model, 1) = 10;
    ConsumerRate(*model, 1) = 0.03f;
    Consumer(*model, 2) = 20;  // rate 0: no interest, no principal
    Consumer(*model, 8) = 30;
    ConsumerRate(*model, 8) = 0.03f;
    model->o(179) = 5;
    SimulateLadders(*model, m);
    // Slot 1: balance 9, interest 0.27, repaid in full. Slot 2: 18, rolls to slot 1 unchanged.
    // Slot 8: balance 27, interest 0.81, payment 0.81 / (1 - 1.03^-8) = 3.8463707.
    const double y8 = 0.81 / (1 - 1 / std::pow(1.03, 8));
    EXPECT_NEAR(Consumer(*model, 1), 18, 1e-5);
    EXPECT_EQ(ConsumerRate(*model, 1), 0);
    EXPECT_NEAR(Consumer(*model, 7), 27 - (y8 - 0.81), 1e-5);
    EXPECT_NEAR(ConsumerRate(*model, 7), 0.03, 1e-8);
    EXPECT_EQ(Consumer(*model, 8), 30);  // left for step 2's new loans
    EXPECT_EQ(model->o(179), 5);         // not part of the ladder
    EXPECT_NEAR(model->o(ConsumerLoanInterest), 0.27 + 0.81, 1e-6);
    EXPECT_NEAR(model->o(LoanPaymentsLast), 9 + (y8 - 0.81), 1e-5);
    EXPECT_NEAR(model->o(LoanEndBalanceLast), 18 + 27 - (y8 - 0.81), 1e-5);
}

TEST(Step1LaddersTest, EmptyLaddersStayFinite) {
    // A consumer book run down to nothing (no beginning balance, no charge-offs) and no real
    // estate loans in slots 2..25: nothing to write off, no division by zero.
    auto model = std::make_unique<ModelState>();
    Consumer(*model, 3) = 0;
    RealEstate(*model, 30) = 10;
    SimulateLadders(*model, m);
    EXPECT_EQ(model->o(LoanEndBalanceLast), 0);
    EXPECT_EQ(model->o(LoanPaymentsLast), 0);
    EXPECT_EQ(RealEstate(*model, 29), 10);
    for (int s = 1; s <= 80; ++s) EXPECT_TRUE(std::isfinite(RealEstate(*model, s))) << s;
    for (int s = 1; s <= 8; ++s) EXPECT_TRUE(std::isfinite(Consumer(*model, s))) << s;
}

}  // namespace
}  // namespace tlx
