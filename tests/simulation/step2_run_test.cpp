// Model step 2 in whole runs of the fixture game, with and without competitive mode (from 2.4):
// every bank finite and balanced, reruns identical, no competition before 2.4, and in a
// competitive quarter the new loans of every class shared out exactly from the pool.
#include <gtest/gtest.h>

#include <string>

#include "simulation/model_steps.h"
#include "simulation/prepare_quarter.h"
#include "simulation/step2_blocks.h"
#include "state/items.h"
#include "support/run_checks.h"

namespace tlx {
namespace {

using test::FixtureGame;
using test::FixtureOptions;

constexpr int kCycle23 = 7;  // quarter 2.3
constexpr int kCycle24 = 8;  // quarter 2.4, the first competitive quarter of the fixture

FixtureOptions Game(const std::string& competitive, int banks) {
    FixtureOptions options;
    options.banks = banks;
    options.competitive = competitive;
    options.compQuarter = "2.4";
    return options;
}

TEST(Step2RunTest, BothModesRunFiniteAndBalanced) {
    for (const std::string mode : {"N", "Y"}) {
        FixtureGame game("step2_run_" + mode, Game(mode, 4));
        auto gs = game.Run();
        ASSERT_TRUE(test::RunSucceeded(gs->model)) << mode;
        EXPECT_TRUE(test::AllValuesFinite(gs->model)) << mode;
        EXPECT_TRUE(test::BalanceSheetBalances(gs->model)) << mode;
        EXPECT_TRUE(test::RunsBitIdentical(game)) << mode;
        EXPECT_TRUE(test::PrefixAgrees(game, kCycle24, 16)) << mode;
        for (int b = 1; b <= 4; ++b) {
            EXPECT_GT(gs->model.oo(b, CommercialLoans).f(), 0.0f) << mode << " bank " << b;
            EXPECT_GT(gs->model.oo(b, TotalDeposits).f(), 0.0f) << mode << " bank " << b;
        }
    }
}

TEST(Step2RunTest, CompetitionStartsAtItsQuarter) {
    FixtureGame own("step2_from24_N", Game("N", 3));
    FixtureGame shared("step2_from24_Y", Game("Y", 3));
    // Up to 2.3 the two games are the same game.
    EXPECT_TRUE(test::ImagesIdentical(test::CaptureBankVectors(own.Run(kCycle23)->model),
                                      test::CaptureBankVectors(shared.Run(kCycle23)->model)));
    // In 2.4 the banks' different rates move new loans between them.
    auto a = own.Run(kCycle24);
    auto b = shared.Run(kCycle24);
    ASSERT_TRUE(test::RunSucceeded(a->model));
    ASSERT_TRUE(test::RunSucceeded(b->model));
    bool moved = false;
    for (int bank = 1; bank <= 3; ++bank) {
        for (int c = 1; c <= 5; ++c) {
            moved = moved ||
                    a->model.oo(bank, ClassItem(NewLoans, c)) != b->model.oo(bank, ClassItem(NewLoans, c));
        }
    }
    EXPECT_TRUE(moved);
}

TEST(Step2RunTest, SharedNewLoansAddUpToThePool) {
    // Run to the close of 2.3, then step through 2.4 by hand: the pool of each class is what
    // model step 1 leaves over all banks; after model step 2 (the fixture's limits are 999) the
    // banks' new loans of the class add up to it.
    FixtureGame game("step2_pool", Game("Y", 4));
    auto gs = game.Run(kCycle23);
    ASSERT_TRUE(test::RunSucceeded(gs->model));
    gs->model.gcurrentcycle = kCycle24;
    PrepareQuarter(gs->model, gs->decisions);
    ASSERT_EQ(gs->model.grunfailed, 0);
    ASSERT_EQ(gs->model.gintparm(SwitchCompetitive), 1);
    SimulateLoansAndBranches(gs->model);
    double pool[6] = {};
    for (int b = 1; b <= 4; ++b)
        for (int c = 1; c <= 5; ++c) pool[c] += gs->model.oo(b, ClassItem(NewLoans, c));

    SimulateDepositsAndServices(gs->model);
    for (int c = 1; c <= 5; ++c) {
        ASSERT_GT(pool[c], 0) << "class " << c;
        double shared = 0;
        for (int b = 1; b <= 4; ++b) shared += gs->model.oo(b, ClassItem(NewLoans, c));
        EXPECT_NEAR(shared, pool[c], 1e-5 * pool[c]) << "class " << c;
    }
}

TEST(Step2RunTest, CohortAndCdLabelsFollowTheQuarter) {
    // After a run to 3.3 the cohorts were made in 3.2, 3.1 and 2.4 and the first CD slots mature
    // in 3.4; reports print these labels beside the figures.
    FixtureGame game("step2_labels", Game("N", 2));
    auto gs = game.Run(11);
    ASSERT_TRUE(test::RunSucceeded(gs->model));
    for (int b = 1; b <= 2; ++b) {
        EXPECT_EQ(gs->model.oo(b, CohortLabel).f(), 3.2f) << b;
        EXPECT_EQ(gs->model.oo(b, CohortLabel + 1).f(), 3.1f) << b;
        EXPECT_EQ(gs->model.oo(b, CohortLabel + 2).f(), 2.4f) << b;
        EXPECT_EQ(gs->model.oo(b, 783).f(), 3.4f) << b;
    }
}

}  // namespace
}  // namespace tlx
