// Model step 5 in whole runs of the fixture game: every bank balanced, every value finite, reruns
// identical, and the closing figures that carry from quarter to quarter kept apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "state/items.h"
#include "support/run_checks.h"

namespace tlx {
namespace {

using test::FixtureGame;
using test::FixtureOptions;

FixtureOptions Game(const std::string& competitive, int banks) {
    FixtureOptions options;
    options.banks = banks;
    options.competitive = competitive;
    options.compQuarter = "2.3";
    return options;
}

TEST(Step5RunTest, EveryBankBalancesAndStaysFiniteInBothModes) {
    for (const std::string mode : {"N", "Y"}) {
        FixtureGame game("step5_run_" + mode, Game(mode, 4));
        auto gs = game.Run();
        ASSERT_TRUE(test::RunSucceeded(gs->model)) << mode;
        EXPECT_TRUE(test::AllValuesFinite(gs->model)) << mode;
        EXPECT_TRUE(test::BalanceSheetBalances(gs->model)) << mode;
        for (int b = 1; b <= 4; ++b) {
            EXPECT_GT(gs->model.oo(b, StockPrice).f(), 0.0f) << mode << " bank " << b;
            EXPECT_GT(gs->model.oo(b, CapitalAdequacyRatio).f(), 0.0f) << mode << " bank " << b;
            EXPECT_GE(gs->model.oo(b, StockPrice).f(), gs->model.gstockfactor(18, b).f())
                << mode << " bank " << b;
            // Elements no computation writes keep the mark of the first quarter.
            for (int k = 8; k <= 18; ++k) EXPECT_EQ(gs->model.gcompratio(k, b).f(), -998.0f) << k;
        }
    }
}

TEST(Step5RunTest, RerunsAreIdenticalAndShorterRunsAgree) {
    for (const std::string mode : {"N", "Y"}) {
        FixtureGame game("step5_rerun_" + mode, Game(mode, 3));
        EXPECT_TRUE(test::RunsBitIdentical(game)) << mode;
        EXPECT_TRUE(test::PrefixAgrees(game, 9, 16)) << mode;
    }
}

TEST(Step5RunTest, LastQuarterSmoothsTheSecuritiesGainsPerShareFromTheQuarterBefore) {
    // Quarter 4.4's dividend must not land on the smoothed gains per share, which the price reads.
    FixtureGame game("step5_run_44", Game("N", 3));
    auto before = game.Run(15);
    auto last = game.Run(16);
    ASSERT_TRUE(test::RunSucceeded(last->model));
    for (int b = 1; b <= 3; ++b) {
        const double shares = last->model.oo(b, SharesIssued);
        double g = double(last->model.oo(b, AfterTaxSecuritiesGains)) / shares;
        if (float(g) > 0) g = double(float(g)) / 4;
        double expected =
            double(before->model.oo(b, SmoothedSecuritiesGainPerShare)) * 0.3 + double(float(g)) * 0.7;
        expected = std::max(0.0, double(float(expected)));
        EXPECT_EQ(last->model.oo(b, SmoothedSecuritiesGainPerShare).f(), float(expected)) << "bank " << b;
    }
}

}  // namespace
}  // namespace tlx
