// The frame of model step 1: the bank loop, the load and store of the working vector and the
// bookkeeping at the start of each bank's pass.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "decisions/decision_numbers.h"
#include "simulation/model_steps.h"
#include "simulation/step1_blocks.h"
#include "state/indicators.h"
#include "state/items.h"
#include "state/model_parameters.h"

namespace tlx {
namespace {

// A bank with enough of a balance sheet for every block to run on finite values.
void SetUpBank(ModelState& model, int b) {
    model.oo(b, PrevBankNumber) = b;
    model.oo(b, PrevTotalResources) = 1000;
    model.oo(b, PrevTotalEquity) = 80;
    model.oo(b, PrevNetIncome) = 2;
    model.oo(b, PrevBankPremises) = 20;
    model.oo(b, PrevAccumulatedDepreciation) = 5;
    model.oo(b, PrevBranchIndex) = 30;
    model.oo(b, Branches) = 30;
    model.oo(b, PrevSalaries) = 6;
    model.oo(b, PrevDueToBanks) = 15;
    model.oo(b, PrevMoneyMarketSavings) = 200;
    model.oo(b, LocEndBalance) = 40;
    model.oo(b, BusinessDevelopmentStock) = 1;
    model.oo(b, NewBusinessEffortStock) = 0.5f;
    // Five consecutive items starting at the prime-loan total get 100 each, and five starting at
    // the loss reserve get 2 each, so each of the five loan kinds has a balance and a reserve.
    for (int k = 1; k <= 5; ++k) {
        model.oo(b, PrevPrimeLoansOrMuniAParTotal - 1 + k) = 100;
        model.oo(b, LoanLossReserve - 1 + k) = 2;
    }
    for (int k = 1; k <= 3; ++k) model.oo(b, CommitmentsEnd - 1 + k) = 50;
    // Real-estate ladder: 80 slots of 1 at rate 0.02. The consumer ladder below has 8 slots of 5
    // at 0.03.
    for (int s = 1; s <= 80; ++s) {
        model.oo(b, RealEstateLoanLadder - 1 + s) = 1;
        model.oo(b, RealEstateRateLadder - 1 + s) = 0.02f;
    }
    for (int s = 1; s <= 8; ++s) {
        model.oo(b, ConsumerLoanLadder - 1 + s) = 5;
        model.oo(b, ConsumerRateLadder - 1 + s) = 0.03f;
    }
    model.oo(b, PrevConsumerLoansOrMuniBMarket) = 40;
    model.d(b, BusinessDevelopmentBudget) = 0.5f;
    model.d(b, NewBusinessEffort) = 0.5f;
    model.d(b, SalaryPolicy) = 2;
    // Fifteen consecutive effort decisions of 1/15 each add up to 1.
    for (int k = 1; k <= 15; ++k) model.d(b, OfficerEffortCommercialDeposits - 1 + k) = 1.0f / 15;
    for (int k = 1; k <= 5; ++k) model.d(b, PrimeLoanRate - 1 + k) = 0.1f;
}

// All eight banks are set up whatever the count in play, so banks beyond the count hold values
// that the tests can check are left alone.
std::unique_ptr<ModelState> MakeQuarter(int banks) {
    auto model = std::make_unique<ModelState>();
    LoadModelParameters(*model);
    model->gnumberofbanks = static_cast<int16_t>(banks);
    model->E(ConsumerPriceIndex, 1) = 1;
    // CPI moves from 1 to 1.25, so the step's price ratio comes out as 1 / 1.25 = 0.8.
    model->E(ConsumerPriceIndex, 2) = 1.25f;
    model->E(GrossDomesticProduct, 1) = 1;
    model->E(GrossDomesticProduct, 2) = 1;
    // These two index values reappear unchanged as ge48 = 1.5 and ge49 = -0.5.
    model->E(LoanDemandIndex, 2) = 1.5f;
    model->E(DepositGrowthIndex, 2) = -0.5f;
    for (int k = 0; k < 5; ++k) model->E(MarketPrimeLoanRate + k, 1) = 0.1f;
    model->E(MarketConsumerLoanRate, 1) = 0.1f;
    model->gintparm(step1::kSwitchYear) = 2;
    model->gintparm(step1::kSwitchQuarter) = 1;
    for (int b = 1; b <= 8; ++b) SetUpBank(*model, b);
    return model;
}

TEST(Step1FrameTest, BookkeepingAtTheStartOfThePass) {
    auto model = MakeQuarter(1);
    // A change of 10 in securities value comes back as an after-tax gain of 5.2.
    model->dd(1, ChangeInSecuritiesValue) = 10;
    model->dd(1, SyndicatedLoans) = 7;
    model->dd(1, 74) = 5;
    model->dd(1, 75) = 0;  // last quarter's ladder value, even when 0, moves down
    model->dd(1, MuniDefaultLosses) = 3;
    model->oo(1, SecuritiesSaleCount) = 4;
    // All five gain/loss entries start at 1. Only entries 2 to 5 are checked as cleared.
    for (int k = 1; k <= 5; ++k) model->ggainloss(1, k) = 1;
    model->gwork(99) = 5;  // no block of the step writes it: the entry clears it
    SimulateLoansAndBranches(*model);

    // With one bank in play, both the current-bank and bank-count switches end at 1.
    EXPECT_EQ(model->gintparm(step1::kSwitchCurrentBank), 1);
    EXPECT_EQ(model->gintparm(step1::kSwitchBanks), 1);
    EXPECT_NEAR(model->gsecgainaftertax(1), 5.2, 1e-6);
    EXPECT_EQ(model->dd(1, SyndicatedBeginBalance), 7);
    EXPECT_EQ(model->dd(1, 74), 0);
    EXPECT_EQ(model->dd(1, 75), 0);
    EXPECT_EQ(model->dd(1, MuniDefaultLosses), 0);
    EXPECT_EQ(model->oo(1, SecuritiesSaleCount), 0);
    for (int k = 2; k <= 5; ++k) EXPECT_EQ(model->ggainloss(1, k), 0) << k;
    EXPECT_EQ(model->gcpiratio.f(), 0.8f);
    EXPECT_EQ(model->ge48, 1.5);
    EXPECT_EQ(model->ge49, -0.5);
    EXPECT_EQ(model->gwork(99), 0);
    // The copy takes last quarter's salaries, 6, from PrevSalaries, not the net income of 2.
    EXPECT_EQ(model->d(1, PrevNetIncomeCopy), 6);
    EXPECT_EQ(model->oo(1, Salaries), 6);  // last quarter's salaries until step 4
}

TEST(Step1FrameTest, OnlyTheBanksInPlayAreComputedAndStored) {
    auto model = MakeQuarter(1);
    auto before = std::make_unique<ModelState>();
    *before = *model;
    // Element 0 of the working vector and of bank 1's stored items get distinct sentinels, 7 and
    // 9. Both survive only if index 0 is neither loaded nor stored.
    model->o(0) = 7;
    model->oo(1, 0) = 9;
    SimulateLoansAndBranches(*model);

    // Bank 1 is stored whole, element 0 neither loaded nor stored.
    for (int k = 1; k <= 1000; ++k) ASSERT_EQ(model->oo(1, k).f(), model->o(k).f()) << k;
    EXPECT_EQ(model->o(0), 7);
    EXPECT_EQ(model->oo(1, 0), 9);
    // A nonzero begin balance shows that the pass wrote into bank 1's stored items rather than
    // leaving them as set up.
    EXPECT_NE(model->oo(1, LocBeginBalance), 0);
    for (int k = 1; k <= 1000; ++k) {
        if (std::isfinite(model->oo(1, k))) continue;
        ADD_FAILURE() << "bank 1 item " << k << " is not finite";
    }

    // Bank 2 keeps everything it held.
    for (int k = 0; k <= 1000; ++k) ASSERT_EQ(model->oo(2, k).f(), before->oo(2, k).f()) << k;
    for (int k = 0; k <= 140; ++k) ASSERT_EQ(model->dd(2, k).f(), before->dd(2, k).f()) << k;
    for (int k = 0; k <= 125; ++k) ASSERT_EQ(model->d(2, k).f(), before->d(2, k).f()) << k;
    for (int k = 0; k <= 16; ++k) EXPECT_EQ(model->gofficereffect(2, k), 0) << k;
}

TEST(Step1FrameTest, ABanksResultsDoNotDependOnTheOtherBanks) {
    // Bank 1 computed alone, and with a bank 2 whose decisions and loan book differ.
    auto alone = MakeQuarter(1);
    // The two-bank run gives bank 2 a lower prime rate, two openings, another credit policy and
    // charge-offs of 9.
    auto both = MakeQuarter(2);
    both->d(2, PrimeLoanRate) = 0.05f;
    both->d(2, BranchesOpen) = 2;
    both->d(2, GeneralCreditPolicy) = 4;
    both->oo(2, ChargeOffs) = 9;
    SimulateLoansAndBranches(*alone);
    SimulateLoansAndBranches(*both);
    for (int k = 1; k <= 1000; ++k) {
        // memcmp compares raw bytes, so even a NaN or a zero of the other sign in bank 1 would
        // count as a difference.
        ASSERT_EQ(std::memcmp(&alone->oo(1, k), &both->oo(1, k), sizeof(Single)), 0) << k;
    }
    for (int k = 1; k <= 125; ++k) ASSERT_EQ(alone->d(1, k).f(), both->d(1, k).f()) << k;
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(alone->glastchargeoff(1, k), both->glastchargeoff(1, k));
    // Bank 2's last charge-off takes its own ChargeOffs value of 9.
    EXPECT_EQ(both->glastchargeoff(2, 1), 9);
    // And bank 2 did compute.
    EXPECT_NE(both->oo(2, NewLoans), both->oo(1, NewLoans));
}

}  // namespace
}  // namespace tlx
