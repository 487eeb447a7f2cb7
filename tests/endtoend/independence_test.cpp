// Outside competitive mode every bank is a world of its own: what one team decides never moves
// another bank's figures. In competitive mode the banks share the new loans only from the
// competitive quarter on.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "commands/game_state.h"
#include "decisions/decision_numbers.h"
#include "endtoend/fixture_games.h"
#include "support/run_checks.h"
#include "support/test_paths.h"

namespace tlx {
namespace {

using endtoend::FixtureGame;
using endtoend::FixtureVariant;

constexpr int kChangedBank = 3;

// Bank 3 turns from the cautious team into a reckless one from 2.2 on: loan rates at the bottom
// of the form's range, a loose credit policy, a large budget and no securities.
void MakeBankReckless(const FixtureGame& game) {
    const int from = endtoend::kFirstDecidedCycle, to = endtoend::kLastCycle;
    for (int k : {PrimeLoanRate, HighLoanRate, MediumLoanRate})
        game.SetDecision(kChangedBank, from, to, k, 0.085f);
    game.SetDecision(kChangedBank, from, to, RealEstateLoanRate, 0.08f);
    game.SetDecision(kChangedBank, from, to, ConsumerLoanRate, 0.1f);
    game.SetDecision(kChangedBank, from, to, GeneralCreditPolicy, 4);
    game.SetDecision(kChangedBank, from, to, BusinessDevelopmentBudget, 9);
    game.SetDecision(kChangedBank, from, to, BuyTreasuryBills, 0);
    game.SetDecision(kChangedBank, from, to, NewCDs90Day, 400);
}

// The bank's rows of the per-bank vectors (oo, oolast, dd, d) agree bit for bit.
::testing::AssertionResult BankIdentical(const GameState& a, const GameState& b, int bank) {
    auto row = [&](const auto& x, const auto& y, const char* name, int lo,
                   int hi) -> ::testing::AssertionResult {
        for (int k = lo; k <= hi; ++k) {
            const float u = x(bank, k), v = y(bank, k);
            if (std::memcmp(&u, &v, sizeof u) != 0)
                return ::testing::AssertionFailure()
                       << name << "(" << bank << ", " << k << ") = " << u << " against " << v;
        }
        return ::testing::AssertionSuccess();
    };
    if (auto r = row(a.model.oo, b.model.oo, "oo", 0, 1000); !r) return r;
    if (auto r = row(a.model.oolast, b.model.oolast, "oolast", 0, 1000); !r) return r;
    if (auto r = row(a.model.dd, b.model.dd, "dd", 0, 140); !r) return r;
    return row(a.model.d, b.model.d, "d", 0, 125);
}

class IndependenceTest : public ::testing::TestWithParam<int> {};

TEST_P(IndependenceTest, OtherBanksDoNotNoticeAChangedTeamOutsideCompetitiveMode) {
    FixtureVariant setup;
    setup.economy = GetParam();
    setup.position = GetParam() % 2 + 1;
    FixtureGame game(test::ScratchDir("endtoend_indep_" + setup.Name()), setup);
    auto before = game.Run();
    ASSERT_TRUE(test::RunSucceeded(before->model));
    MakeBankReckless(game);
    auto after = game.Run();
    ASSERT_TRUE(test::RunSucceeded(after->model));

    EXPECT_FALSE(BankIdentical(*before, *after, kChangedBank)) << "the change must reach bank 3";
    for (int b = 1; b <= setup.banks; ++b) {
        if (b == kChangedBank) continue;
        EXPECT_TRUE(BankIdentical(*before, *after, b)) << "bank " << b;
    }
}

INSTANTIATE_TEST_SUITE_P(AllEconomies, IndependenceTest, ::testing::Range(1, 9),
                         [](const auto& c) { return "e" + std::to_string(c.param); });

TEST(IndependenceTest, CompetitiveBanksShareTheMarketOnlyFromTheCompetitiveQuarter) {
    FixtureVariant setup;
    setup.economy = 2;
    setup.competitive = true;  // from 2.4
    FixtureGame game(test::ScratchDir("endtoend_indep_" + setup.Name()), setup);
    constexpr int kBeforeCompetition = 7;  // 2.3
    auto early = game.Run(kBeforeCompetition);
    auto full = game.Run();
    ASSERT_TRUE(test::RunSucceeded(early->model));
    ASSERT_TRUE(test::RunSucceeded(full->model));
    MakeBankReckless(game);
    auto earlyChanged = game.Run(kBeforeCompetition);
    auto fullChanged = game.Run();
    ASSERT_TRUE(test::RunSucceeded(earlyChanged->model));
    ASSERT_TRUE(test::RunSucceeded(fullChanged->model));

    int banksMoved = 0;
    for (int b = 1; b <= setup.banks; ++b) {
        if (b == kChangedBank) continue;
        EXPECT_TRUE(BankIdentical(*early, *earlyChanged, b)) << "bank " << b << " before 2.4";
        if (!BankIdentical(*full, *fullChanged, b)) ++banksMoved;
    }
    // Bank 3's cheap loans draw new loans away from the others once they compete.
    EXPECT_EQ(banksMoved, setup.banks - 1);
}

}  // namespace
}  // namespace tlx
