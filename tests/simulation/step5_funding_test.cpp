// The funding loop, the statement roll-up, the security sales and the loan refusal, on small banks
// set up by hand. Expected values are worked out in the comments.
#include "simulation/step5_funding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "decisions/decision_numbers.h"
#include "state/indicators.h"
#include "state/items.h"
#include "state/model_parameters.h"
#include "state/numeric.h"

namespace tlx {
namespace {

constexpr int m = 1;

// A bank with nothing but other assets and common stock; the gap is assets less capital.
std::unique_ptr<ModelState> Bank(double assets, double capital) {
    auto model = std::make_unique<ModelState>();
    LoadModelParameters(*model);
    model->o(OtherAssets) = assets;
    model->o(CommonStock) = capital;
    model->o(SharesIssued) = 1;
    model->d(m, MaxFedFundsPurchased) = 999;
    model->d(m, MaxFrbBorrowing) = 999;
    return model;
}

TEST(RollUpTest, GapsOfHalfAMillionOrLessAreAbsorbed) {
    struct {
        double assets, capital, reported;
    } cases[] = {
        {100.5, 100, 0}, {99.5, 100, 0}, {100.5078125, 100, 0.5078125}, {99.4921875, 100, -0.5078125}};
    for (const auto& c : cases) {
        auto model = Bank(c.assets, c.capital);
        Single gap;
        RollUpStatements(*model, gap, m);
        EXPECT_EQ(double(gap), c.reported) << c.assets;
        if (c.reported == 0) {
            EXPECT_EQ(model->o(TotalLiabilitiesAndCapital).f(), model->o(TotalResources).f());
            EXPECT_EQ(model->o(OtherAssets).f(), 100.0f);  // the gap went into other assets
        } else {
            EXPECT_EQ(double(model->o(OtherAssets)), c.assets);
        }
    }
}

TEST(RollUpTest, FedFundsAreNettedOnlyWhenSoldExceedTheThreshold) {
    // With o(4) = 0.002 and o(30) = 5 netting leaves o(4) = -4.998 and o(30) = 0; totals drop by 5.
    auto model = Bank(100, 100);
    model->o(FedFundsSold) = 0.002;
    model->o(FedFundsPurchased) = 5;
    model->o(OtherAssets) = 100 - 0.002 - 0.002 / 19 + 5;
    Single gap;
    RollUpStatements(*model, gap, m);
    EXPECT_EQ(double(gap), 0.0);
    EXPECT_FLOAT_EQ(model->o(FedFundsSold).f(), -4.998f);
    EXPECT_EQ(model->o(FedFundsPurchased).f(), 0.0f);
    EXPECT_NEAR(double(model->o(TotalResources)), 100.0, 1e-4);
    EXPECT_EQ(model->o(TotalLiabilitiesAndCapital).f(), model->o(TotalResources).f());

    // Fed funds sold of exactly 0.001 (as stored) and just below: no netting; just above: netting.
    struct {
        float sold;
        bool nets;
    } cases[] = {
        {0.001f, false}, {std::nextafter(0.001f, 0.0f), false}, {std::nextafter(0.001f, 1.0f), true}};
    for (const auto& c : cases) {
        auto at = Bank(100, 100);
        at->o(FedFundsSold) = c.sold;
        at->o(FedFundsPurchased) = 5;
        at->o(OtherAssets) = 100 - double(c.sold) - double(c.sold) / 19 + 5;
        RollUpStatements(*at, gap, m);
        EXPECT_EQ(double(gap), 0.0);
        EXPECT_EQ(at->o(FedFundsPurchased).f(), c.nets ? 0.0f : 5.0f) << c.sold;
    }
}

TEST(RollUpTest, MunicipalInterestIsTaxExemptAndLossesEarnACredit) {
    // Income before taxes is fees less nothing: the taxable base is the fee income here.
    struct {
        float base, muni, tax;
    } cases[] = {{2, 3, 0}, {-10, 3, -4.8f}, {-10, 0, -4.8f}, {10, 3, 3.36f}};
    for (const auto& c : cases) {
        auto model = Bank(100, 100);
        // Municipal interest counts in income too, so fees make up the rest of the base.
        model->o(MunicipalInterest) = c.muni;
        model->o(FeesAndOtherIncome) = c.base - c.muni;
        Single gap;
        RollUpStatements(*model, gap, m);
        EXPECT_FLOAT_EQ(model->o(ApplicableTaxes).f(), c.tax) << "base " << c.base << " muni " << c.muni;
    }
}

TEST(RollUpTest, EarningsPerShareWithNoSharesDivideByATenThousandth) {
    auto model = Bank(100, 100);
    model->o(SharesIssued) = 0;
    model->o(FeesAndOtherIncome) = 1;
    Single gap;
    RollUpStatements(*model, gap, m);
    EXPECT_FLOAT_EQ(model->o(EarningsPerShare).f(), float(double(model->o(NetIncome)) / 0.0001));
}

TEST(FundingLoopTest, ASurplusIsPlacedInFedFundsSold) {
    // Gap -10 at an average lending rate of 0.05: fed funds sold rise by 0.95 x 10 x 1.0125 =
    // 9.61875; cash against them (1/19) brings assets to within 0.5 and the rest is absorbed.
    auto model = Bank(90, 100);
    model->E(FedFundsLendingRate, 1) = 0.05;
    model->E(FedFundsLendingRate, 2) = 0.05;
    RunFundingLoop(*model, m);
    EXPECT_FLOAT_EQ(model->o(FedFundsSold).f(), 9.61875f);
    EXPECT_EQ(model->o(TotalResources).f(), model->o(TotalLiabilitiesAndCapital).f());
}

TEST(FundingLoopTest, MatchedPurchasedFundsCoverAGapInTheFirstStage) {
    // Both availabilities 50 and both cost factors 1.01: capacity 99.0099, so a gap of 10 takes
    // f = 10 / 99.0099 of 50 = 5.05 of each source.
    auto model = Bank(110, 100);
    model->o(FedFundsAvailable) = 50;
    model->o(CDsAvailable) = 50;
    model->o(CD3M) = 0.04;
    model->E(FedFundsBorrowingRate, 1) = 0.04;
    model->E(FedFundsBorrowingRate, 2) = 0.04;
    RunFundingLoop(*model, m);
    EXPECT_FLOAT_EQ(model->o(FedFundsPurchased).f(), 5.05f);
    EXPECT_FLOAT_EQ(model->o(PrivateCDs).f(), 5.05f);
    EXPECT_FLOAT_EQ(model->o(CD3MLast).f(), 5.05f);
    EXPECT_FLOAT_EQ(model->o(FedFundsAvailable).f(), 44.95f);
    EXPECT_FLOAT_EQ(model->o(CDsAvailable).f(), 44.95f);
    EXPECT_EQ(model->o(FrbBorrowing).f(), 0.0f);
}

TEST(FundingLoopTest, WithNoFedFundsTheCdsAloneFund) {
    auto model = Bank(110, 100);
    model->d(m, MaxFedFundsPurchased) = 0;
    model->o(FedFundsAvailable) = 50;
    model->o(CDsAvailable) = 50;
    RunFundingLoop(*model, m);
    EXPECT_EQ(model->o(FedFundsPurchased).f(), 0.0f);
    EXPECT_NEAR(double(model->o(PrivateCDs)), 10.0, 0.6);
}

TEST(FundingLoopTest, CollateralisedBorrowingStaysWithinItsLimits) {
    // Equity 100 allows 75 of FRB borrowing; the bank's maximum allows 3; unpledged governments 40.
    auto model = Bank(110, 100);
    model->d(m, MaxFrbBorrowing) = 3;
    model->o(UnpledgedGovernments) = 40;
    model->o(TreasuryBills) = 0;
    RunFundingLoop(*model, m);
    // 3 from the collateralised stage; the rest (about 7) comes from the final borrowing.
    EXPECT_EQ(model->o(PledgedGovernments).f(), 3.0f);
    EXPECT_EQ(model->o(UnpledgedGovernments).f(), 37.0f);
    EXPECT_GT(double(model->o(FrbBorrowing)), 9.4);
}

TEST(FundingLoopTest, WithNothingToSellTheFinalBorrowingFundsTheRest) {
    auto model = Bank(110, 100);
    model->d(m, MaxFrbBorrowing) = 0;
    model->E(FedFundsBorrowingRate, 1) = 0.08;
    RunFundingLoop(*model, m);
    // (1 + 0.08 x 0.025 x 0.25) x 10 = 10.005
    EXPECT_FLOAT_EQ(model->o(FrbBorrowing).f(), 10.005f);
}

TEST(FundingLoopTest, AGapThatIsNotANumberEndsTheLoopInsteadOfLooping) {
    // The loop stops at once and funds nothing; the totals stay not finite, which the run's check
    // after the quarter reports as an arithmetic error of the bank.
    auto model = Bank(110, 100);
    model->o(OtherAssets) = std::numeric_limits<float>::quiet_NaN();
    model->o(FedFundsAvailable) = 50;
    model->o(CDsAvailable) = 50;
    RunFundingLoop(*model, m);
    EXPECT_TRUE(std::isnan(model->ggap.f()));
    EXPECT_TRUE(std::isnan(model->o(TotalResources).f()));
    EXPECT_EQ(model->o(FedFundsPurchased).f(), 0.0f);
    EXPECT_EQ(model->o(FrbBorrowing).f(), 0.0f);
}

TEST(SecuritySalesTest, TreasuryBillsAreSoldUpToTheGap) {
    // Bills 30, unpledged 100, one-quarter yield 0.01, gap 10: a = 10.1, fees 0.00303, bills 19.9.
    auto model = Bank(0, 0);
    model->o(TreasuryBills) = 30;
    model->o(UnpledgedGovernments) = 100;
    model->gyield(1, 1) = 0.01;
    model->ggap = 10;
    SellTreasuryBills(*model, m);
    EXPECT_FLOAT_EQ(model->o(TreasuryBills).f(), 19.9f);
    EXPECT_FLOAT_EQ(model->o(SecuritiesGains).f(), -0.00303f);
    EXPECT_FLOAT_EQ(model->ggainloss(m, 4).f(), -0.00303f);
    EXPECT_NEAR(double(model->ggap), 0.0, 1e-6);
    EXPECT_FLOAT_EQ(model->o(UnpledgedGovernments).f(), 89.9f);
}

TEST(SecuritySalesTest, WithoutUnpledgedGovernmentsNothingIsSold) {
    auto model = Bank(0, 0);
    model->o(TreasuryBills) = 30;
    model->o(FiveYearNoteParLast) = 10;
    model->o(FiveYearNotePar + 4) = 10;
    model->gyield(1, 1) = 0.01;
    model->ggap = 10;
    SellTreasuryBills(*model, m);
    EXPECT_TRUE(SellLongestNotes(*model, m));
    SellNoteSlots(*model, m);
    EXPECT_EQ(model->o(TreasuryBills).f(), 30.0f);
    EXPECT_EQ(model->o(FiveYearNoteParLast).f(), 10.0f);
    EXPECT_EQ(model->o(FiveYearNotePar + 4).f(), 10.0f);
    EXPECT_FLOAT_EQ(model->o(TreasuryBillInterest).f(), 0.3f);  // recomputed all the same
    EXPECT_EQ(double(model->ggap), 10.0);
}

TEST(SecuritySalesTest, MunicipalSalesFollowTheSlotsMarketToPar) {
    // Series A: a = 2 from par 10 at market 9.9: par 8, market 7.92, totals -1.98, holdings -2.
    auto model = Bank(0, 0);
    model->o(UnpledgedMunicipals) = 100;
    model->o(MuniAParLast) = 10;
    model->o(MuniAMarketValueLast) = 9.9;
    model->o(MunicipalMarketValue) = 50;
    model->o(PrevHighLoansOrMuniAMarketTotal) = 20;
    model->o(MunicipalSecurities) = 50;
    model->ggap = 2;
    EXPECT_TRUE(SellLongestMunicipals(*model, m, MuniSeries::A));
    EXPECT_FLOAT_EQ(model->o(MuniAParLast).f(), 8.0f);
    EXPECT_FLOAT_EQ(model->o(MuniAMarketValueLast).f(), 7.92f);
    EXPECT_FLOAT_EQ(model->o(MunicipalMarketValue).f(), 48.02f);
    EXPECT_FLOAT_EQ(model->o(PrevHighLoansOrMuniAMarketTotal).f(), 18.02f);
    EXPECT_FLOAT_EQ(model->o(MunicipalSecurities).f(), 48.0f);
    EXPECT_EQ(double(model->ggap), 0.0);

    // Too small an amount is not sold; a Series B slot with no par is never sold.
    auto small = Bank(0, 0);
    small->o(UnpledgedMunicipals) = 100;
    small->o(MuniAParLast) = 0.0029;
    small->ggap = 5;
    EXPECT_FALSE(SellLongestMunicipals(*small, m, MuniSeries::A));
    EXPECT_FALSE(SellLongestMunicipals(*small, m, MuniSeries::B));
    EXPECT_EQ(small->o(MuniAParLast).f(), 0.0029f);
}

TEST(SecuritySalesTest, SellingAWholeMunicipalSlotLeavesNoMarketValue) {
    // The market value moves by a x market / par in that order: with a = par that is the whole
    // market value, so nothing is left in the slot (a ratio taken first leaves a crumb here).
    struct {
        float par, mv;
    } cases[] = {{47.186f, 98.952f}, {9.05f, 94.811f}, {76.449f, 28.271f}, {91.81f, 7.47f}};
    for (const auto& c : cases) {
        for (MuniSeries series : {MuniSeries::A, MuniSeries::B}) {
            const bool a = series == MuniSeries::A;
            const int par = a ? MuniAParLast : MuniBParLast,
                      mv = a ? MuniAMarketValueLast : MuniBMarketValueLast;
            auto model = Bank(0, 0);
            model->o(UnpledgedMunicipals) = 1000;
            model->o(par) = c.par;
            model->o(mv) = c.mv;
            model->o(MunicipalMarketValue) = c.mv;
            model->ggap = 1000;
            ASSERT_TRUE(SellLongestMunicipals(*model, m, series));
            EXPECT_EQ(model->o(par).f(), 0.0f) << c.par;
            EXPECT_EQ(model->o(mv).f(), 0.0f) << c.par << (a ? " A" : " B");
            EXPECT_EQ(model->o(MunicipalMarketValue).f(), 0.0f) << c.par << (a ? " A" : " B");
        }
    }
}

TEST(SecuritySalesTest, OlderNoteSlotsChargeTheirDiscountToSecuritiesGains) {
    // A 5-year slot with par 10 at market 9.5 sold in full: (0.05 + 0.0015) x 10 = 0.515.
    auto model = Bank(0, 0);
    model->o(UnpledgedGovernments) = 100;
    model->o(FiveYearNotePar + 4) = 10;
    model->o(FiveYearNoteMarketValue + 4) = 9.5;
    model->o(OneYearNotePar + 1) = 3;  // a 1-year slot 2 with market equal to par
    model->o(OneYearNoteMarketValue + 1) = 3;
    model->o(GovtNotesMarketValue) = 20;
    model->ggap = 20;
    SellNoteSlots(*model, m);
    EXPECT_EQ(model->o(FiveYearNotePar + 4).f(), 0.0f);
    EXPECT_EQ(model->o(OneYearNotePar + 1).f(), 0.0f);
    EXPECT_FLOAT_EQ(model->o(SecuritiesGains).f(), -(0.515f + 0.0045f));
    EXPECT_EQ(model->ggainloss(m, 4).f(), 0.0f);  // older slots reach income only through o(148)
    EXPECT_FLOAT_EQ(model->o(GovtNotesMarketValue).f(), 7.0f);  // par sold from both ladders
    EXPECT_FLOAT_EQ(model->ggap.f(), 7.0f);
}

TEST(LoanRefusalTest, RefusesTheSameFractionOfEveryClass) {
    struct {
        double gap, reported, kept;
    } cases[] = {{5, 0.25, 0.75}, {30, 0.9999, 0.0}};
    for (const auto& c : cases) {
        auto model = Bank(0, 0);
        for (int k = 0; k < 3; ++k) {
            model->o(NewLoans + k) = 4;
            model->o(LoanEndBalance + k) = 10;
            model->o(CommitmentsEnd + k) = 6;
        }
        model->o(RealEstateLoanLadderLast) = 4;
        model->o(ConsumerLoanLadderLast) = 4;
        model->ggap = c.gap;
        const auto r = RefuseNewLoans(*model, m);
        ASSERT_TRUE(r.has_value());
        EXPECT_FLOAT_EQ(float(*r), float(c.reported));
        for (int k = 0; k < 3; ++k) {
            EXPECT_FLOAT_EQ(model->o(NewLoans + k).f(), float(4 * c.kept));
            EXPECT_FLOAT_EQ(model->o(LoanRefusalRate + k).f(), float(0.61 * std::min(1.0, c.gap / 20)));
        }
        EXPECT_FLOAT_EQ(model->o(RealEstateLoanLadderLast).f(), float(4 * c.kept));
        EXPECT_FLOAT_EQ(model->o(CommitmentsUtilized).f(), float(12 * c.kept));
        if (c.kept == 0) {
            // Everything refused: the refused amount derives from loans that are now 0, so the
            // undrawn and lapsed commitments keep their values.
            EXPECT_EQ(model->o(UnusedCommitments).f(), 18.0f);
            EXPECT_EQ(model->o(LapsedCommitments).f(), 0.0f);
        } else {
            EXPECT_FLOAT_EQ(model->o(UnusedCommitments).f(), 15.0f);  // 1 refused per class
            EXPECT_FLOAT_EQ(model->o(LapsedCommitments).f(), 6.0f);   // twice the refused amount
        }
    }
    auto none = Bank(0, 0);
    none->ggap = 5;
    EXPECT_FALSE(RefuseNewLoans(*none, m).has_value());
}

}  // namespace
}  // namespace tlx
