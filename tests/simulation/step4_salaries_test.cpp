// Model step 4: salaries, benefits, the late charges to other expenses and the "IDE" dump.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "decisions/decision_numbers.h"
#include "platform/developer_sheet.h"
#include "platform/program_info.h"
#include "simulation/step4_blocks.h"
#include "state/indicators.h"
#include "state/items.h"
#include "support/test_paths.h"

namespace tlx {
namespace {

constexpr int m = 2;

// Premises of 160 alone give salaries of 160 x 0.25 / 4 = 10; prices flat; no return on equity
// (cycle 1) and a steady business-development budget.
std::unique_ptr<ModelState> SalaryState(float policy) {
    auto model = std::make_unique<ModelState>();
    model->o(BankPremises) = 160;
    model->E(ConsumerPriceIndex, 1) = 1;
    model->E(ConsumerPriceIndex, 2) = 1;
    model->d(m, SalaryPolicy) = policy;
    model->gcurrentcycle = 1;
    return model;
}

TEST(Step4SalariesTest, SalariesFromVolumes) {
    auto model = SalaryState(1);
    model->o(PrivateCDs) = 100;               // x 0.005
    model->o(PrevTotalSecurities) = 200;      // x 0.0025
    model->o(PublicDemandDeposits) = 100;     // x 0.008
    model->o(RegularCheckingDeposits) = 100;  // x 0.0125
    model->dd(m, SyndicatedLoans) = 1000;     // x 0.00063 after the quarter's division
    model->o(PrevSalaries) = 100;             // x 0.00313
    ComputeSalaries(*model, m);
    // (0.5 + 0.5 + 0.8 + 1.25 + 40) / 4 = 10.7625; + 0.63; + 0.313 = 11.7055.
    EXPECT_FLOAT_EQ(model->o(Salaries).f(), 11.7055f);
    EXPECT_EQ(model->o(Benefits).f(), 0.0f);
}

TEST(Step4SalariesTest, BenefitsBySalaryPolicy) {
    // Prices rise 2 % over the quarter: k = 1 / 1.02.
    const double k = double(float(1 / 1.02f));
    const double raise = (1 - k + 0.0001) * 10;
    const struct {
        float policy;
        double salaries, benefits;
    } cases[] = {
        {0, 10 + raise, 0},  // the raise stays in salaries; no benefits
        {1, 10, 0},         {2, 10, 0.75}, {3, 10, 1.5}, {4, 10, 0},
    };
    for (const auto& c : cases) {
        auto model = SalaryState(c.policy);
        model->E(ConsumerPriceIndex, 2) = 1.02;
        model->o(PrevBenefits) = 0.25;
        model->o(PrevSalaries) = 0;
        ComputeSalaries(*model, m);
        EXPECT_FLOAT_EQ(model->o(Salaries).f(), float(c.salaries)) << "policy " << c.policy;
        EXPECT_FLOAT_EQ(model->o(Benefits).f(), float(c.benefits)) << "policy " << c.policy;
        EXPECT_FLOAT_EQ(model->o(SalariesAndBenefits).f(), float(c.salaries + c.benefits))
            << "policy " << c.policy;
        EXPECT_FLOAT_EQ(model->o(PrevSalariesAndBenefits).f(), 0.25f);
    }
    // Flat prices still raise salaries by 0.0001 under policy 0.
    auto model = SalaryState(0);
    ComputeSalaries(*model, m);
    EXPECT_FLOAT_EQ(model->o(Salaries).f(), 10.001f);
}

TEST(Step4SalariesTest, CatchUpChargeWhenReturnsRunAboveThePolicy) {
    // Policy 3 allows 0.5. Returns R = (0 + o(643)) / (0 + 8) x 4 = o(643) / 2; prices rise 2 %,
    // so 10 x (1 - k) x 0.75 = 0.1470588 per unit of the factor MinS(3, (R - 0.5) x 10 + 1).
    const double k = double(float(1 / 1.02f));
    const double unit = 10 * (1 - k) * 0.75;
    const struct {
        float netIncome;
        double charge;
    } cases[] = {{1.0f, 0},          // R = 0.5: equal to the threshold, nothing
                 {0.9f, 0},          // below
                 {1.2f, 2 * unit},   // R = 0.6
                 {1.4f, 3 * unit},   // R = 0.7: the cap
                 {2.0f, 3 * unit}};  // R = 1.0
    for (const auto& c : cases) {
        auto model = SalaryState(3);
        model->gcurrentcycle = 6;
        model->E(ConsumerPriceIndex, 2) = 1.02;
        model->o(PrevNetIncome) = c.netIncome;
        model->o(PrevTotalEquity) = 8;
        model->o(OtherExpenses) = 1;
        ComputeSalaries(*model, m);
        EXPECT_NEAR(model->o(OtherExpenses), 1 + c.charge, 2e-6) << "net income " << c.netIncome;
    }
}

TEST(Step4SalariesTest, ReturnIncludesLastQuartersSecuritiesGainAndIsZeroInTheFirstQuarter) {
    auto model = SalaryState(0);
    model->gcurrentcycle = 6;
    model->gsecgainaftertax(m) = 1;
    model->o(PrevNetIncome) = 1;
    model->o(PrevTotalEquity) = 9;
    ComputeSalaries(*model, m);
    EXPECT_FLOAT_EQ(model->gtemp5.f(), 0.8f);  // (1 + 1) / (1 + 9) x 4
    // Flat prices: no catch-up charge even above the threshold.
    EXPECT_EQ(model->o(OtherExpenses).f(), 0.0f);

    model = SalaryState(0);
    model->E(ConsumerPriceIndex, 2) = 1.02;
    model->o(PrevNetIncome) = 5;
    model->o(PrevTotalEquity) = 1;
    ComputeSalaries(*model, m);  // cycle 1
    EXPECT_EQ(model->gtemp5.f(), 0.0f);
    EXPECT_EQ(model->o(OtherExpenses).f(), 0.0f);
}

TEST(Step4SalariesTest, SharpBusinessDevelopmentCutIsCharged) {
    // A budget typed at exactly 70 % of the last one is no sharp cut, also where 70 % of the
    // last budget is no whole number (3 -> 2.1, 3.2 -> 2.24); a cent below it is.
    const struct {
        float last, now;
        double charge;
    } cases[] = {{10, 7, 0},   {10, 6.9f, 3.1},  {10, 12, 0},      {0, 0, 0},          {10, 0, 10},
                 {3, 2.1f, 0}, {3, 2.09f, 0.91}, {3.2f, 2.24f, 0}, {3.2f, 2.23f, 0.97}};
    for (const auto& c : cases) {
        auto model = SalaryState(1);
        model->glastbizdev(m) = c.last;
        model->d(m, BusinessDevelopmentBudget) = c.now;
        ComputeSalaries(*model, m);
        EXPECT_NEAR(model->o(OtherExpenses), c.charge, 1e-6) << c.last << " -> " << c.now;
    }
}

TEST(Step4SalariesTest, DeveloperDumpWritesOneRowPerBankAndQuarter) {
    const auto dir = test::ScratchDir("step4_ide");
    SetProgramFolderForTesting(dir.string());
    auto model = SalaryState(0);
    model->gdevide = -1;
    model->gcurrentcycle = 6;
    model->gcurcycle = 2.2f;
    model->E(ConsumerPriceIndex, 2) = 1.02;
    model->o(FrbBorrowing) = 12.5;
    model->o(PrevSalaries) = -3;
    model->dd(m, SyndicatedLoans) = 7;
    ComputeSalaries(*model, m);

    const DeveloperSheet sheet(DeveloperSheet::DefaultPath());
    EXPECT_EQ(sheet.CellText(2, 2), "m");
    EXPECT_EQ(sheet.CellText(2, 4), "o(32)");
    EXPECT_EQ(sheet.CellText(2, 23), "o(21)'");
    const int row = 15 * m + 6 - 5;
    EXPECT_EQ(sheet.CellText(row, 2), "00002.00000");
    EXPECT_EQ(sheet.CellText(row, 3), "2.2");
    EXPECT_EQ(sheet.CellText(row, 4), "00012.50000");
    EXPECT_EQ(sheet.CellText(row, 21), "00007.00000");
    EXPECT_EQ(sheet.CellText(row, 22), "-00003.00000");
    // Salaries and the benefits item as they stand after the inflation raise.
    // Salaries before the raise: (160 x 0.25 + 12.5 x 0.0025) / 4 + 7 x 0.00063 - 3 x 0.00313 = 10.0028325;
    // the raise (1 - 1 / 1.02 + 0.0001) x 10.0028325 = 0.19713 is dumped from the benefits item,
    // which policy 0 then clears.
    EXPECT_EQ(sheet.CellText(row, 23), DumpNumber(model->o(Salaries), "00000.00000"));
    EXPECT_EQ(sheet.CellText(row, 20).substr(0, 9), "00000.197");
    EXPECT_EQ(model->o(Benefits).f(), 0.0f);
    EXPECT_EQ(sheet.CellText(row, 24), "");

    // Without the switch nothing is written.
    std::filesystem::remove(DeveloperSheet::DefaultPath());
    model->gdevide = 0;
    ComputeSalaries(*model, m);
    EXPECT_FALSE(std::filesystem::exists(DeveloperSheet::DefaultPath()));
    SetProgramFolderForTesting("");
}

}  // namespace
}  // namespace tlx
