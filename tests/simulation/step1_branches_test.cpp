// Branches, premises and occupancy of model step 1 on a bank set up by hand.
#include <gtest/gtest.h>

#include <memory>

#include "decisions/decision_numbers.h"
#include "simulation/step1_blocks.h"
#include "state/indicators.h"
#include "state/items.h"

namespace tlx {
namespace {

constexpr int m = 1;

// Premises rate r = P(235) - P(237) = 0.01 and P(310) = 1.5, so the replacement investment is
// q = (o617 + o618) x (0.5 x 0.01) = (20 + 180) x 0.005 = 1; depreciation 20 + 1 + 1 = 22. With
// equity 220 the capital limit min(0 + 220 - 0, 1) keeps a = 1: premises 181, index term 0.
// Occupancy: P(182) = 0 makes the effort factor 1, so it is 0.01 x 181 + P(234) 0.5 + (n + c)/8.
// Staffing: s = min(1.1, o21 x P(311) / E(31,2) / P(312) / branches) = 10 / branches.
std::unique_ptr<ModelState> MakeBranchBank() {
    auto model = std::make_unique<ModelState>();
    model->P(235) = 0.01f;
    model->P(310) = 1.5f;
    model->P(234) = 0.5f;
    model->P(311) = 1;
    model->P(312) = 1;
    model->E(ConsumerPriceIndex, 2) = 1;
    model->o(PrevAccumulatedDepreciation) = 20;
    model->o(PrevBankPremises) = 180;
    model->o(PrevTotalEquity) = 220;
    model->o(PrevBranchIndex) = 10;
    model->o(Branches) = 10;
    model->o(Salaries) = 10;
    return model;
}

TEST(Step1BranchesTest, PremisesCarryForwardWithReplacementInvestment) {
    auto model = MakeBranchBank();
    SimulateBranches(*model, m);
    EXPECT_EQ(model->o(BranchesAtStart), 10);
    EXPECT_NEAR(model->o(AccumulatedDepreciation), 22, 1e-5);
    EXPECT_NEAR(model->o(BankPremises), 181, 1e-4);
    EXPECT_NEAR(model->o(OccupancyExpense), 2.31, 1e-6);
    // Index: (10 + 0) x 0.6 + 10 x 0.4 x 1 = 10, so no growth.
    EXPECT_NEAR(model->o(BranchIndex), 10, 1e-5);
    EXPECT_NEAR(model->gbranchgrowth, 0, 1e-6);
}

// The premises addition that capital allowed joins each of the new prime, high and medium loans at
// the end of the pass: the replacement investment, or the last opening tried.
TEST(Step1BranchesTest, ThePremisesAdditionJoinsTheNewLoans) {
    const struct {
        const char* name;
        float open, equity;
        double addition;
    } cases[] = {
        {"replacement only", 0, 220, 1},
        {"two branches opened", 2, 400, 54},
        // 54 for two, then 1.5 x (181 + 1) / 10 = 27.3 for one; capital 180 - 181 allows -1.
        {"no capital for an opening", 2, 180, -1},
    };
    for (const auto& c : cases) {
        auto model = MakeBranchBank();
        model->d(m, BranchesOpen) = c.open;
        model->o(PrevTotalEquity) = c.equity;
        SimulateBranches(*model, m);
        SimulateLettersOfCredit(*model, m);  // no letters outstanding: the addition alone
        for (int k = 1; k <= 3; ++k) EXPECT_NEAR(model->o(NewLoans - 1 + k), c.addition, 1e-4) << c.name << k;
    }
}

TEST(Step1BranchesTest, CapitalCutsTheInvestmentAndTheIndex) {
    auto model = MakeBranchBank();
    model->o(PrevTotalEquity) = 0.5f;  // a = min(0.5, 1) = 0.5
    SimulateBranches(*model, m);
    EXPECT_NEAR(model->o(BankPremises), 180.5, 1e-4);
    // Index before smoothing: (0.5 - 1) x 10 / 180.5 = -0.0277008; then x 0.6 with last
    // quarter's 10 and + 4: (10 - 0.0277008) x 0.6 + 4 = 9.9833795.
    EXPECT_NEAR(model->o(BranchIndex), 9.9833795, 1e-5);
}

TEST(Step1BranchesTest, OpeningsAndClosingsAsDecided) {
    struct {
        const char* name;
        float close, open, equity;
        double branches, premises, occupancy, flag;
    } cases[] = {
        // Two new branches at 1.5 x 180 / 10 each: q = 54 <= capital 400 - 181.
        {"open 2", 0, 2, 400, 12, 235, 2.56, 0},
        // Capital 220 - 181 = 39 < 54: flag, then one branch priced from the premises less that
        // limit: 1 x 1.5 x (181 - 39) / 10 = 21.3 <= 39.
        {"open 2, capital for 1", 0, 2, 220, 11, 202.3, 2.56, 1},
        // Capital 180 - 181 = -1: neither try succeeds.
        {"open 2, no capital", 0, 2, 180, 10, 181, 2.56, 1},
        {"open 3 acts as 2", 0, 3, 400, 12, 235, 2.56, 0},
        {"negative acts as 0", -1, -1, 400, 10, 181, 2.31, 0},
        // 1.5 branches: q = 1.5 x 1.5 x 18 = 40.5.
        {"open 1.5", 0, 1.5f, 400, 11.5, 221.5, 2.4975, 0},
        // Close 1: premises and depreciation shrink by a tenth.
        {"close 1", 1, 0, 400, 9, 162.9, 2.435, 0},
        // Opening and closing in one quarter does neither; no branch-change term.
        {"open 2 and close 1", 1, 2, 400, 10, 181, 2.31, 0},
    };
    for (const auto& c : cases) {
        auto model = MakeBranchBank();
        model->d(m, BranchesClose) = c.close;
        model->d(m, BranchesOpen) = c.open;
        model->o(PrevTotalEquity) = c.equity;
        SimulateBranches(*model, m);
        EXPECT_NEAR(model->o(Branches), c.branches, 1e-6) << c.name;
        EXPECT_NEAR(model->o(BankPremises), c.premises, 1e-4) << c.name;
        EXPECT_NEAR(model->o(OccupancyExpense), c.occupancy, 1e-6) << c.name;
        EXPECT_EQ(model->o(BranchFlag), c.flag) << c.name;
    }
}

TEST(Step1BranchesTest, ClosingTakesItsShareOfDepreciationAndTheIndex) {
    auto model = MakeBranchBank();
    model->d(m, BranchesClose) = 1;
    SimulateBranches(*model, m);
    EXPECT_NEAR(model->o(AccumulatedDepreciation), 19.8, 1e-5);  // 9 x 22 / 10
    // Index: 0 - 1, then (10 - 1) x 0.6 + 9 x 0.4 x min(1.1, 10 / 9) = 5.4 + 3.96 = 9.36.
    EXPECT_NEAR(model->o(BranchIndex), 9.36, 1e-5);
    EXPECT_NEAR(model->gbranchgrowth, -0.064, 1e-6);
}

TEST(Step1BranchesTest, BranchCountBelowOneIsRaisedToOne) {
    auto model = MakeBranchBank();
    model->o(Branches) = 0;
    SimulateBranches(*model, m);
    EXPECT_EQ(model->o(Branches), 1);
    EXPECT_EQ(model->o(BranchesAtStart), 0);
}

TEST(Step1BranchesTest, BranchGrowthFromTheSmoothedIndex) {
    const struct {
        float lastIndex, salaries;
        double growth;
    } cases[] = {
        {10, 20, 0.04},  // staffing capped at 1.1: 6 + 4.4 = 10.4
        {1.5f, 10, 1},   // last index below 2: growth 100 %
        {2, 10, 1.6},    // (2 + 0) x 0.6 + 10 x 0.4 x 1 = 5.2; 5.2 / 2 - 1
    };
    for (const auto& c : cases) {
        auto model = MakeBranchBank();
        model->o(PrevBranchIndex) = c.lastIndex;
        model->o(Salaries) = c.salaries;
        SimulateBranches(*model, m);
        EXPECT_NEAR(model->gbranchgrowth, c.growth, 1e-6) << c.lastIndex;
        // The loans and deposits of step 2 read the growth from the bank's items.
        EXPECT_NEAR(model->o(BranchGrowthOrRealEstateBook), c.growth, 1e-6) << c.lastIndex;
    }
}

}  // namespace
}  // namespace tlx
