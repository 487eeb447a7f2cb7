// Competitive passes of model step 2 on banks set up by hand: the sharing of each class's pool by
// effective rates, the refusal of new commercial loans above the limits, and the spill-over.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "decisions/decision_numbers.h"
#include "simulation/model_steps.h"
#include "simulation/step2_blocks.h"
#include "state/items.h"

namespace tlx {
namespace {

// banks in play, all in one competing group (as the input stage sets it up in competitive mode)
std::unique_ptr<ModelState> MakeGroup(int banks) {
    auto model = std::make_unique<ModelState>();
    model->gnumberofbanks = static_cast<int16_t>(banks);
    model->gintparm(SwitchBanks) = static_cast<int16_t>(banks);
    model->gintparm(SwitchCompetitive) = 1;
    model->gintparm(SwitchGroupSize) = static_cast<int16_t>(banks);
    for (int b = 1; b <= banks; ++b) {
        for (int c = 1; c <= 5; ++c) model->d(b, ClassItem(PrimeLoanRate, c)) = 0.1f;
        for (int c = 1; c <= 3; ++c) model->d(b, ClassItem(MaxNewLoansPrime, c)) = 999;
    }
    return model;
}

TEST(Step2LoanSharing, LowerRateDrawsLoansFromHigherRate) {
    // Weights 10 x (0.10 / 0.09)^1.5 = 11.7121 and 10 x (0.10 / 0.11)^1.5 = 8.6678 share the pool
    // of 20 as 20 x 11.7121 / 20.3800 = 11.4938 and 8.5062. For prime the rates are grossed up by
    // 1 / (1 - MaxS(0, d11 - P281)) = 1 here (compensating balance at the free allowance).
    for (int c : {kPrime, kRealEstate, kConsumer}) {
        auto model = MakeGroup(2);
        model->P(281) = 0.1f;
        for (int b = 1; b <= 2; ++b) {
            model->d(b, CompensatingBalance) = 0.1f;
            model->oo(b, ClassItem(NewLoans, c)) = 10;
        }
        model->d(1, ClassItem(PrimeLoanRate, c)) = 0.09f;
        model->d(2, ClassItem(PrimeLoanRate, c)) = 0.11f;
        ShareNewLoans(*model);
        EXPECT_NEAR(model->oo(1, ClassItem(NewLoans, c)), 11.4938, 1e-4) << "class " << c;
        EXPECT_NEAR(model->oo(2, ClassItem(NewLoans, c)), 8.5062, 1e-4) << "class " << c;
    }
}

TEST(Step2LoanSharing, CompensatingBalanceRaisesOnlyCommercialRates) {
    // Both banks quote 0.10; bank 1 asks a compensating balance of 0.2 against an allowance of
    // 0.1, so its effective commercial rate is 0.10 / 0.9 = 0.11111 and the average 0.105556.
    // Weights: 10 x (0.105556 / 0.111111)^1.5 = 9.2595, 10 x (0.105556 / 0.1)^1.5 = 10.8448:
    // shares 20 x 9.2595 / 20.1043 = 9.2114 and 10.7886. Real-estate and consumer loans are
    // shared by their plain (equal) rates and stay at 10.
    auto model = MakeGroup(2);
    model->P(281) = model->P(282) = model->P(283) = 0.1f;
    model->d(1, CompensatingBalance) = 0.2f;
    model->d(2, CompensatingBalance) = 0.1f;
    for (int b = 1; b <= 2; ++b)
        for (int c = 1; c <= 5; ++c) model->oo(b, ClassItem(NewLoans, c)) = 10;
    ShareNewLoans(*model);
    for (int c = kPrime; c <= kMedium; ++c) {
        EXPECT_NEAR(model->oo(1, ClassItem(NewLoans, c)), 9.2114, 1e-4);
        EXPECT_NEAR(model->oo(2, ClassItem(NewLoans, c)), 10.7886, 1e-4);
    }
    for (int c : {kRealEstate, kConsumer}) {
        EXPECT_NEAR(model->oo(1, ClassItem(NewLoans, c)), 10, 1e-5);
        EXPECT_NEAR(model->oo(2, ClassItem(NewLoans, c)), 10, 1e-5);
    }
}

TEST(Step2LoanSharing, EdgeGroups) {
    // One bank: its weight is its own new loans, it keeps them (7 stays 7, 0 stays 0).
    auto one = MakeGroup(1);
    one->oo(1, NewLoans) = 7;
    ShareNewLoans(*one);
    EXPECT_NEAR(one->oo(1, NewLoans), 7, 1e-5);
    EXPECT_EQ(one->oo(1, NewLoans + 1), 0);

    // Equal rates: every bank keeps its new loans; a class with no pool stays 0 everywhere.
    auto equal = MakeGroup(3);
    equal->oo(1, NewLoans) = 5;
    equal->oo(2, NewLoans) = 15;
    equal->oo(3, NewLoans) = 30;
    ShareNewLoans(*equal);
    EXPECT_NEAR(equal->oo(1, NewLoans), 5, 1e-5);
    EXPECT_NEAR(equal->oo(2, NewLoans), 15, 1e-5);
    EXPECT_NEAR(equal->oo(3, NewLoans), 30, 1e-5);
    for (int b = 1; b <= 3; ++b) EXPECT_EQ(equal->oo(b, ClassItem(NewLoans, kHigh)), 0);
}

TEST(Step2LoanSharing, NoGroupsWithoutBanksOrGroupSize) {
    // A group size or bank count of 0 shares nothing (there would be 0 / 0 groups).
    for (auto [banks, size] : {std::pair{2, 0}, std::pair{0, 2}, std::pair{2, -1}}) {
        auto model = MakeGroup(2);
        model->d(1, PrimeLoanRate) = 0.05f;
        model->oo(1, NewLoans) = 10;
        model->oo(2, NewLoans) = 10;
        model->gintparm(SwitchBanks) = static_cast<int16_t>(banks);
        model->gintparm(SwitchGroupSize) = static_cast<int16_t>(size);
        model->gcompfactor(1, 1) = -5;
        ShareNewLoans(*model);
        SpillRefusedLoans(*model);
        EXPECT_EQ(model->oo(1, NewLoans), 10);
        EXPECT_EQ(model->oo(2, NewLoans), 10);
        EXPECT_EQ(model->gcompfactor(1, 1), -5);
        EXPECT_EQ(model->gcompgroups, 0);
    }
}

TEST(Step2LoanSharing, GroupsNeverReachPastTheLastBankInPlay) {
    // Seven banks in groups of two: 3.5 rounds to 4 groups, the last holding bank 7 alone, which
    // keeps its loans; bank 8 (not in play) is not touched.
    auto model = MakeGroup(7);
    model->gintparm(SwitchGroupSize) = 2;
    for (int b = 1; b <= 8; ++b) model->oo(b, NewLoans) = 10;
    model->d(1, PrimeLoanRate) = 0.09f;
    model->d(2, PrimeLoanRate) = 0.11f;
    model->d(7, PrimeLoanRate) = 0.05f;
    ShareNewLoans(*model);
    EXPECT_EQ(model->gcompgroups, 4);
    EXPECT_NEAR(model->oo(1, NewLoans), 11.4938, 1e-4);
    EXPECT_NEAR(model->oo(2, NewLoans), 8.5062, 1e-4);
    EXPECT_NEAR(model->oo(7, NewLoans), 10, 1e-5);
    EXPECT_EQ(model->oo(8, NewLoans), 10);

    // Five banks in groups of two: 2.5 rounds (half to even) to 2 groups; bank 5 is in none.
    auto five = MakeGroup(5);
    five->gintparm(SwitchGroupSize) = 2;
    for (int b = 1; b <= 5; ++b) five->oo(b, NewLoans) = 10;
    five->d(5, PrimeLoanRate) = 0.05f;
    ShareNewLoans(*five);
    EXPECT_EQ(five->gcompgroups, 2);
    EXPECT_EQ(five->oo(5, NewLoans), 10);
}

TEST(Step2LoanSharing, SharesOfEveryClassAddUpToThePool) {
    std::mt19937 rng(20240611);
    std::uniform_real_distribution<float> loans(0.0f, 80.0f), rates(0.04f, 0.16f), comp(0.0f, 0.3f);
    for (int banks = 1; banks <= 8; ++banks) {
        auto model = MakeGroup(banks);
        model->P(281) = 0.1f;
        model->P(282) = 0.12f;
        model->P(283) = 0.15f;
        double pool[6] = {};
        for (int b = 1; b <= banks; ++b) {
            model->d(b, CompensatingBalance) = comp(rng);
            for (int c = 1; c <= 5; ++c) {
                model->d(b, ClassItem(PrimeLoanRate, c)) = rates(rng);
                model->oo(b, ClassItem(NewLoans, c)) = loans(rng);
                pool[c] += model->oo(b, ClassItem(NewLoans, c));
            }
        }
        ShareNewLoans(*model);
        for (int c = 1; c <= 5; ++c) {
            double shared = 0;
            for (int b = 1; b <= banks; ++b) shared += model->oo(b, ClassItem(NewLoans, c));
            EXPECT_NEAR(shared, pool[c], 1e-5 * pool[c]) << banks << " banks, class " << c;
        }
    }
}

TEST(Step2LoanSharing, RefusedLoansSpillToBanksBelowTheirLimits) {
    // Prime limits 100 and 999: refused 20 and 0. The group's new loans are 170, so bank 2 gains
    // 20 x 50 / 170 = 5.882353 and ends at 55.882353; bank 1 keeps 120 (the per-bank pass caps it).
    auto model = MakeGroup(2);
    model->oo(1, NewLoans) = 120;
    model->oo(2, NewLoans) = 50;
    model->d(1, MaxNewLoansPrime) = 100;
    RefuseLoansAboveLimits(*model);
    EXPECT_EQ(model->oo(1, LoansRefused), 20);
    EXPECT_EQ(model->oo(2, LoansRefused), 0);
    SpillRefusedLoans(*model);
    EXPECT_EQ(model->oo(1, NewLoans), 120);
    EXPECT_NEAR(model->oo(2, NewLoans), 55.882353, 1e-5);
}

TEST(Step2LoanSharing, SpillThresholds) {
    struct Case {
        float refused1, refused2;  // refused loans of bank 1 and bank 2 (prime)
        float expected2;           // bank 2's new loans after the spill (it had 50 of 100)
    };
    const Case cases[] = {
        {0.0009f, 0, 50},                   // the group refused less than 0.001: nothing moves
        {4, 0.01f, 50},                     // bank 2 refused exactly 0.01: at its limit, no share
        {4, 0.0099f, 50 + 4.0099f * 0.5f},  // just below 0.01: takes (4 + 0.0099) x 50 / 100
    };
    for (const Case& k : cases) {
        auto model = MakeGroup(2);
        model->oo(1, NewLoans) = 50;
        model->oo(2, NewLoans) = 50;
        model->oo(1, LoansRefused) = k.refused1;
        model->oo(2, LoansRefused) = k.refused2;
        SpillRefusedLoans(*model);
        EXPECT_NEAR(model->oo(2, NewLoans), k.expected2, 1e-5) << k.refused1 << " " << k.refused2;
    }
}

}  // namespace
}  // namespace tlx
