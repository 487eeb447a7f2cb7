// Model step 6 (the quarter close) and the ladder value carried into the next quarter.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "simulation/model_steps.h"
#include "simulation/prepare_quarter.h"
#include "simulation/quarter_close.h"
#include "state/items.h"

namespace tlx {
namespace {

// The market-to-book ratio of the saleable real-estate loans, computed the long way.
double ExpectedMarketToBook(const ModelState& gs, int b) {
    float book = 0, interest = 0;
    for (int s = 61; s <= 80; ++s) {
        book = static_cast<float>(double(book) + double(gs.oo(b, 386 + s)));
        const float product = static_cast<float>(double(gs.oo(b, 467 + s)) * double(gs.oo(b, 386 + s)));
        interest = static_cast<float>(double(interest) + double(product));
    }
    if (book == 0) return 1.0f;
    const float r = static_cast<float>(double(interest) / book * 4);
    float pay = 0;
    if (r != 0) {
        const double q = double(r) / 4;
        pay = static_cast<float>(double(book) * q / (1 - std::pow(1 + q, -40)));
    }
    const double i = double(gs.E(9, 2)) / 4;
    const float value = static_cast<float>(i != 0 ? pay * (1 - std::pow(1 + i, -40)) / i : 40.0 * pay);
    return static_cast<float>(double(value) / book);
}

class CloseQuarterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        gs_ = std::make_unique<ModelState>();
        gs_->gnumberofbanks = 4;
        gs_->E(9, 2) = 0.09f;
    }
    void SetSaleable(int b, float principal, float quarterlyRate) {
        for (int s = 61; s <= 80; ++s) {
            gs_->oo(b, 386 + s) = principal + 0.25f * s;
            gs_->oo(b, 467 + s) = quarterlyRate + 0.0001f * (s - 70);
        }
    }
    std::unique_ptr<ModelState> gs_;
};

TEST_F(CloseQuarterTest, MarketToBookOfTheSaleableLoans) {
    SetSaleable(1, 0, 0);  // nothing saleable: ratio 1
    SetSaleable(2, 3, 0);  // principal without interest: worth nothing
    for (int s = 61; s <= 80; ++s) gs_->oo(2, 467 + s) = 0;
    SetSaleable(3, 5, 0.09f / 4);  // about the market rate: about 1
    SetSaleable(4, 5, 0.07f / 4);  // below the market rate: below 1
    for (int s = 61; s <= 80; ++s) gs_->oo(1, 386 + s) = 0;
    CloseQuarter(*gs_);
    EXPECT_EQ(gs_->oo(1, RealEstateMarketToBook).f(), 1.0f);
    EXPECT_EQ(gs_->oo(2, RealEstateMarketToBook).f(), 0.0f);
    EXPECT_NEAR(gs_->oo(3, RealEstateMarketToBook), 1.0, 2e-3);
    EXPECT_LT(gs_->oo(4, RealEstateMarketToBook), 0.95);
    for (int b = 1; b <= 4; ++b) {
        EXPECT_EQ(gs_->oo(b, RealEstateMarketToBook).f(), static_cast<float>(ExpectedMarketToBook(*gs_, b)))
            << b;
    }
}

TEST_F(CloseQuarterTest, RatesEqualToTheMarketGiveOne) {
    for (int s = 61; s <= 80; ++s) {
        gs_->oo(1, 386 + s) = 2;
        gs_->oo(1, 467 + s) = 0.025f;  // exactly the market's quarterly rate below
    }
    gs_->E(9, 2) = 0.1f;
    gs_->gnumberofbanks = 1;
    CloseQuarter(*gs_);
    EXPECT_NEAR(gs_->oo(1, RealEstateMarketToBook), 1.0, 1e-6);
}

TEST_F(CloseQuarterTest, ZeroMarketRateValuesTheSumOfPayments) {
    SetSaleable(1, 4, 0.02f);
    gs_->E(9, 2) = 0;
    gs_->gnumberofbanks = 1;
    CloseQuarter(*gs_);
    EXPECT_EQ(gs_->oo(1, RealEstateMarketToBook).f(), static_cast<float>(ExpectedMarketToBook(*gs_, 1)));
    EXPECT_GT(gs_->oo(1, RealEstateMarketToBook), 1.0);
}

TEST_F(CloseQuarterTest, StampsCopiesAndKeepsTheBudgetForBanksInPlayOnly) {
    for (int b = 0; b <= 8; ++b) {
        for (int k = 1; k <= 1000; ++k) gs_->oo(b, k) = b * 1000 + k;
        gs_->d(b, 17) = 2.5f + b;
    }
    gs_->gnumberofbanks = 3;
    CloseQuarter(*gs_);
    EXPECT_EQ(gs_->gintparm(SwitchBanks), 3);
    for (int b = 1; b <= 3; ++b) {
        EXPECT_EQ(gs_->oo(b, BankNumber).f(), b);
        for (int k = 1; k <= 1000; ++k) ASSERT_EQ(gs_->oolast(b, k).f(), gs_->oo(b, k).f()) << b << "," << k;
        EXPECT_EQ(gs_->oolast(b, 0).f(), 0.0f);
        EXPECT_EQ(gs_->glastbizdev(b).f(), 2.5f + b);
    }
    for (int b : {0, 4, 8}) {
        EXPECT_EQ(gs_->oo(b, BankNumber).f(), b * 1000 + 1);
        EXPECT_EQ(gs_->oo(b, RealEstateMarketToBook).f(), b * 1000 + 858);
        EXPECT_EQ(gs_->oolast(b, 5).f(), 0.0f);
        EXPECT_EQ(gs_->glastbizdev(b).f(), 0.0f);
    }
}

TEST_F(CloseQuarterTest, BankCountOutsideTheTablesIsHeldWithinThem) {
    gs_->gnumberofbanks = 12;
    CloseQuarter(*gs_);
    EXPECT_EQ(gs_->gintparm(SwitchBanks), 8);
    EXPECT_EQ(gs_->oo(8, BankNumber).f(), 8.0f);
    gs_->gnumberofbanks = -2;
    CloseQuarter(*gs_);
    EXPECT_EQ(gs_->gintparm(SwitchBanks), 0);
}

// The ladder value beyond the first slots, from the working vector.
TEST(LadderValueTest, SumsEverySlotButTheFirstOfEachLadder) {
    struct Ladder {
        int first, slots;
    };
    const Ladder ladders[] = {{OneYearNoteMarketValue, 4},
                              {FiveYearNoteMarketValue, 20},
                              {MuniAMarketValue, 12},
                              {MuniBMarketValue, 40}};
    auto gs = std::make_unique<ModelState>();
    // First slots full, Treasury bills held: nothing carried.
    for (const auto& l : ladders) gs->o(l.first) = 1000;
    gs->o(7) = 500;
    RecordLadderMarketValue(*gs, 2);
    EXPECT_EQ(gs->dd(2, 75).f(), 0.0f);

    // Every later slot counts, accumulated in single precision in ladder and slot order.
    float expected = 0;
    for (const auto& l : ladders) {
        for (int s = 2; s <= l.slots; ++s) {
            gs->o(l.first + s - 1) = 0.1f * s + l.first / 7.0f;
            expected = static_cast<float>(double(gs->o(l.first + s - 1)) + double(expected));
        }
    }
    RecordLadderMarketValue(*gs, 3);
    EXPECT_EQ(gs->dd(3, 75).f(), expected);
    EXPECT_EQ(gs->dd(2, 75).f(), 0.0f);
    EXPECT_EQ(gs->dd(3, 74).f(), 0.0f);
    // Items just outside the ladders do not count.
    gs->o(OneYearNoteMarketValue + 4) = 77;
    gs->o(MuniBMarketValue + 40) = 77;
    gs->dd(4, 75) = 0;
    RecordLadderMarketValue(*gs, 4);
    EXPECT_EQ(gs->dd(4, 75).f(), expected);
}

}  // namespace
}  // namespace tlx
