// The frame of model step 2 on banks set up by hand: the competitive passes run only in
// competitive mode, every bank in play is loaded, computed and stored back, and no other.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "decisions/decision_numbers.h"
#include "simulation/model_steps.h"
#include "simulation/step2_blocks.h"
#include "state/indicators.h"
#include "state/items.h"

namespace tlx {
namespace {

// Banks with new loans of every class, no limits, different loan rates, and nonzero divisors
// wherever the blocks divide, so that every figure of the step comes out finite.
std::unique_ptr<ModelState> MakeBanks(int banks, bool competitive) {
    auto model = std::make_unique<ModelState>();
    model->gnumberofbanks = static_cast<int16_t>(banks);
    model->gintparm(SwitchCompetitive) = competitive ? 1 : 0;
    model->gintparm(SwitchGroupSize) = competitive ? static_cast<int16_t>(banks) : 0;
    model->gintparm(SwitchCycle) = 9;
    model->gcurcycle = 3.1f;
    model->gcpiratio = 1;
    model->P(313) = 0.5f;
    model->P(116) = 0.05f;
    model->E(LoanDemandIndex, 2) = 0.3f;
    model->E(DepositGrowthIndex, 2) = 0.4f;
    model->E(MarketCommercialCreditPer100, 1) = 1;
    model->E(GrossDomesticProduct, 1) = model->E(GrossDomesticProduct, 2) = 100;
    for (int b = 1; b <= 8; ++b) {
        for (int c = 1; c <= 5; ++c) {
            model->d(b, ClassItem(PrimeLoanRate, c)) = 0.08f + 0.01f * b;
            model->oo(b, ClassItem(NewLoans, c)) = 10.0f * c;
            model->oo(b, kLastQuarter + ClassItem(LoanEndBalance, c)) = 100;
        }
        for (int c = 1; c <= 3; ++c) model->d(b, ClassItem(MaxNewLoansPrime, c)) = 999;
        model->oo(b, PrevTotalResources) = 1000;
        model->oo(b, RealEstateRunoffBase) = 100;
        model->oo(b, kLastQuarter + ClassItem(NextQuarterPayments, kConsumer)) = 100;
        model->oo(b, PrevTotalEquity) = 100;
        model->oo(b, PrevStockPrice) = 20;
        model->gofficereffect(b, 13) = 0.01f * b;
        model->gbizdeveffect(b, 13) = 0.02f * b;
    }
    return model;
}

TEST(Step2Frame, OutsideCompetitiveModeEachBankKeepsItsNewLoans) {
    auto model = MakeBanks(2, false);
    model->gcompfactor(1, 1) = -7;
    model->o(0) = 5;
    model->oo(1, 0) = 9;
    const float bank3 = model->oo(3, ClassItem(NewLoans, kHigh));
    SimulateDepositsAndServices(*model);

    for (int b = 1; b <= 2; ++b) {
        for (int c = 1; c <= 5; ++c)
            EXPECT_EQ(model->oo(b, ClassItem(NewLoans, c)), 10.0f * c) << b << " " << c;
        // Decisions 2 and 3 end the step holding the effort results of model step 1.
        EXPECT_EQ(model->d(b, EffortResultLoans), 0.01f * b);
        EXPECT_EQ(model->d(b, EffortResultBusinessDevelopment), 0.02f * b);
        // The bank's pass was stored back: new loans are on the books.
        EXPECT_GT(model->oo(b, CommercialLoans).f(), 0.0f);
        for (int k = 1; k <= 1000; ++k)
            ASSERT_TRUE(std::isfinite(model->oo(b, k))) << "bank " << b << " item " << k;
    }
    EXPECT_EQ(model->gcompfactor(1, 1), -7);
    EXPECT_EQ(model->o(0), 5);  // element 0 is neither loaded nor stored
    EXPECT_EQ(model->oo(1, 0), 9);
    EXPECT_EQ(model->oo(3, ClassItem(NewLoans, kHigh)), bank3);  // bank 3 is not in play
    EXPECT_EQ(model->oo(3, CommercialLoans), 0);
    EXPECT_EQ(model->gintparm(SwitchBanks), 2);
    EXPECT_EQ(model->gintparm(SwitchCurrentBank), 2);
    EXPECT_EQ(model->ge48, 0.3f);
    EXPECT_EQ(model->ge49, 0.4f);
}

TEST(Step2Frame, CompetitiveModeSharesEveryPoolAndThenCapsAtTheLimits) {
    // Shares of the prime pool of 30 by rates 0.09, 0.10, 0.11, taken from the sharing pass alone.
    auto shares = MakeBanks(3, true);
    shares->gintparm(SwitchBanks) = 3;
    ShareNewLoans(*shares);
    const double s1 = shares->oo(1, NewLoans), s2 = shares->oo(2, NewLoans), s3 = shares->oo(3, NewLoans);
    ASSERT_GT(s1, 11.2);

    auto model = MakeBanks(3, true);
    model->d(1, MaxNewLoansPrime) = 11;  // bank 1 has the lowest rate and draws the most prime loans
    SimulateDepositsAndServices(*model);

    // Real-estate and consumer loans are never capped: their shares add up to the pools.
    for (int c : {kRealEstate, kConsumer}) {
        double total = 0;
        for (int b = 1; b <= 3; ++b) total += model->oo(b, ClassItem(NewLoans, c));
        EXPECT_NEAR(total, 3 * 10.0 * c, 1e-4) << "class " << c;
        EXPECT_GT(model->oo(1, ClassItem(NewLoans, c)).f(), model->oo(3, ClassItem(NewLoans, c)).f());
    }
    // High and medium had no limits: their pools are shared out whole.
    for (int c : {kHigh, kMedium}) {
        double total = 0;
        for (int b = 1; b <= 3; ++b) total += model->oo(b, ClassItem(NewLoans, c));
        EXPECT_NEAR(total, 3 * 10.0 * c, 1e-4) << "class " << c;
    }
    // Prime: bank 1 refused s1 - 11, which spilled to banks 2 and 3 by their shares of the
    // group's 30; the per-bank pass then capped bank 1 at its limit.
    EXPECT_EQ(model->oo(1, NewLoans), 11);
    EXPECT_NEAR(model->oo(1, LoansRefused), s1 - 11 + 0.000001, 1e-5);
    EXPECT_NEAR(model->oo(2, NewLoans), s2 + (s1 - 11) * s2 / 30, 1e-5);
    EXPECT_NEAR(model->oo(3, NewLoans), s3 + (s1 - 11) * s3 / 30, 1e-5);
}

}  // namespace
}  // namespace tlx
