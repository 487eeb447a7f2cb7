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
    auto model = std::make_unique<ModelState>();
    for (int i = 0; i <= 40; ++i) {
        model->gannuity(i) = 0;
        model->gdiscount(i) = 1;
        model->gyield(i, 5) = i <= 20 ? 0 : 1;
    }
    model->gcurcycle = 2.3f;
    return model;
}

TEST(Step4LaddersTest, PurchasesEnterTheTopSlotsAndTheTradeTables) {
    auto model = LadderState();
    model->d(m, BuyTreasuryBills) = 12;
    model->d(m, BuyOneYearNotes) = 3;
    model->d(m, BuyFiveYearNotes) = 10;
    model->d(m, BuyMuniB) = 4;
    model->d(m, BuyMuniA) = 6;
    model->gyield(4, 1) = 0.012;
    model->gyield(20, 1) = 0.015;
    model->gyield(40, 1) = 0.02;
    model->gyield(12, 1) = 0.016;
    model->E(MuniYieldFactor, 1) = 3;
    model->o(TreasuryBills) = 99;  // last quarter's bills have matured
    ClearTradeTables(*model, m);
    BuySecurities(*model, m);
    AgeAndPriceLadders(*model, m);

    EXPECT_EQ(model->o(TreasuryBills).f(), 12.0f);
    EXPECT_EQ(model->dd(m, TreasuryBillsAfterPurchases).f(), 12.0f);
    // 10 of 5-year notes stand in slot 20 with coupon 4 x gyield(20, 1) = 0.06.
    EXPECT_EQ(model->o(222).f(), 10.0f);
    EXPECT_FLOAT_EQ(model->o(243).f(), 0.06f);
    EXPECT_EQ(model->o(192).f(), 3.0f);  // 1-year slot 4
    EXPECT_FLOAT_EQ(model->o(197).f(), 0.048f);
    EXPECT_EQ(model->o(304).f(), 4.0f);  // Series B slot 40, coupon 3 x 0.02
    EXPECT_FLOAT_EQ(model->o(345).f(), 0.06f);
    EXPECT_EQ(model->o(824).f(), 6.0f);  // Series A slot 12, coupon 3 x 0.016
    EXPECT_FLOAT_EQ(model->o(837).f(), 0.048f);
    EXPECT_EQ(model->gbuygov(m, 1).f(), 3.0f);
    EXPECT_EQ(model->gbuygov(m, 5).f(), 10.0f);
    EXPECT_EQ(model->gbuygov(m, 11).f(), 13.0f);
    EXPECT_EQ(model->gbuymuni(m, 3).f(), 6.0f);
    EXPECT_EQ(model->gbuymuni(m, 10).f(), 4.0f);
    EXPECT_EQ(model->gbuymuni(m, 11).f(), 10.0f);
    // Priced at par: notes 13, municipals 10, with a year's coupons 0.048 x 3 + 0.06 x 10.
    EXPECT_FLOAT_EQ(model->o(GovtNotesMarketValue).f(), 13.0f);
    EXPECT_FLOAT_EQ(model->o(MunicipalSecurities).f(), 10.0f);
    EXPECT_FLOAT_EQ(model->o(GovtNotesInterest).f(), 0.744f);
    CompleteLadderTotals(*model);
    EXPECT_FLOAT_EQ(model->o(GovtNotesInterest).f(), 0.186f);  // one quarter: 0.744 / 4
    EXPECT_FLOAT_EQ(model->o(MunicipalInterest).f(), (0.048f * 6 + 0.06f * 4) / 4);
}

TEST(Step4LaddersTest, BuyingNothingStillSetsTheNewCoupons) {
    auto model = LadderState();
    model->gyield(4, 1) = 0.012;
    model->gyield(20, 1) = 0.015;
    model->gyield(40, 1) = 0.02;
    model->gyield(12, 1) = 0.016;
    model->E(MuniYieldFactor, 1) = 3;
    BuySecurities(*model, m);
    EXPECT_FLOAT_EQ(model->o(OneYearNoteNewCoupon).f(), 0.048f);
    EXPECT_FLOAT_EQ(model->o(FiveYearNoteNewCoupon).f(), 0.06f);
    EXPECT_FLOAT_EQ(model->o(MuniBNewCoupon).f(), 0.06f);
    EXPECT_FLOAT_EQ(model->o(MuniANewCoupon).f(), 0.048f);
    AgeAndPriceLadders(*model, m);
    // Empty slots are worth nothing and earn nothing, whatever their coupon.
    EXPECT_EQ(model->o(304).f(), 0.0f);
    EXPECT_FLOAT_EQ(model->o(345).f(), 0.06f);
    EXPECT_EQ(model->o(386).f(), 0.0f);
    EXPECT_EQ(model->o(MunicipalSecurities).f(), 0.0f);
    EXPECT_EQ(model->o(MunicipalInterest).f(), 0.0f);
    EXPECT_EQ(model->o(GovtNotesInterest).f(), 0.0f);
}

TEST(Step4LaddersTest, AgingMovesEverySlotDownAndRetiresTheMaturedOne) {
    auto model = LadderState();
    model->o(265) = 5;   // Series B slot 1 matures this quarter
    model->o(266) = 10;  // slot 2 becomes slot 1
    model->o(307) = 0.08;
    // Slot 1 priced with annuity 3 and discount 0.9: (0.08 x 0.25 x 3 + 0.9) x 10 = 9.6.
    model->gannuity(1) = 3;
    model->gdiscount(1) = 0.9;
    AgeAndPriceLadders(*model, m);
    EXPECT_EQ(model->o(265).f(), 10.0f);
    EXPECT_FLOAT_EQ(model->o(306).f(), 0.08f);
    EXPECT_EQ(model->o(266).f(), 0.0f);
    EXPECT_FLOAT_EQ(model->o(347).f(), 9.6f);
    EXPECT_FLOAT_EQ(model->o(MuniBParTotal).f(), 10.0f);
    EXPECT_FLOAT_EQ(model->o(MuniBMarketTotal).f(), 9.6f);
    EXPECT_FLOAT_EQ(model->o(MunicipalSecurities).f(), 9.6f);
    EXPECT_FLOAT_EQ(model->o(MunicipalInterest).f(), 0.8f);  // annual: 0.08 x 10
}

TEST(Step4LaddersTest, MarketValuesRoundToThousandths) {
    auto model = LadderState();
    model->o(204) = 7;     // 5-year slot 2
    model->o(225) = 0.05;  // coupon of slot 2
    // Slot 1 after aging: (0.05 x 0.25 x 0.98765 + 0.9531234) x 7 = 6.7582... -> 6.758.
    model->gyield(1, 5) = 0.98765;
    model->gyield(21, 5) = 0.9531234;
    AgeAndPriceLadders(*model, m);
    EXPECT_FLOAT_EQ(model->o(245).f(), 6.758f);
    EXPECT_FLOAT_EQ(model->o(FiveYearNotesMarketValue).f(), 6.758f);
    EXPECT_FLOAT_EQ(model->o(FiveYearNotesPar).f(), 7.0f);
}

// A full portfolio with uneven prices, so that the order of the additions matters.
void FillLadders(ModelState& model) {
    for (int i = 0; i <= 40; ++i) {
        model.gannuity(i) = 0.37 * i + 0.123;
        model.gdiscount(i) = 1 - 0.0123 * i;
        model.gyield(i, 5) = i <= 20 ? 0.41 * i + 0.3 : 1 - 0.011 * (i - 20);
    }
    for (int i = 1; i <= 41; ++i) {
        model.o(264 + i) = 1.37f * i + 0.013f;  // Series B par and coupon, inlet included
        model.o(305 + i) = 0.031f + 0.0007f * i;
        if (i <= 13) {
            model.o(812 + i) = 2.91f * i + 0.7f;
            model.o(825 + i) = 0.029f + 0.0011f * i;
        }
        if (i <= 21) {
            model.o(202 + i) = 3.3f * i + 0.19f;
            model.o(223 + i) = 0.04f + 0.0009f * i;
        }
        if (i <= 5) {
            model.o(188 + i) = 4.1f * i + 0.33f;
            model.o(193 + i) = 0.035f + 0.001f * i;
        }
    }
}

TEST(Step4LaddersTest, JustAfterAgingTheMunicipalHoldingsEqualTheirMarketValue) {
    auto model = LadderState();
    FillLadders(*model);
    AgeAndPriceLadders(*model, m);
    EXPECT_GT(model->o(MunicipalSecurities).f(), 1000.0f);
    EXPECT_EQ(model->o(MunicipalSecurities).f(), model->o(MunicipalMarketValue).f());
    // The notes total agrees with the two note ladders up to the order of the additions.
    EXPECT_NEAR(model->o(GovtNotesMarketValue),
                model->o(OneYearNotesMarketValue) + model->o(FiveYearNotesMarketValue), 1e-3);
    // The Series A and B totals add up to the municipal total.
    EXPECT_NEAR(model->o(PrevHighLoansOrMuniAMarketTotal) + model->o(MuniBMarketTotal),
                model->o(MunicipalSecurities), 1e-3);
    CompleteLadderTotals(*model);
    EXPECT_EQ(model->o(PrevRealEstateLoansOrMuniBBook).f(),
              float(double(model->o(MunicipalSecurities)) - model->o(PrevPrimeLoansOrMuniAParTotal)));
    EXPECT_EQ(model->o(PrevConsumerLoansOrMuniBMarket).f(),
              float(double(model->o(MunicipalMarketValue)) - model->o(PrevHighLoansOrMuniAMarketTotal)));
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
        auto model = LadderState();
        model->gcurcycle = c.label;
        model->o(266) = 10;
        model->o(348) = 9;
        model->o(307) = 0.08;
        model->gannuity(1) = 3;
        model->gdiscount(1) = 0.9;
        model->dd(m, 74) = 8.5;
        model->d(m, BuyMuniB) = 5;
        ClearTradeTables(*model, m);
        BuySecurities(*model, m);
        AgeAndPriceLadders(*model, m);
        EXPECT_NEAR(model->dd(m, ChangeInSecuritiesValue), c.change, 1e-6) << "quarter " << c.label;
    }
}

}  // namespace
}  // namespace tlx
