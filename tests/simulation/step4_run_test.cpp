// Model step 4 in whole runs of the fixture game: finite, balanced, identical on a rerun and
// agreeing with a shorter run; the ladders, syndicated loans and salaries as a run leaves them; and
// the "IDE" dump, which writes a row per bank and quarter and changes no figure.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "commands/run_game.h"
#include "decisions/decision_numbers.h"
#include "platform/developer_sheet.h"
#include "platform/program_info.h"
#include "simulation/cycle_runner.h"
#include "simulation/step4_blocks.h"
#include "state/items.h"
#include "support/run_checks.h"

namespace tlx {
namespace {

using test::FixtureGame;
using test::FixtureOptions;

FixtureOptions Options(int banks) {
    FixtureOptions opts;
    opts.banks = banks;
    opts.competitive = "N";
    return opts;
}

TEST(Step4RunTest, WholeRunIsFiniteBalancedRepeatableAndPrefixConsistent) {
    FixtureGame game("step4_run", Options(3));
    auto gs = game.Run();
    ASSERT_TRUE(test::RunSucceeded(gs->model));
    EXPECT_TRUE(test::AllValuesFinite(gs->model));
    EXPECT_TRUE(test::BalanceSheetBalances(gs->model));
    EXPECT_TRUE(test::RunsBitIdentical(game));
    EXPECT_TRUE(test::PrefixAgrees(game, 8, 16));
    EXPECT_EQ(gs->model.gintparm(9), 3);
    for (int b = 1; b <= 3; ++b) {
        // The bills bought this quarter, before any pledging top-up.
        EXPECT_EQ(gs->model.dd(b, TreasuryBillsAfterPurchases).f(), gs->model.d(b, BuyTreasuryBills).f())
            << b;
        EXPECT_GT(gs->model.oo(b, MunicipalSecurities).f(), 0.0f) << b;
        EXPECT_GT(gs->model.oo(b, GovtNotesInterest).f(), 0.0f) << b;
        EXPECT_GT(gs->model.oo(b, Salaries).f(), 0.0f) << b;
        EXPECT_EQ(gs->model.oo(b, SalariesAndBenefits).f(),
                  float(double(gs->model.oo(b, Benefits)) + double(gs->model.oo(b, Salaries))))
            << b;
        EXPECT_GE(gs->model.oo(b, UnpledgedGovernments).f(), -1e-3f) << b;
    }
}

TEST(Step4RunTest, SyndicatedLadderRollsOnceAQuarterWithinTheOffer) {
    FixtureGame game("step4_syndicated", Options(2));
    auto before = game.Run(15);
    auto last = game.Run(16);
    ASSERT_TRUE(test::RunSucceeded(before->model));
    ASSERT_TRUE(test::RunSucceeded(last->model));
    for (int b = 1; b <= 2; ++b) {
        // Bought at most what was offered the quarter before.
        EXPECT_LE(last->model.d(b, SyndicatedBought).f(), before->model.dd(b, SyndicatedAvailable).f()) << b;
        EXPECT_EQ(last->model.dd(b, SyndicatedNewLoans).f(), last->model.d(b, SyndicatedBought).f()) << b;
        // Every slot moved down by one; slot 3 lost the charge-offs to step 1 before the roll.
        for (int k = 0; k <= 7; ++k) {
            EXPECT_EQ(last->model.dd(b, 30 + k).f(), before->model.dd(b, 31 + k).f())
                << b << " rate slot " << k;
            if (k == 2) continue;
            EXPECT_EQ(last->model.dd(b, 20 + k).f(), before->model.dd(b, 21 + k).f()) << b << " slot " << k;
        }
        EXPECT_EQ(last->model.dd(b, SyndicatedBeginBalance).f(), before->model.dd(b, SyndicatedLoans).f())
            << b;
    }
}

TEST(Step4RunTest, MunicipalHoldingsEqualTheLadderValueJustAfterAging) {
    // The ladders as the fixture game builds them by 3.1, run once more through the step's
    // portfolio blocks: right after aging o(11) and o(131) hold the same value, bit for bit.
    FixtureGame game("step4_aging", Options(3));
    auto gs = game.Run(9);
    ASSERT_TRUE(test::RunSucceeded(gs->model));
    for (int m = 1; m <= 3; ++m) {
        for (int k = 1; k <= 1000; ++k) gs->model.o(k) = gs->model.oo(m, k);
        for (int k = 1; k <= 150; ++k) gs->model.o(k) = 0;  // the input stage clears the quarter's items
        ApplyMuniDefaults(gs->model, m);
        ClearTradeTables(gs->model, m);
        ApplySaleOrders(gs->model, m);
        BuySecurities(gs->model, m);
        AgeAndPriceLadders(gs->model, m);
        EXPECT_GT(gs->model.o(MunicipalSecurities).f(), 0.0f) << m;
        EXPECT_EQ(gs->model.o(MunicipalSecurities).f(), gs->model.o(MunicipalMarketValue).f()) << m;
    }
}

TEST(Step4RunTest, SaleOrdersOfAQuarterAreRecordedCountedAndFunded) {
    // Bank 2 in 3.1 (cycle 9): 5 of 5-year notes maturing in 4.1 (n = 4, year bucket 1), 3 of
    // Series B maturing in 5.4 (n = 11, bucket 3), and an order with no amount, which is counted but
    // sells nothing.
    FixtureGame game("step4_sales", Options(3));
    auto plain = game.Run(9);
    ASSERT_TRUE(test::RunSucceeded(plain->model));
    const auto order = [&game](int j, float label, float amount, float type) {
        game.SetDecision(2, 9, SecuritiesSale + 3 * (j - 1), label);
        game.SetDecision(2, 9, SecuritiesSale + 3 * (j - 1) + 1, amount);
        game.SetDecision(2, 9, SecuritiesSale + 3 * (j - 1) + 2, type);
    };
    order(1, 4.1f, 5, 5);
    order(2, 5.4f, 3, 9);
    order(3, 5.2f, 0, 8);
    auto gs = game.Run(9);
    ASSERT_TRUE(test::RunSucceeded(gs->model));
    EXPECT_TRUE(test::AllValuesFinite(gs->model));
    EXPECT_TRUE(test::BalanceSheetBalances(gs->model));
    EXPECT_EQ(gs->model.oo(2, SecuritiesSaleCount).f(), plain->model.oo(2, SecuritiesSaleCount).f() + 3);
    EXPECT_NEAR(gs->model.gsellgov(2, 1), 5, 1e-4);
    EXPECT_NEAR(gs->model.gsellgov(2, 11), 5, 1e-4);
    EXPECT_NEAR(gs->model.gsellmuni(2, 3), 3, 1e-4);
    EXPECT_NEAR(gs->model.gsellmuni(2, 11), 3, 1e-4);
    // The other banks' trades are their own.
    for (int b : {1, 3}) {
        EXPECT_EQ(gs->model.gsellgov(b, 11).f(), plain->model.gsellgov(b, 11).f()) << b;
        EXPECT_EQ(gs->model.gsellmuni(b, 11).f(), plain->model.gsellmuni(b, 11).f()) << b;
    }
}

TEST(Step4RunTest, DeveloperDumpWritesEveryBankAndQuarterAndChangesNoFigure) {
    FixtureGame game("step4_ide", Options(2));
    auto plain = game.Run(7);
    ASSERT_TRUE(test::RunSucceeded(plain->model));
    std::filesystem::remove(DeveloperSheet::DefaultPath());

    auto dumped = game.Open();
    ResetModelState(dumped->model);
    dumped->model.gdevide = -1;
    RunGame(*dumped);
    ASSERT_TRUE(test::RunSucceeded(dumped->model));
    EXPECT_TRUE(test::ImagesIdentical(test::CaptureBankVectors(plain->model),
                                      test::CaptureBankVectors(dumped->model)));

    const DeveloperSheet sheet(DeveloperSheet::DefaultPath());
    EXPECT_EQ(sheet.CellText(2, 3), "gcurcycle");
    // Row 15 x m + c - 5: bank 2 in quarter 1.3 (cycle 3) sits in row 28, its last quarter 2.3
    // (cycle 7) in row 32.
    EXPECT_EQ(sheet.CellText(28, 2), "00002.00000");
    EXPECT_EQ(sheet.CellText(28, 3), "1.3");
    EXPECT_EQ(sheet.CellText(32, 3), "2.3");
    EXPECT_EQ(sheet.CellText(17, 3), "2.3");  // bank 1, cycle 7
    EXPECT_EQ(sheet.CellText(33, 3), "");
    SetProgramFolderForTesting("");
}

}  // namespace
}  // namespace tlx
