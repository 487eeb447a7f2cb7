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
    auto gs = std::make_unique<ModelState>();
    LoadModelParameters(*gs);
    gs->o(OtherAssets) = assets;
    gs->o(CommonStock) = capital;
    gs->o(SharesIssued) = 1;
    gs->d(m, MaxFedFundsPurchased) = 999;
    gs->d(m, MaxFrbBorrowing) = 999;
    return gs;
}

TEST(RollUpTest, GapsOfHalfAMillionOrLessAreAbsorbed) {
    struct {
        double assets, capital, reported;
    } cases[] = {
        {100.5, 100, 0}, {99.5, 100, 0}, {100.5078125, 100, 0.5078125}, {99.4921875, 100, -0.5078125}};
    for (const auto& c : cases) {
        auto gs = Bank(c.assets, c.capital);
        Single gap;
        RollUpStatements(*gs, gap, m);
        EXPECT_EQ(double(gap), c.reported) << c.assets;
        if (c.reported == 0) {
            EXPECT_EQ(gs->o(TotalLiabilitiesAndCapital).f(), gs->o(TotalResources).f());
            EXPECT_EQ(gs->o(OtherAssets).f(), 100.0f);  // the gap went into other assets
        } else {
            EXPECT_EQ(double(gs->o(OtherAssets)), c.assets);
        }
    }
}

TEST(RollUpTest, FedFundsAreNettedOnlyWhenSoldExceedTheThreshold) {
    // With o(4) = 0.002 and o(30) = 5 netting leaves o(4) = -4.998 and o(30) = 0; totals drop by 5.
    auto gs = Bank(100, 100);
    gs->o(FedFundsSold) = 0.002;
    gs->o(FedFundsPurchased) = 5;
    gs->o(OtherAssets) = 100 - 0.002 - 0.002 / 19 + 5;
    Single gap;
    RollUpStatements(*gs, gap, m);
    EXPECT_EQ(double(gap), 0.0);
    EXPECT_FLOAT_EQ(gs->o(FedFundsSold).f(), -4.998f);
    EXPECT_EQ(gs->o(FedFundsPurchased).f(), 0.0f);
    EXPECT_NEAR(double(gs->o(TotalResources)), 100.0, 1e-4);
    EXPECT_EQ(gs->o(TotalLiabilitiesAndCapital).f(), gs->o(TotalResources).f());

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
        auto gs = Bank(100, 100);
        // Municipal interest counts in income too, so fees make up the rest of the base.
        gs->o(MunicipalInterest) = c.muni;
        gs->o(FeesAndOtherIncome) = c.base - c.muni;
        Single gap;
        RollUpStatements(*gs, gap, m);
        EXPECT_FLOAT_EQ(gs->o(ApplicableTaxes).f(), c.tax) << "base " << c.base << " muni " << c.muni;
    }
}

TEST(RollUpTest, EarningsPerShareWithNoSharesDivideByATenThousandth) {
    auto gs = Bank(100, 100);
    gs->o(SharesIssued) = 0;
    gs->o(FeesAndOtherIncome) = 1;
    Single gap;
    RollUpStatements(*gs, gap, m);
    EXPECT_FLOAT_EQ(gs->o(EarningsPerShare).f(), float(double(gs->o(NetIncome)) / 0.0001));
}

TEST(FundingLoopTest, ASurplusIsPlacedInFedFundsSold) {
    // Gap -10 at an average lending rate of 0.05: fed funds sold rise by 0.95 x 10 x 1.0125 =
    // 9.61875; cash against them (1/19) brings assets to within 0.5 and the rest is absorbed.
    auto gs = Bank(90, 100);
    gs->E(FedFundsLendingRate, 1) = 0.05;
    gs->E(FedFundsLendingRate, 2) = 0.05;
    RunFundingLoop(*gs, m);
    EXPECT_FLOAT_EQ(gs->o(FedFundsSold).f(), 9.61875f);
    EXPECT_EQ(gs->o(TotalResources).f(), gs->o(TotalLiabilitiesAndCapital).f());
}

TEST(FundingLoopTest, MatchedPurchasedFundsCoverAGapInTheFirstStage) {
    // Both availabilities 50 and both cost factors 1.01: capacity 99.0099, so a gap of 10 takes
    // f = 10 / 99.0099 of 50 = 5.05 of each source.
    auto gs = Bank(110, 100);
    gs->o(FedFundsAvailable) = 50;
    gs->o(CDsAvailable) = 50;
    gs->o(CD3M) = 0.04;
    gs->E(FedFundsBorrowingRate, 1) = 0.04;
    gs->E(FedFundsBorrowingRate, 2) = 0.04;
    RunFundingLoop(*gs, m);
    EXPECT_FLOAT_EQ(gs->o(FedFundsPurchased).f(), 5.05f);
    EXPECT_FLOAT_EQ(gs->o(PrivateCDs).f(), 5.05f);
    EXPECT_FLOAT_EQ(gs->o(CD3MLast).f(), 5.05f);
    EXPECT_FLOAT_EQ(gs->o(FedFundsAvailable).f(), 44.95f);
    EXPECT_FLOAT_EQ(gs->o(CDsAvailable).f(), 44.95f);
    EXPECT_EQ(gs->o(FrbBorrowing).f(), 0.0f);
}

TEST(FundingLoopTest, WithNoFedFundsTheCdsAloneFund) {
    auto gs = Bank(110, 100);
    gs->d(m, MaxFedFundsPurchased) = 0;
    gs->o(FedFundsAvailable) = 50;
    gs->o(CDsAvailable) = 50;
    RunFundingLoop(*gs, m);
    EXPECT_EQ(gs->o(FedFundsPurchased).f(), 0.0f);
    EXPECT_NEAR(double(gs->o(PrivateCDs)), 10.0, 0.6);
}

TEST(FundingLoopTest, CollateralisedBorrowingStaysWithinItsLimits) {
    // Equity 100 allows 75 of FRB borrowing; the bank's maximum allows 3; unpledged governments 40.
    auto gs = Bank(110, 100);
    gs->d(m, MaxFrbBorrowing) = 3;
    gs->o(UnpledgedGovernments) = 40;
    gs->o(TreasuryBills) = 0;
    RunFundingLoop(*gs, m);
    // 3 from the collateralised stage; the rest (about 7) comes from the final borrowing.
    EXPECT_EQ(gs->o(PledgedGovernments).f(), 3.0f);
    EXPECT_EQ(gs->o(UnpledgedGovernments).f(), 37.0f);
    EXPECT_GT(double(gs->o(FrbBorrowing)), 9.4);
}

TEST(FundingLoopTest, WithNothingToSellTheFinalBorrowingFundsTheRest) {
    auto gs = Bank(110, 100);
    gs->d(m, MaxFrbBorrowing) = 0;
    gs->E(FedFundsBorrowingRate, 1) = 0.08;
    RunFundingLoop(*gs, m);
    // (1 + 0.08 x 0.025 x 0.25) x 10 = 10.005
    EXPECT_FLOAT_EQ(gs->o(FrbBorrowing).f(), 10.005f);
}

TEST(FundingLoopTest, AGapThatIsNotANumberEndsTheLoopInsteadOfLooping) {
    // The loop stops at once and funds nothing; the totals stay not finite, which the run's check
    // after the quarter reports as an arithmetic error of the bank.
    auto gs = Bank(110, 100);
    gs->o(OtherAssets) = std::numeric_limits<float>::quiet_NaN();
    gs->o(FedFundsAvailable) = 50;
    gs->o(CDsAvailable) = 50;
    RunFundingLoop(*gs, m);
    EXPECT_TRUE(std::isnan(gs->ggap.f()));
    EXPECT_TRUE(std::isnan(gs->o(TotalResources).f()));
    EXPECT_EQ(gs->o(FedFundsPurchased).f(), 0.0f);
    EXPECT_EQ(gs->o(FrbBorrowing).f(), 0.0f);
}

TEST(SecuritySalesTest, TreasuryBillsAreSoldUpToTheGap) {
    // Bills 30, unpledged 100, one-quarter yield 0.01, gap 10: a = 10.1, fees 0.00303, bills 19.9.
    auto gs = Bank(0, 0);
    gs->o(TreasuryBills) = 30;
    gs->o(UnpledgedGovernments) = 100;
    gs->gyield(1, 1) = 0.01;
    gs->ggap = 10;
    SellTreasuryBills(*gs, m);
    EXPECT_FLOAT_EQ(gs->o(TreasuryBills).f(), 19.9f);
    EXPECT_FLOAT_EQ(gs->o(SecuritiesGains).f(), -0.00303f);
    EXPECT_FLOAT_EQ(gs->ggainloss(m, 4).f(), -0.00303f);
    EXPECT_NEAR(double(gs->ggap), 0.0, 1e-6);
    EXPECT_FLOAT_EQ(gs->o(UnpledgedGovernments).f(), 89.9f);
}

TEST(SecuritySalesTest, WithoutUnpledgedGovernmentsNothingIsSold) {
    auto gs = Bank(0, 0);
    gs->o(TreasuryBills) = 30;
    gs->o(FiveYearNoteParLast) = 10;
    gs->o(FiveYearNotePar + 4) = 10;
    gs->gyield(1, 1) = 0.01;
    gs->ggap = 10;
    SellTreasuryBills(*gs, m);
    EXPECT_TRUE(SellLongestNotes(*gs, m));
    SellNoteSlots(*gs, m);
    EXPECT_EQ(gs->o(TreasuryBills).f(), 30.0f);
    EXPECT_EQ(gs->o(FiveYearNoteParLast).f(), 10.0f);
    EXPECT_EQ(gs->o(FiveYearNotePar + 4).f(), 10.0f);
    EXPECT_FLOAT_EQ(gs->o(TreasuryBillInterest).f(), 0.3f);  // recomputed all the same
    EXPECT_EQ(double(gs->ggap), 10.0);
}

TEST(SecuritySalesTest, MunicipalSalesFollowTheSlotsMarketToPar) {
    // Series A: a = 2 from par 10 at market 9.9: par 8, market 7.92, totals -1.98, holdings -2.
    auto gs = Bank(0, 0);
    gs->o(UnpledgedMunicipals) = 100;
    gs->o(MuniAParLast) = 10;
    gs->o(MuniAMarketValueLast) = 9.9;
    gs->o(MunicipalMarketValue) = 50;
    gs->o(PrevHighLoansOrMuniAMarketTotal) = 20;
    gs->o(MunicipalSecurities) = 50;
    gs->ggap = 2;
    EXPECT_TRUE(SellLongestMunicipals(*gs, m, MuniSeries::A));
    EXPECT_FLOAT_EQ(gs->o(MuniAParLast).f(), 8.0f);
    EXPECT_FLOAT_EQ(gs->o(MuniAMarketValueLast).f(), 7.92f);
    EXPECT_FLOAT_EQ(gs->o(MunicipalMarketValue).f(), 48.02f);
    EXPECT_FLOAT_EQ(gs->o(PrevHighLoansOrMuniAMarketTotal).f(), 18.02f);
    EXPECT_FLOAT_EQ(gs->o(MunicipalSecurities).f(), 48.0f);
    EXPECT_EQ(double(gs->ggap), 0.0);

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
            auto gs = Bank(0, 0);
            gs->o(UnpledgedMunicipals) = 1000;
            gs->o(par) = c.par;
            gs->o(mv) = c.mv;
            gs->o(MunicipalMarketValue) = c.mv;
            gs->ggap = 1000;
            ASSERT_TRUE(SellLongestMunicipals(*gs, m, series));
            EXPECT_EQ(gs->o(par).f(), 0.0f) << c.par;
            EXPECT_EQ(gs->o(mv).f(), 0.0f) << c.par << (a ? " A" : " B");
            EXPECT_EQ(gs->o(MunicipalMarketValue).f(), 0.0f) << c.par << (a ? " A" : " B");
        }
    }
}

TEST(SecuritySalesTest, OlderNoteSlotsChargeTheirDiscountToSecuritiesGains) {
    // A 5-year slot with par 10 at market 9.5 sold in full: (0.05 + 0.0015) x 10 = 0.515.
    auto gs = Bank(0, 0);
    gs->o(UnpledgedGovernments) = 100;
    gs->o(FiveYearNotePar + 4) = 10;
    gs->o(FiveYearNoteMarketValue + 4) = 9.5;
    gs->o(OneYearNotePar + 1) = 3;  // a 1-year slot 2 with market equal to par
    gs->o(OneYearNoteMarketValue + 1) = 3;
    gs->o(GovtNotesMarketValue) = 20;
    gs->ggap = 20;
    SellNoteSlots(*gs, m);
    EXPECT_EQ(gs->o(FiveYearNotePar + 4).f(), 0.0f);
    EXPECT_EQ(gs->o(OneYearNotePar + 1).f(), 0.0f);
    EXPECT_FLOAT_EQ(gs->o(SecuritiesGains).f(), -(0.515f + 0.0045f));
    EXPECT_EQ(gs->ggainloss(m, 4).f(), 0.0f);                // older slots reach income only through o(148)
    EXPECT_FLOAT_EQ(gs->o(GovtNotesMarketValue).f(), 7.0f);  // par sold from both ladders
    EXPECT_FLOAT_EQ(gs->ggap.f(), 7.0f);
}

TEST(LoanRefusalTest, RefusesTheSameFractionOfEveryClass) {
    struct {
        double gap, reported, kept;
    } cases[] = {{5, 0.25, 0.75}, {30, 0.9999, 0.0}};
    for (const auto& c : cases) {
        auto gs = Bank(0, 0);
        for (int k = 0; k < 3; ++k) {
            gs->o(NewLoans + k) = 4;
            gs->o(LoanEndBalance + k) = 10;
            gs->o(CommitmentsEnd + k) = 6;
        }
        gs->o(RealEstateLoanLadderLast) = 4;
        gs->o(ConsumerLoanLadderLast) = 4;
        gs->ggap = c.gap;
        const auto r = RefuseNewLoans(*gs, m);
        ASSERT_TRUE(r.has_value());
        EXPECT_FLOAT_EQ(float(*r), float(c.reported));
        for (int k = 0; k < 3; ++k) {
            EXPECT_FLOAT_EQ(gs->o(NewLoans + k).f(), float(4 * c.kept));
            EXPECT_FLOAT_EQ(gs->o(LoanRefusalRate + k).f(), float(0.61 * std::min(1.0, c.gap / 20)));
        }
        EXPECT_FLOAT_EQ(gs->o(RealEstateLoanLadderLast).f(), float(4 * c.kept));
        EXPECT_FLOAT_EQ(gs->o(CommitmentsUtilized).f(), float(12 * c.kept));
        if (c.kept == 0) {
            // Everything refused: the refused amount derives from loans that are now 0, so the
            // undrawn and lapsed commitments keep their values.
            EXPECT_EQ(gs->o(UnusedCommitments).f(), 18.0f);
            EXPECT_EQ(gs->o(LapsedCommitments).f(), 0.0f);
        } else {
            EXPECT_FLOAT_EQ(gs->o(UnusedCommitments).f(), 15.0f);  // 1 refused per class
            EXPECT_FLOAT_EQ(gs->o(LapsedCommitments).f(), 6.0f);   // twice the refused amount
        }
    }
    auto none = Bank(0, 0);
    none->ggap = 5;
    EXPECT_FALSE(RefuseNewLoans(*none, m).has_value());
}

}  // namespace
}  // namespace tlx
