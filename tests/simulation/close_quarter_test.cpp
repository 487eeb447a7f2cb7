// Model step 6: the quarter close.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "simulation/model_steps.h"
#include "simulation/prepare_quarter.h"
#include "state/items.h"

namespace tlx {
namespace {

// The market-to-book ratio of the saleable real-estate loans, computed the long way.
double ExpectedMarketToBook(const ModelState& model, int b) {
    // Sums in float after each double add, matching the close's rounding, so the stored ratio can
    // be compared exactly.
    float book = 0, interest = 0;
    for (int s = 61; s <= 80; ++s) {
        book = static_cast<float>(double(book) + double(model.oo(b, 386 + s)));
        const float product = static_cast<float>(double(model.oo(b, 467 + s)) * double(model.oo(b, 386 + s)));
        interest = static_cast<float>(double(interest) + double(product));
    }
    // With no book value the ratio is 1, as bank 1 of the first test checks.
    if (book == 0) return 1.0f;
    // r is the principal-weighted quarterly rate times 4, so every slot at 0.0225 gives r = 0.09.
    const float r = static_cast<float>(double(interest) / book * 4);
    float pay = 0;
    // A zero rate leaves the payment at 0, so the value and the ratio come out 0, as bank 2
    // checks.
    if (r != 0) {
        const double q = double(r) / 4;
        // The level payment that repays the book over 40 quarters at rate q.
        pay = static_cast<float>(double(book) * q / (1 - std::pow(1 + q, -40)));
    }
    const double i = double(model.E(9, 2)) / 4;
    // The present value of those 40 payments at the market's quarterly rate; at i = 0 it is simply
    // their sum, 40 * pay.
    const float value = static_cast<float>(i != 0 ? pay * (1 - std::pow(1 + i, -40)) / i : 40.0 * pay);
    return static_cast<float>(double(value) / book);
}

class CloseQuarterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        model_ = std::make_unique<ModelState>();
        model_->gnumberofbanks = 4;
        // A market annual rate of 0.09, so i = 0.0225 a quarter.
        model_->E(9, 2) = 0.09f;
    }
    void SetSaleable(int b, float principal, float quarterlyRate) {
        for (int s = 61; s <= 80; ++s) {
            // Principal rises by 0.25 per slot, and rates move 0.0001 per slot away from slot 70,
            // so the weighted rate is near quarterlyRate but not equal to it.
            model_->oo(b, 386 + s) = principal + 0.25f * s;
            model_->oo(b, 467 + s) = quarterlyRate + 0.0001f * (s - 70);
        }
    }
    std::unique_ptr<ModelState> model_;
};

TEST_F(CloseQuarterTest, MarketToBookOfTheSaleableLoans) {
    SetSaleable(1, 0, 0);  // nothing saleable: ratio 1
    SetSaleable(2, 3, 0);  // principal without interest: worth nothing
    for (int s = 61; s <= 80; ++s) model_->oo(2, 467 + s) = 0;
    SetSaleable(3, 5, 0.09f / 4);  // about the market rate: about 1
    SetSaleable(4, 5, 0.07f / 4);  // below the market rate: below 1
    // Bank 1's principal is zeroed after the fill, so its book is 0.
    for (int s = 61; s <= 80; ++s) model_->oo(1, 386 + s) = 0;
    CloseQuarter(*model_);
    EXPECT_EQ(model_->oo(1, RealEstateMarketToBook).f(), 1.0f);
    EXPECT_EQ(model_->oo(2, RealEstateMarketToBook).f(), 0.0f);
    EXPECT_NEAR(model_->oo(3, RealEstateMarketToBook), 1.0, 2e-3);
    EXPECT_LT(model_->oo(4, RealEstateMarketToBook), 0.95);
    for (int b = 1; b <= 4; ++b) {
        EXPECT_EQ(model_->oo(b, RealEstateMarketToBook).f(),
                  static_cast<float>(ExpectedMarketToBook(*model_, b)))
            << b;
    }
}

TEST_F(CloseQuarterTest, RatesEqualToTheMarketGiveOne) {
    for (int s = 61; s <= 80; ++s) {
        model_->oo(1, 386 + s) = 2;
        // When the loan rate equals the market rate, the payments' present value equals the book,
        // so the ratio is 1 up to float rounding.
        model_->oo(1, 467 + s) = 0.025f;  // exactly the market's quarterly rate below
    }
    model_->E(9, 2) = 0.1f;
    model_->gnumberofbanks = 1;
    CloseQuarter(*model_);
    EXPECT_NEAR(model_->oo(1, RealEstateMarketToBook), 1.0, 1e-6);
}

TEST_F(CloseQuarterTest, ZeroMarketRateValuesTheSumOfPayments) {
    SetSaleable(1, 4, 0.02f);
    model_->E(9, 2) = 0;
    model_->gnumberofbanks = 1;
    CloseQuarter(*model_);
    EXPECT_EQ(model_->oo(1, RealEstateMarketToBook).f(),
              static_cast<float>(ExpectedMarketToBook(*model_, 1)));
    // Without discounting, 40 payments that carry interest add up to more than the principal, so
    // the ratio is above 1.
    EXPECT_GT(model_->oo(1, RealEstateMarketToBook), 1.0);
}

TEST_F(CloseQuarterTest, StampsCopiesAndKeepsTheBudgetForBanksInPlayOnly) {
    for (int b = 0; b <= 8; ++b) {
        // Each bank and item gets a distinct value, so any copy or overwrite shows.
        for (int k = 1; k <= 1000; ++k) model_->oo(b, k) = b * 1000 + k;
        model_->d(b, 17) = 2.5f + b;
    }
    model_->gnumberofbanks = 3;
    CloseQuarter(*model_);
    EXPECT_EQ(model_->gintparm(SwitchBanks), 3);
    for (int b = 1; b <= 3; ++b) {
        EXPECT_EQ(model_->oo(b, BankNumber).f(), b);
        for (int k = 1; k <= 1000; ++k)
            ASSERT_EQ(model_->oolast(b, k).f(), model_->oo(b, k).f()) << b << "," << k;
        // Item 0 lies outside the copied range 1..1000 and stays 0.
        EXPECT_EQ(model_->oolast(b, 0).f(), 0.0f);
        EXPECT_EQ(model_->glastbizdev(b).f(), 2.5f + b);
    }
    // Banks outside 1..gnumberofbanks keep their filled values and get no copy or budget.
    for (int b : {0, 4, 8}) {
        EXPECT_EQ(model_->oo(b, BankNumber).f(), b * 1000 + 1);
        EXPECT_EQ(model_->oo(b, RealEstateMarketToBook).f(), b * 1000 + 858);
        EXPECT_EQ(model_->oolast(b, 5).f(), 0.0f);
        EXPECT_EQ(model_->glastbizdev(b).f(), 0.0f);
    }
}

TEST_F(CloseQuarterTest, BankCountOutsideTheTablesIsHeldWithinThem) {
    // The bank count is held within 0..8, both for SwitchBanks and for the banks stamped.
    model_->gnumberofbanks = 12;
    CloseQuarter(*model_);
    EXPECT_EQ(model_->gintparm(SwitchBanks), 8);
    EXPECT_EQ(model_->oo(8, BankNumber).f(), 8.0f);
    model_->gnumberofbanks = -2;
    CloseQuarter(*model_);
    EXPECT_EQ(model_->gintparm(SwitchBanks), 0);
}

}  // namespace
}  // namespace tlx
