// Other balances, financial services, trust and base fees of model step 2 on a bank set up by
// hand.
#include <gtest/gtest.h>

#include <memory>

#include "decisions/decision_numbers.h"
#include "simulation/step2_blocks.h"
#include "state/indicators.h"
#include "state/items.h"

namespace tlx {
namespace {

constexpr int m = 7;

TEST(Step2FeeBusinesses, OtherBalances) {
    // float 0.01 x 200 + 1 + 0.02 x 300 = 9; due from banks (0.03 x 250 + 0.04 x 150) x (1 + 0.1
    // x 0.5) = 14.175; other liabilities 0.05 x 300 + 2 = 17; other assets 0.06 x 200 + 3 = 15.
    auto model = std::make_unique<ModelState>();
    auto& P = model->P;
    P(180) = 0.01f, P(179) = 1, P(181) = 0.02f, P(152) = 0.03f, P(151) = 0.04f;
    P(216) = 0.05f, P(214) = 2, P(212) = 0.06f, P(211) = 3;
    model->o(DemandDeposits) = 200;
    model->o(TimeDeposits) = 300;
    model->o(PrevTimeDeposits) = 250;
    model->o(PrevDemandDeposits) = 150;
    model->E(MuniYieldFactor, 2) = 0.5f;
    SetOtherBalances(*model, m);
    EXPECT_FLOAT_EQ(model->o(Float), 9);
    EXPECT_FLOAT_EQ(model->o(DueFromBanks), 14.175f);
    EXPECT_FLOAT_EQ(model->o(OtherLiabilities), 17);
    EXPECT_FLOAT_EQ(model->o(OtherAssets), 15);
}

// Financial services at market loan rates (rate factor 1), effort stock 0, effort ratios 0.2 and
// 0.1, effort 0.2 on financial services; trust: assets 100, smoothed growth 0.05.
std::unique_ptr<ModelState> MakeFeeBank(float quarter) {
    auto model = std::make_unique<ModelState>();
    model->gcurcycle = quarter;
    auto& d = model->d;
    auto& P = model->P;
    d(m, FinancialServicesEffortRatio) = 0.2f;
    d(m, TrustEffortRatio) = 0.1f;
    d(m, OfficerEffortFinancialServices) = 0.2f;
    d(m, OfficerEffortTrust) = 0.2f;
    d(m, MediumLoanRate) = 0.1f, d(m, RealEstateLoanRate) = 0.08f, d(m, ConsumerLoanRate) = 0.12f;
    model->E(MarketMediumLoanRate, 1) = 0.1f, model->E(MarketMortgageRate, 1) = 0.08f;
    model->E(MarketConsumerLoanRate, 1) = 0.12f;
    d(m, CompensatingBalance) = 0.1f;
    model->E(CompensatingBalanceRatio, 1) = 0.1f;
    P(343) = 0.5f, P(345) = 1;
    P(338) = 0.5f, P(339) = 1, P(340) = 1, P(341) = 0.1f, P(342) = 0.04f;
    P(346) = 0.1f, P(347) = 0.05f, P(313) = 0.5f;
    model->o(FinancialServicesFees) = 10;
    model->o(TrustEffort) = 0.3f;
    model->o(TrustAssets) = 100;
    model->o(TrustGrowthRate) = 0.05f;
    return model;
}

TEST(Step2FeeBusinesses, FinancialServices) {
    // boost: (4 x (1 x 0.1 + 0.1 / 0.8))^2 - 1 = -0.19, held to 0.05
    //   fees ((0.2 + 0.2) / 20 + 0 + 1 + 0.05) x 10 = 10.7
    //   expenses 0.92 x (0.5 x 10.7 x 1.01 + 1) = 5.89122; fees + MinS(0.05, 0.4) = 10.75
    auto model = MakeFeeBank(2.2f);
    SimulateFinancialServicesAndTrust(*model, m);
    EXPECT_FLOAT_EQ(model->o(FinancialServicesFees), 10.75f);
    EXPECT_FLOAT_EQ(model->o(FinancialServicesExpenses), 5.89122f);
    EXPECT_FLOAT_EQ(model->o(TrustEffort), 0.2f);  // this quarter's decision 113

    // Rates far below the market's raise fees by at most 10 %, far above cut them by 25 %.
    auto cheap = MakeFeeBank(2.2f);
    cheap->d(m, ConsumerLoanRate) = 0.02f;
    SimulateFinancialServicesAndTrust(*cheap, m);
    EXPECT_FLOAT_EQ(cheap->o(FinancialServicesFees), float(float(10.75f) * 1.1));
    auto dear = MakeFeeBank(2.2f);
    dear->d(m, ConsumerLoanRate) = 0.3f;
    SimulateFinancialServicesAndTrust(*dear, m);
    EXPECT_FLOAT_EQ(dear->o(FinancialServicesFees), float(float(10.75f) * 0.75));
}

TEST(Step2FeeBusinesses, NoFinancialServicesEffort) {
    // Before 2.1 financial services run on decision 113: 0 cuts fees to 0.52 and expenses to 0.4;
    // with last quarter's trust-effort copy also 0 fees fall to 0.26.
    struct Case {
        float storedTrustEffort;
        double feeFactor;
    };
    for (const Case& k : {Case{0.3f, 0.52}, Case{0, 0.26}}) {
        auto model = MakeFeeBank(1.4f);
        model->d(m, OfficerEffortTrust) = 0;
        model->o(TrustEffort) = k.storedTrustEffort;
        SimulateFinancialServicesAndTrust(*model, m);
        EXPECT_NEAR(model->o(FinancialServicesFees), 10.75 * k.feeFactor, 1e-5) << k.storedTrustEffort;
        EXPECT_NEAR(model->o(FinancialServicesExpenses), 5.89122 * 0.4, 1e-5);
    }
}

TEST(Step2FeeBusinesses, Trust) {
    struct Case {
        float quarter, effort112, effort113;
        double assets, timeDeposits, demandDeposits, fees, expenses;
    };
    // Effort 0.2 (decision 113 from 2.1 on, decision 112 before):
    //   target MinS(0.15, 0 + 0.2 - 0.1 + 0 + 0.2 / 40) = 0.105; growth 0.025 + 0.0525 = 0.0775
    //   assets 107.75; time (0.02 + 0.1) x 107.75 = 12.93; demand 0.07 x 107.75 = 7.5425
    //   fees 0.04 x 107.75 / 4 = 1.0775; expenses (0.5 - 0.1) x 1.0775 = 0.431; fees + 0.3
    // Effort 0.005: target 0.005 - 0.1 + 0.000125 = -0.094875; growth 0.025 - 0.0474375 =
    //   -0.0224375, below 0.01 effort: 0.5 x that - 0.005 = -0.01621875; assets 98.378125
    //   fees 0.983781, expenses 0.393513, fees 0.8 x expenses = 0.314810
    const Case cases[] = {
        {2.2f, 0.9f, 0.2f, 107.75, 12.93, 7.5425, 1.3775, 0.431},
        // Before 2.1 trust runs on decision 112 (0.2); decision 113 (0.9) adds 0.0225 to the
        // target: 0.1225, growth 0.08625, assets 108.625, fees 1.08625 (+ 0.3), expenses 0.4345.
        {1.4f, 0.2f, 0.9f, 108.625, 13.035, 7.60375, 1.38625, 0.4345},
        {2.2f, 0.9f, 0.005f, 98.378125, 0.1005 * 98.378125, 0.0505 * 98.378125, 0.8 * 0.3935125, 0.3935125},
    };
    for (const Case& k : cases) {
        auto model = MakeFeeBank(k.quarter);
        model->d(m, OfficerEffortFinancialServices) = k.effort112;
        model->d(m, OfficerEffortTrust) = k.effort113;
        SimulateFinancialServicesAndTrust(*model, m);
        EXPECT_NEAR(model->o(TrustAssets), k.assets, 2e-5) << k.quarter << " " << k.effort113;
        EXPECT_NEAR(model->o(TrustTimeDeposits), k.timeDeposits, 2e-5);
        EXPECT_NEAR(model->o(TrustDemandDeposits), k.demandDeposits, 2e-5);
        EXPECT_NEAR(model->o(TrustFeeIncome), k.fees, 2e-6);
        EXPECT_NEAR(model->o(TrustExpenses), k.expenses, 2e-6);
        EXPECT_NEAR(model->o(TrustPledging), 1.1 * (k.timeDeposits + k.demandDeposits), 2e-5);
    }
}

// An effort as the decision form stores it: the typed percentage over 100, held as a single value
// (1 % is 0.0099999998, just below the double 0.01).
float TypedPercent(double percent) {
    return float(double(float(percent)) / 100);
}

TEST(Step2FeeBusinesses, TrustEffortTypedAtAThresholdIsNotBelowIt) {
    // With P(338) = 1 the smoothed growth keeps last quarter's 0.05 unless the effort is below 1 %,
    // which makes it 0.5 x 0.05 - 0.005 = 0.02. Below 1.5 % the fees are 0.8 x the expenses.
    const struct {
        double percent;
        bool growthCut, feesCut;
    } cases[] = {
        {0.99, true, true},  {1.0, false, true},  {1.01, false, true},
        {1.49, false, true}, {1.5, false, false}, {1.51, false, false},
    };
    for (const auto& c : cases) {
        auto model = MakeFeeBank(2.2f);
        model->P(338) = 1;
        model->d(m, OfficerEffortTrust) = TypedPercent(c.percent);
        SimulateFinancialServicesAndTrust(*model, m);
        EXPECT_FLOAT_EQ(model->o(TrustGrowthRate), c.growthCut ? 0.02f : 0.05f) << c.percent << " %";
        const float cutFees = Single(0.8 * model->o(TrustExpenses)).f();
        EXPECT_EQ(model->o(TrustFeeIncome).f() == cutFees, c.feesCut) << c.percent << " %";
    }
}

TEST(Step2FeeBusinesses, FinancialServicesEffortTypedAtAThresholdCountsAsNone) {
    // An effort of at most 0.1 % cuts fees to 0.52 (and expenses to 0.4) of their value, and to
    // 0.26 when last quarter's trust effort was at most 0.1 % too. Uncut fees at market rates:
    // ((e + 0.2) / 20 + 1.05) x 10 + 0.05.
    const struct {
        double percent, storedTrustPercent, feeFactor;
    } cases[] = {
        {0.09, 30, 0.52},  {0.1, 30, 0.52},  {0.11, 30, 1.0},
        {0.1, 0.09, 0.26}, {0.1, 0.1, 0.26}, {0.1, 0.11, 0.52},
    };
    for (const auto& c : cases) {
        auto model = MakeFeeBank(2.2f);
        model->d(m, OfficerEffortFinancialServices) = TypedPercent(c.percent);
        model->o(TrustEffort) = TypedPercent(c.storedTrustPercent);
        SimulateFinancialServicesAndTrust(*model, m);
        const double uncut = ((TypedPercent(c.percent) + 0.2) / 20 + 1.05) * 10 + 0.05;
        EXPECT_NEAR(model->o(FinancialServicesFees), uncut * c.feeFactor, 1e-5)
            << c.percent << " % after " << c.storedTrustPercent << " %";
    }
}

TEST(Step2FeeBusinesses, BaseFeesGrowWithTheCycle) {
    // Cycle 4: 2 x 1.01^4 + 0.5 x 2 + 1 = 4.081208.
    auto model = std::make_unique<ModelState>();
    model->P(232) = 2, model->P(233) = 0.01f, model->P(231) = 0.5f, model->P(230) = 1;
    model->o(BusinessDevelopmentStock) = 2;
    model->gintparm(SwitchCycle) = 4;
    SetBaseFees(*model, m);
    EXPECT_NEAR(model->o(FeesAndOtherIncome), 4.081208, 1e-6);
}

}  // namespace
}  // namespace tlx
