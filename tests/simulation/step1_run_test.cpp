// Model step 1 in whole runs of a fixture game (three banks, quarters 1.1 to 3.1, not
// competitive): finite, identical on a rerun, a shorter run agreeing with a longer one, and one
// bank's figures untouched by another bank's decisions.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "decisions/decision_numbers.h"
#include "state/items.h"
#include "support/run_checks.h"

namespace tlx {
namespace {

using test::FixtureGame;
using test::FixtureOptions;

constexpr int kQuarter31 = 9;  // cycle of quarter 3.1

FixtureOptions Options() {
    FixtureOptions opts;
    opts.banks = 3;
    opts.currentCycle = kQuarter31;
    opts.competitive = "N";
    return opts;
}

TEST(Step1RunTest, RunIsFiniteIdenticalOnRerunAndAgreesWithAShorterRun) {
    FixtureGame game("step1_run", Options());
    auto gs = game.Run();
    ASSERT_TRUE(test::RunSucceeded(gs->model));
    EXPECT_TRUE(test::AllValuesFinite(gs->model));
    EXPECT_TRUE(test::RunsBitIdentical(game));
    EXPECT_TRUE(test::PrefixAgrees(game, 7, kQuarter31));
    // Step 1's own results are in play: branches, new loans, letters of credit.
    for (int b = 1; b <= 3; ++b) {
        EXPECT_GT(gs->model.oo(b, Branches).f(), 0.0f) << b;
        EXPECT_GT(gs->model.oo(b, LocEndBalance).f(), 0.0f) << b;
        EXPECT_GT(gs->model.oo(b, NewLoans + 3).f(), 0.0f) << b;
    }
}

// Bank b's vectors of a state, compared bit for bit.
::testing::AssertionResult SameBank(const ModelState& a, const ModelState& b, int bank) {
    for (int k = 0; k <= 1000; ++k) {
        if (std::memcmp(&a.oo(bank, k), &b.oo(bank, k), sizeof(Single)) != 0) {
            return ::testing::AssertionFailure()
                   << "oo(" << bank << ", " << k << "): " << a.oo(bank, k) << " vs " << b.oo(bank, k);
        }
    }
    for (int k = 0; k <= 140; ++k) {
        if (std::memcmp(&a.dd(bank, k), &b.dd(bank, k), sizeof(Single)) != 0) {
            return ::testing::AssertionFailure()
                   << "dd(" << bank << ", " << k << "): " << a.dd(bank, k) << " vs " << b.dd(bank, k);
        }
    }
    for (int k = 0; k <= 125; ++k) {
        if (std::memcmp(&a.d(bank, k), &b.d(bank, k), sizeof(Single)) != 0) {
            return ::testing::AssertionFailure()
                   << "d(" << bank << ", " << k << "): " << a.d(bank, k) << " vs " << b.d(bank, k);
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(Step1RunTest, AnotherBanksDecisionsLeaveABanksFiguresAlone) {
    FixtureGame game("step1_isolation", Options());
    auto first = game.Run();
    ASSERT_TRUE(test::RunSucceeded(first->model));

    // Bank 3 decides very differently from 2.2 on: every decision step 1 reads.
    for (int cycle = 6; cycle <= kQuarter31; ++cycle) {
        game.SetDecision(3, cycle, PrimeLoanRate, game.Decision(3, cycle, PrimeLoanRate) - 0.01f);
        game.SetDecision(3, cycle, RealEstateLoanRate, game.Decision(3, cycle, RealEstateLoanRate) + 0.01f);
        game.SetDecision(3, cycle, ConsumerLoanRate, game.Decision(3, cycle, ConsumerLoanRate) - 0.005f);
        game.SetDecision(3, cycle, MoneyMarketRate, game.Decision(3, cycle, MoneyMarketRate) + 0.005f);
        game.SetDecision(3, cycle, BusinessDevelopmentBudget, 1.5f);
        game.SetDecision(3, cycle, NewBusinessEffort, 0.8f);
        game.SetDecision(3, cycle, SalaryPolicy, 3);
        game.SetDecision(3, cycle, GeneralCreditPolicy, 4);
        game.SetDecision(3, cycle, LetterOfCreditPolicy, 4);
        game.SetDecision(3, cycle, BranchesOpen, 2);
        game.SetDecision(3, cycle, SellOldLoans, 20);
        game.SetDecision(3, cycle, OfficerEffortRealEstate, 0.3f);
    }
    auto second = game.Run();
    ASSERT_TRUE(test::RunSucceeded(second->model));
    EXPECT_FALSE(SameBank(first->model, second->model, 3));  // the change did reach bank 3
    EXPECT_TRUE(SameBank(first->model, second->model, 2));
    EXPECT_TRUE(SameBank(first->model, second->model, 1));
}

}  // namespace
}  // namespace tlx
