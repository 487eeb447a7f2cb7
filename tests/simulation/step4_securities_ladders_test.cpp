// Model step 4: purchases, aging, market values and totals of the securities ladders, and the
// change in securities value.
#include <gtest/gtest.h>

#include <memory>

#include "decisions/decision_numbers.h"
#include "simulation/step4_blocks.h"
#include "state/indicators.h"
#include "state/items.h"

namespace tlx {
namespace {

constexpr int m = 2;

// Price tables that make every slot worth its par (annuity 0, discount 1), unless a test says so.
std::unique_ptr<ModelState> LadderState() {
    auto gs = std::make_unique<ModelState>();
    for (int i = 0; i <= 40; ++i) {
        gs->gannuity(i) = 0;
        gs->gdiscount(i) = 1;
        gs->gyield(i, 5) = i <= 20 ? 0 : 1;
    }
    gs->gcurcycle = 2.3f;
    return gs;
}

TEST(Step4LaddersTest, PurchasesEnterTheTopSlotsAndTheTradeTables) {
    auto gs = LadderState();
    gs->d(m, BuyTreasuryBills) = 12;
    gs->d(m, BuyOneYearNotes) = 3;
    gs->d(m, BuyFiveYearNotes) = 10;
    gs->d(m, BuyMuniB) = 4;
    gs->d(m, BuyMuniA) = 6;
    gs->gyield(4, 1) = 0.012;
    gs->gyield(20, 1) = 0.015;
    gs->gyield(40, 1) = 0.02;
    gs->gyield(12, 1) = 0.016;
    gs->E(MuniYieldFactor, 1) = 3;
    gs->o(TreasuryBills) = 99;  // last quarter's bills have matured
    ClearTradeTables(*gs, m);
    BuySecurities(*gs, m);
    AgeAndPriceLadders(*gs, m);

    EXPECT_EQ(gs->o(TreasuryBills).f(), 12.0f);
    EXPECT_EQ(gs->dd(m, TreasuryBillsAfterPurchases).f(), 12.0f);
    // 10 of 5-year notes stand in slot 20 with coupon 4 x gyield(20, 1) = 0.06.
    EXPECT_EQ(gs->o(222).f(), 10.0f);
    EXPECT_FLOAT_EQ(gs->o(243).f(), 0.06f);
    EXPECT_EQ(gs->o(192).f(), 3.0f);  // 1-year slot 4
    EXPECT_FLOAT_EQ(gs->o(197).f(), 0.048f);
    EXPECT_EQ(gs->o(304).f(), 4.0f);  // Series B slot 40, coupon 3 x 0.02
    EXPECT_FLOAT_EQ(gs->o(345).f(), 0.06f);
    EXPECT_EQ(gs->o(824).f(), 6.0f);  // Series A slot 12, coupon 3 x 0.016
    EXPECT_FLOAT_EQ(gs->o(837).f(), 0.048f);
    EXPECT_EQ(gs->gbuygov(m, 1).f(), 3.0f);
    EXPECT_EQ(gs->gbuygov(m, 5).f(), 10.0f);
    EXPECT_EQ(gs->gbuygov(m, 11).f(), 13.0f);
    EXPECT_EQ(gs->gbuymuni(m, 3).f(), 6.0f);
    EXPECT_EQ(gs->gbuymuni(m, 10).f(), 4.0f);
    EXPECT_EQ(gs->gbuymuni(m, 11).f(), 10.0f);
    // Priced at par: notes 13, municipals 10, with a year's coupons 0.048 x 3 + 0.06 x 10.
    EXPECT_FLOAT_EQ(gs->o(GovtNotesMarketValue).f(), 13.0f);
    EXPECT_FLOAT_EQ(gs->o(MunicipalSecurities).f(), 10.0f);
    EXPECT_FLOAT_EQ(gs->o(GovtNotesInterest).f(), 0.744f);
    CompleteLadderTotals(*gs);
    EXPECT_FLOAT_EQ(gs->o(GovtNotesInterest).f(), 0.186f);  // one quarter: 0.744 / 4
    EXPECT_FLOAT_EQ(gs->o(MunicipalInterest).f(), (0.048f * 6 + 0.06f * 4) / 4);
}

TEST(Step4LaddersTest, BuyingNothingStillSetsTheNewCoupons) {
    auto gs = LadderState();
    gs->gyield(4, 1) = 0.012;
    gs->gyield(20, 1) = 0.015;
    gs->gyield(40, 1) = 0.02;
    gs->gyield(12, 1) = 0.016;
    gs->E(MuniYieldFactor, 1) = 3;
    BuySecurities(*gs, m);
    EXPECT_FLOAT_EQ(gs->o(OneYearNoteNewCoupon).f(), 0.048f);
    EXPECT_FLOAT_EQ(gs->o(FiveYearNoteNewCoupon).f(), 0.06f);
    EXPECT_FLOAT_EQ(gs->o(MuniBNewCoupon).f(), 0.06f);
    EXPECT_FLOAT_EQ(gs->o(MuniANewCoupon).f(), 0.048f);
    AgeAndPriceLadders(*gs, m);
    // Empty slots are worth nothing and earn nothing, whatever their coupon.
    EXPECT_EQ(gs->o(304).f(), 0.0f);
    EXPECT_FLOAT_EQ(gs->o(345).f(), 0.06f);
    EXPECT_EQ(gs->o(386).f(), 0.0f);
    EXPECT_EQ(gs->o(MunicipalSecurities).f(), 0.0f);
    EXPECT_EQ(gs->o(MunicipalInterest).f(), 0.0f);
    EXPECT_EQ(gs->o(GovtNotesInterest).f(), 0.0f);
}

TEST(Step4LaddersTest, AgingMovesEverySlotDownAndDropsTheMaturedOne) {
    auto gs = LadderState();
    gs->o(265) = 5;   // Series B slot 1 matures this quarter
    gs->o(266) = 10;  // slot 2 becomes slot 1
    gs->o(307) = 0.08;
    // Slot 1 priced with annuity 3 and discount 0.9: (0.08 x 0.25 x 3 + 0.9) x 10 = 9.6.
    gs->gannuity(1) = 3;
    gs->gdiscount(1) = 0.9;
    AgeAndPriceLadders(*gs, m);
    EXPECT_EQ(gs->o(265).f(), 10.0f);
    EXPECT_FLOAT_EQ(gs->o(306).f(), 0.08f);
    EXPECT_EQ(gs->o(266).f(), 0.0f);
    EXPECT_FLOAT_EQ(gs->o(347).f(), 9.6f);
    EXPECT_FLOAT_EQ(gs->o(MuniBParTotal).f(), 10.0f);
    EXPECT_FLOAT_EQ(gs->o(MuniBMarketTotal).f(), 9.6f);
    EXPECT_FLOAT_EQ(gs->o(MunicipalSecurities).f(), 9.6f);
    EXPECT_FLOAT_EQ(gs->o(MunicipalInterest).f(), 0.8f);  // annual: 0.08 x 10
}

TEST(Step4LaddersTest, MarketValuesRoundToThousandths) {
    auto gs = LadderState();
    gs->o(204) = 7;     // 5-year slot 2
    gs->o(225) = 0.05;  // coupon of slot 2
    // Slot 1 after aging: (0.05 x 0.25 x 0.98765 + 0.9531234) x 7 = 6.7582... -> 6.758.
    gs->gyield(1, 5) = 0.98765;
    gs->gyield(21, 5) = 0.9531234;
    AgeAndPriceLadders(*gs, m);
    EXPECT_FLOAT_EQ(gs->o(245).f(), 6.758f);
    EXPECT_FLOAT_EQ(gs->o(FiveYearNotesMarketValue).f(), 6.758f);
    EXPECT_FLOAT_EQ(gs->o(FiveYearNotesPar).f(), 7.0f);
}

// A full portfolio with uneven prices, so that the order of the additions matters.
void FillLadders(ModelState& gs) {
    for (int i = 0; i <= 40; ++i) {
        gs.gannuity(i) = 0.37 * i + 0.123;
        gs.gdiscount(i) = 1 - 0.0123 * i;
        gs.gyield(i, 5) = i <= 20 ? 0.41 * i + 0.3 : 1 - 0.011 * (i - 20);
    }
    for (int i = 1; i <= 41; ++i) {
        gs.o(264 + i) = 1.37f * i + 0.013f;  // Series B par and coupon, inlet included
        gs.o(305 + i) = 0.031f + 0.0007f * i;
        if (i <= 13) {
            gs.o(812 + i) = 2.91f * i + 0.7f;
            gs.o(825 + i) = 0.029f + 0.0011f * i;
        }
        if (i <= 21) {
            gs.o(202 + i) = 3.3f * i + 0.19f;
            gs.o(223 + i) = 0.04f + 0.0009f * i;
        }
        if (i <= 5) {
            gs.o(188 + i) = 4.1f * i + 0.33f;
            gs.o(193 + i) = 0.035f + 0.001f * i;
        }
    }
}

TEST(Step4LaddersTest, JustAfterAgingTheMunicipalHoldingsEqualTheirMarketValue) {
    auto gs = LadderState();
    FillLadders(*gs);
    AgeAndPriceLadders(*gs, m);
    EXPECT_GT(gs->o(MunicipalSecurities).f(), 1000.0f);
    EXPECT_EQ(gs->o(MunicipalSecurities).f(), gs->o(MunicipalMarketValue).f());
    // The notes total agrees with the two note ladders up to the order of the additions.
    EXPECT_NEAR(gs->o(GovtNotesMarketValue), gs->o(OneYearNotesMarketValue) + gs->o(FiveYearNotesMarketValue),
                1e-3);
    // The Series A and B totals add up to the municipal total.
    EXPECT_NEAR(gs->o(PrevHighLoansOrMuniAMarketTotal) + gs->o(MuniBMarketTotal), gs->o(MunicipalSecurities),
                1e-3);
    CompleteLadderTotals(*gs);
    EXPECT_EQ(gs->o(PrevRealEstateLoansOrMuniBBook).f(),
              float(double(gs->o(MunicipalSecurities)) - gs->o(PrevPrimeLoansOrMuniAParTotal)));
    EXPECT_EQ(gs->o(PrevConsumerLoansOrMuniBMarket).f(),
              float(double(gs->o(MunicipalMarketValue)) - gs->o(PrevHighLoansOrMuniAMarketTotal)));
}

TEST(Step4LaddersTest, ChangeInSecuritiesValueByQuarter) {
    // Series B slot 2 holds par 10 at market 9 (unrealised loss 1); after aging it prices at 9.6
    // (loss 0.4). A purchase of 5 enters slot 40 at par. Last quarter's value beyond slot 1: 8.5.
    const struct {
        float label;
        double change;
    } cases[] = {
        {2.1f, (9.6 + 5) - (5 + 8.5)},  // history quarters: T - (bought + dd(74) - sold) = 1.1
        {2.2f, 1 - (10 - 9.6)},         // from 2.2: the fall in unrealised loss = 0.6
    };
    for (const auto& c : cases) {
        auto gs = LadderState();
        gs->gcurcycle = c.label;
        gs->o(266) = 10;
        gs->o(348) = 9;
        gs->o(307) = 0.08;
        gs->gannuity(1) = 3;
        gs->gdiscount(1) = 0.9;
        gs->dd(m, 74) = 8.5;
        gs->d(m, BuyMuniB) = 5;
        ClearTradeTables(*gs, m);
        BuySecurities(*gs, m);
        AgeAndPriceLadders(*gs, m);
        EXPECT_NEAR(gs->dd(m, ChangeInSecuritiesValue), c.change, 1e-6) << "quarter " << c.label;
    }
}

}  // namespace
}  // namespace tlx
