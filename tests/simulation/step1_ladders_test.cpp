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

Single& RealEstate(ModelState& gs, int s) {
    return gs.o(RealEstateLoanLadder - 1 + s);
}
Single& RealEstateRate(ModelState& gs, int s) {
    return gs.o(RealEstateRateLadder - 1 + s);
}
Single& Consumer(ModelState& gs, int s) {
    return gs.o(ConsumerLoanLadder - 1 + s);
}
Single& ConsumerRate(ModelState& gs, int s) {
    return gs.o(ConsumerRateLadder - 1 + s);
}

// Ladders whose slots carry no rate, so that they roll down unchanged unless a case says
// otherwise: real estate slots 2 (10), 25 (30), 40 (10), 61 (10) and 70 (20); a consumer
// beginning balance of 100 with no charge-offs.
std::unique_ptr<ModelState> MakeLadders() {
    auto gs = std::make_unique<ModelState>();
    RealEstate(*gs, 2) = 10;
    RealEstate(*gs, 25) = 30;
    RealEstate(*gs, 40) = 10;
    RealEstate(*gs, 61) = 10;
    RealEstate(*gs, 70) = 20;
    gs->o(LoanBeginBalanceLast) = 100;
    gs->P(227) = 1;
    gs->P(353) = 0.5f;
    gs->o(RealEstateMarketToBook) = 1.05f;
    return gs;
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
        auto gs = MakeLadders();
        gs->o(RealEstateLoansServiced) = 100;
        gs->d(m, SellOldLoans) = c.decided;
        SimulateLadders(*gs, m);
        EXPECT_NEAR(gs->d(m, SellOldLoans), c.sold, 1e-5) << c.name;
        EXPECT_NEAR(RealEstate(*gs, 60), c.slot60, 1e-5) << c.name;
        EXPECT_NEAR(RealEstate(*gs, 69), c.slot69, 1e-5) << c.name;
        // The sold loans are serviced for the buyers; the gain is 5 % of the sale.
        EXPECT_NEAR(gs->o(RealEstateLoansServiced), 100 + c.sold, 1e-4) << c.name;
        EXPECT_NEAR(gs->o(SecuritiesGains), 0.05 * c.sold, 1e-5) << c.name;
        EXPECT_NEAR(gs->ggainloss(m, 1), 0.05 * c.sold, 1e-5) << c.name;
    }
}

TEST(Step1LaddersTest, NoSaleFromAnEmptySaleableBook) {
    auto gs = MakeLadders();
    RealEstate(*gs, 61) = 0;
    RealEstate(*gs, 70) = 0;
    gs->d(m, SellOldLoans) = 5;
    SimulateLadders(*gs, m);
    EXPECT_EQ(gs->d(m, SellOldLoans), 0);
    EXPECT_EQ(gs->o(SecuritiesGains), 0);
    EXPECT_EQ(gs->o(RealEstateLoansServiced), 0);
}

TEST(Step1LaddersTest, ChargeOffsComeOffSlotsTwoToTwentyFiveOnly) {
    auto gs = MakeLadders();
    gs->o(ChargeOffs + 3) = 4;  // 4 of the 40 in slots 2..25: w = 0.9
    gs->d(m, SellOldLoans) = 15;
    SimulateLadders(*gs, m);
    EXPECT_NEAR(RealEstate(*gs, 1), 9, 1e-6);    // slot 2, written down, rolled
    EXPECT_NEAR(RealEstate(*gs, 24), 27, 1e-5);  // slot 25
    EXPECT_EQ(RealEstate(*gs, 39), 10);          // slot 40: neither charge-off nor sale
    // End balance: 9 + 27 + 10 + 5 + 10 (slots 61 and 70 half sold).
    EXPECT_NEAR(gs->o(LoanEndBalance + 3), 61, 1e-4);
    // Run-off base: (61 + serviced 15) x P(353) 0.5.
    EXPECT_NEAR(gs->o(RealEstateRunoffBase), 38, 1e-4);
}

TEST(Step1LaddersTest, RealEstateSlotsPayInterestAndLevelPayments) {
    auto gs = std::make_unique<ModelState>();
    gs->E(MortgageRateChange, 1) = 0.4f;  // percent: every rate moves by 0.004
    gs->gmortgageannuity(2) = 1.9f;
    RealEstate(*gs, 1) = 10;
    RealEstateRate(*gs, 1) = 0.016f;  // 0.02 after the move
    RealEstate(*gs, 2) = 10;
    RealEstateRate(*gs, 2) = 0.016f;
    RealEstate(*gs, 5) = 10;
    RealEstateRate(*gs, 5) = -0.007f;  // -0.003: negative interest, no level payment
    RealEstate(*gs, 80) = 7;
    RealEstateRate(*gs, 80) = 0.01f;
    gs->o(LoanBeginBalanceLast) = 1;
    SimulateLadders(*gs, m);

    // Slot 1 pays 10 x 1.02: interest 0.2 and all of its principal.
    // Slot 2: interest 0.2, payment 0.2 / (1 - 1.02^-2) = 5.1504950, principal 4.9504950,
    // leaving 5.0495050 in slot 1 with the rate 0.02.
    // Slot 5: interest -0.03, no payment: principal -(-0.03) = 0.03, leaving 9.97 in slot 4.
    EXPECT_NEAR(RealEstate(*gs, 1), 5.0495050, 1e-6);
    EXPECT_NEAR(RealEstateRate(*gs, 1), 0.02, 1e-8);
    EXPECT_NEAR(RealEstate(*gs, 4), 9.97, 1e-6);
    EXPECT_NEAR(RealEstateRate(*gs, 4), -0.003, 1e-8);
    // Slot 80: interest 0.014, payment over 80 quarters; it rolls into slot 79 and keeps its own
    // amount and moved rate for step 2.
    const double i80 = 0.014 * 7;
    const double y80 = i80 / (1 - 1 / std::pow(1.014, 80));
    EXPECT_NEAR(RealEstate(*gs, 79), 7 - (y80 - i80), 1e-5);
    EXPECT_EQ(RealEstate(*gs, 80), 7);
    EXPECT_NEAR(RealEstateRate(*gs, 80), 0.014, 1e-8);

    EXPECT_NEAR(gs->o(RealEstateLoanInterest), 0.2 + 0.2 - 0.03 + i80, 1e-6);
    EXPECT_NEAR(gs->o(LoanPayments + 3), 10 + 4.9504950 + 0.03 + (y80 - i80), 1e-5);
    // Market value: the slot-2 payment x gmortgageannuity(2) (slot 80's annuity factor is 0).
    EXPECT_NEAR(gs->o(RealEstatePortfolioMarket), 5.1504950 * 1.9, 1e-5);
}

TEST(Step1LaddersTest, ConsumerLadderRollsAfterItsChargeOffs) {
    auto gs = MakeLadders();
    gs->o(ChargeOffs + 4) = 10;  // of a beginning balance of 100: w' = 0.9
    Consumer(*gs, 1) = 10;
    ConsumerRate(*gs, 1) = 0.03f;
    Consumer(*gs, 2) = 20;  // rate 0: no interest, no principal
    Consumer(*gs, 8) = 30;
    ConsumerRate(*gs, 8) = 0.03f;
    gs->o(179) = 5;
    SimulateLadders(*gs, m);
    // Slot 1: balance 9, interest 0.27, repaid in full. Slot 2: 18, rolls to slot 1 unchanged.
    // Slot 8: balance 27, interest 0.81, payment 0.81 / (1 - 1.03^-8) = 3.8463707.
    const double y8 = 0.81 / (1 - 1 / std::pow(1.03, 8));
    EXPECT_NEAR(Consumer(*gs, 1), 18, 1e-5);
    EXPECT_EQ(ConsumerRate(*gs, 1), 0);
    EXPECT_NEAR(Consumer(*gs, 7), 27 - (y8 - 0.81), 1e-5);
    EXPECT_NEAR(ConsumerRate(*gs, 7), 0.03, 1e-8);
    EXPECT_EQ(Consumer(*gs, 8), 30);  // left for step 2's new loans
    EXPECT_EQ(gs->o(179), 5);         // not part of the ladder
    EXPECT_NEAR(gs->o(ConsumerLoanInterest), 0.27 + 0.81, 1e-6);
    EXPECT_NEAR(gs->o(LoanPaymentsLast), 9 + (y8 - 0.81), 1e-5);
    EXPECT_NEAR(gs->o(LoanEndBalanceLast), 18 + 27 - (y8 - 0.81), 1e-5);
}

TEST(Step1LaddersTest, EmptyLaddersStayFinite) {
    // A consumer book run down to nothing (no beginning balance, no charge-offs) and no real
    // estate loans in slots 2..25: nothing to write off, no division by zero.
    auto gs = std::make_unique<ModelState>();
    Consumer(*gs, 3) = 0;
    RealEstate(*gs, 30) = 10;
    SimulateLadders(*gs, m);
    EXPECT_EQ(gs->o(LoanEndBalanceLast), 0);
    EXPECT_EQ(gs->o(LoanPaymentsLast), 0);
    EXPECT_EQ(RealEstate(*gs, 29), 10);
    for (int s = 1; s <= 80; ++s) EXPECT_TRUE(std::isfinite(RealEstate(*gs, s))) << s;
    for (int s = 1; s <= 8; ++s) EXPECT_TRUE(std::isfinite(Consumer(*gs, s))) << s;
}

}  // namespace
}  // namespace tlx
