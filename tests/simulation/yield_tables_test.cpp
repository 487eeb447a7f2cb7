// The economy and yield block and the derived-indicator block of the input stage.
#include "simulation/yield_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "state/economy.h"
#include "state/indicators.h"
#include "state/model_parameters.h"
#include "state/period_tables.h"
#include "support/run_checks.h"

namespace tlx {
namespace {

// Each test gets its own newly built state, filled with the period tables, then the test economy,
// then the model parameters, so no test sees another test's changes.
class YieldTablesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        model_ = std::make_unique<ModelState>();
        InitPeriodTables(*model_);
        test::FillTestEconomy(*model_);
        LoadModelParameters(*model_);
    }
    // Both blocks for cycle c, as the input stage runs them.
    void RunBlocks(int c) {
        // LoadEconomyAndYields picks its blocks by gcurrentcycle, so the cycle is set first; the
        // mortgage-rate notes it returns go straight to DeriveIndicators, so the two always run as
        // a pair here.
        model_->gcurrentcycle = static_cast<int16_t>(c);
        const MortgageRateNotes notes = LoadEconomyAndYields(*model_);
        DeriveIndicators(*model_, notes);
    }
    std::unique_ptr<ModelState> model_;
};

TEST_F(YieldTablesTest, FirstQuarterLastCurveIsTheSmallTermAlone) {
    RunBlocks(1);
    for (int t = 1; t <= 40; ++t) {
        for (int j = 1; j <= 2; ++j) {
            // In cycle 1 each element of last quarter's curve is only the small term (t - 1) *
            // P(74) * 0.1; the second check fixes that at 0.000035 per step, so element 1 is 0 and
            // element 40 is 39 * 0.000035 = 0.001365.
            EXPECT_EQ(model_->gyieldlast(t, j), (t - 1) * double(model_->P(74)) * 0.1) << t << "," << j;
            EXPECT_NEAR(model_->gyieldlast(t, j), (t - 1) * 0.000035, 1e-10);
        }
    }
    EXPECT_EQ(model_->E(MortgageRateChange, 1), 0.0f);
}

TEST_F(YieldTablesTest, CurveElementsFollowTheFormulaWithTheFinishedFirstElement) {
    RunBlocks(3);
    const auto& E = model_->E;
    const double p73 = model_->P(73), p74 = model_->P(74);
    // Element (1, 1) adds its small term from its own first two terms.
    double y11 = E(50, 1) - E(51, 1) * std::exp(-E(52, 1) * 1.0);
    y11 = y11 + (1.0 - std::pow(1 + y11, p73 * 1.0)) * p74 * 0.1;
    EXPECT_EQ(model_->gyield(1, 1), y11);
    for (int t : {1, 2, 17, 40}) {
        for (int j = 1; j <= 2; ++j) {
            double y = E(50, j) - E(51, j) * std::exp(-E(52, j) * t);
            // Every element except (1, 1) compounds the finished y11 rather than its own base
            // yield, so (1, 1) has to be complete before the rest; even (1, 2) uses y11.
            if (t != 1 || j != 1) y = y + (t - std::pow(1 + y11, p73 * t)) * p74 * 0.1;
            EXPECT_EQ(model_->gyield(t, j), t == 1 && j == 1 ? y11 : y) << t << "," << j;
        }
    }
}

TEST_F(YieldTablesTest, FirstRowsOfTheFactorColumns) {
    RunBlocks(5);
    // Row 1 of each factor column is an empty sum or a zero power: annuities start at 0 and
    // discount factors at 1; gyield(21, 5) is the discount factor of note slot 1, r to the power
    // 0.
    EXPECT_EQ(model_->gyield(1, 3), 0.0);
    EXPECT_EQ(model_->gyield(1, 4), 1.0);
    EXPECT_EQ(model_->gyield(1, 5), 0.0);
    EXPECT_EQ(model_->gyield(21, 5), 1.0);
    EXPECT_EQ(model_->gannuity(1), 0.0);
    EXPECT_EQ(model_->gdiscount(1), 1.0);
}

TEST_F(YieldTablesTest, NoteAndMunicipalFactorsAreDiscountSums) {
    RunBlocks(6);
    // Column 5 holds the note factors in two halves: rows 1..20 the sum of r^-k for k < s, rows
    // 21..40 the discount r^-(s - 1), with r one plus the end-of-quarter yield of maturity s.
    for (int s = 1; s <= 20; ++s) {
        const double r = 1 + model_->gyield(s, 2);
        double annuity = 0;
        for (int k = 1; k <= s - 1; ++k) annuity += std::pow(r, -k);
        EXPECT_NEAR(model_->gyield(s + 20, 5), std::pow(r, -(s - 1)), 1e-13) << s;
        EXPECT_NEAR(model_->gyield(s, 5), annuity, 1e-12) << s;
    }
    // Columns 3 and 4 use one rate for every row: a quarter of the ten-year municipal yield, with
    // 1 + rate rounded to single precision.
    const double g = static_cast<float>(1 + double(model_->E(MuniYield10Y, 2)) * 0.25);
    for (int t = 1; t <= 40; ++t) {
        double annuity = 0;
        for (int k = 1; k <= t - 1; ++k) annuity += std::pow(g, -k);
        EXPECT_NEAR(model_->gyield(t, 4), std::pow(g, -(t - 1)), 1e-13) << t;
        EXPECT_NEAR(model_->gyield(t, 3), annuity, 1e-12) << t;
        // gmuniyield is the quarterly rate y * 2.99 / 4; the annuity takes the closed form (1 -
        // discount) / m, which gives 0 at t = 1.
        const double m = model_->gyield(t, 2) * 2.99 / 4;
        EXPECT_EQ(model_->gmuniyield(t), m);
        EXPECT_EQ(model_->gdiscount(t), 1 / std::pow(1 + m, t - 1));
        EXPECT_EQ(model_->gannuity(t), (1 - 1 / std::pow(1 + m, t - 1)) / m);
    }
}

TEST_F(YieldTablesTest, MortgageAnnuityRunsInSinglePrecision) {
    RunBlocks(4);
    // Each power and running sum is rounded to single precision, so the table must match bit for
    // bit; the closed-form check at 1e-3 bounds how far that rounding drifts by term 80.
    const Single v = std::pow(1 + double(model_->E(MarketMortgageRate, 2)) - 0.00125, -0.25);
    Single p = v;
    Single sum = v;
    EXPECT_EQ(model_->gmortgageannuity(1).f(), v.f());
    for (int k = 2; k <= 80; ++k) {
        p = p * v;
        sum = p + sum;
        EXPECT_EQ(model_->gmortgageannuity(k).f(), sum.f()) << k;
    }
    EXPECT_NEAR(model_->gmortgageannuity(80), (1 - std::pow(double(v), 80)) * v / (1 - v), 1e-3);
}

TEST_F(YieldTablesTest, MuniYieldFactorDefaultsTo299AndOtherwiseEntersAsGiven) {
    // Block 3 holds no factor (2.99 is taken), block 4 holds 3.1. Cycle 3 loads blocks 3 and 4.
    RunBlocks(3);
    EXPECT_EQ(model_->E(MuniYieldFactor, 1).f(), 2.99f);
    // The ten- and three-year municipal yields scale gyield rows 40 and 12 by the end block's
    // factor, the float 3.1f widened to double.
    EXPECT_EQ(model_->E(MuniYield10Y, 2).f(), static_cast<float>(double(3.1f) * model_->gyield(40, 2)));
    EXPECT_EQ(model_->E(MuniYield3Y, 2).f(), static_cast<float>(double(3.1f) * model_->gyield(12, 2)));
    // The municipal tables use 2.99 whatever the economy says.
    EXPECT_EQ(model_->gmuniyield(7), model_->gyield(7, 2) * 2.99 / 4);
    // Afterwards E(30, 2) is the average of the two growth indicators of the quarter's end.
    EXPECT_EQ(model_->E(MuniYieldFactor, 2).f(),
              static_cast<float>((double(model_->E(48, 2)) + double(model_->E(49, 2))) * 0.5));

    // Cycle 2 loads blocks 2 and 3: the end-of-quarter factor is missing there.
    RunBlocks(2);
    // Without a factor in block 3, the end-of-quarter yields fall back to 2.99, again as a float
    // widened to double.
    EXPECT_EQ(model_->E(MuniYield10Y, 2).f(), static_cast<float>(double(2.99f) * model_->gyield(40, 2)));
    EXPECT_EQ(model_->E(MuniYieldFactor, 1).f(), 3.1f);
}

TEST_F(YieldTablesTest, MortgageRateChangeOverTheQuarters) {
    RunBlocks(1);
    EXPECT_EQ(model_->E(MortgageRateChange, 1).f(), 0.0f);
    // Quarter 1.2 builds last quarter's curve from what 1.1 left in E, without a fresh load.
    YieldTable first = model_->gyield;
    RunBlocks(2);
    EXPECT_EQ(model_->E(MortgageRateChange, 1).f(), 0.0125f);
    for (int t = 1; t <= 40; ++t) {
        EXPECT_EQ(model_->gyieldlast(t, 1), first(t, 1)) << t;
        EXPECT_EQ(model_->gyieldlast(t, 2), first(t, 2)) << t;
    }
    for (int c = 3; c <= 16; ++c) {
        RunBlocks(c);
        // Index 64 * c + 9 is indicator 9 of block c; the change is its quarter-to-quarter
        // difference times 100 / 4, so a rise of 0.01 gives 0.25.
        const double e9now = model_->gecontable(64 * c + 9), e9before = model_->gecontable(64 * (c - 1) + 9);
        EXPECT_EQ(model_->E(MortgageRateChange, 1).f(), static_cast<float>((e9now - e9before) * 100 / 4))
            << c;
        // Last quarter's curve comes from blocks c - 1 and c.
        auto other = std::make_unique<ModelState>();
        // A separate state holding only the same table and parameters loads blocks c - 1 and c and
        // builds the curve that the fixture's last-quarter curve must equal.
        other->gecontable = model_->gecontable;
        LoadModelParameters(*other);
        LoadEconomyBlocks(*other, c - 1);
        YieldTable expected{};
        BuildYieldCurve(*other, expected);
        EXPECT_EQ(model_->gyieldlast(20, 2), expected(20, 2)) << c;
        EXPECT_EQ(model_->gyieldlast(1, 1), expected(1, 1)) << c;
    }
}

TEST_F(YieldTablesTest, DerivedRatesAndCDBaseRates) {
    model_->ge49 = -3;  // deposit growth three points down: half a point more on CDs
    RunBlocks(8);
    const auto& y = model_->gyield;
    const auto& E = model_->E;
    EXPECT_EQ(E(TBillYield, 2).f(), static_cast<float>(4 * y(1, 2)));
    EXPECT_EQ(E(TBillYield, 1).f(), static_cast<float>(4 * y(1, 1)));
    EXPECT_EQ(E(Yield180Day, 2).f(), static_cast<float>(4 * y(2, 2)));
    EXPECT_EQ(E(Yield1Y, 2).f(), static_cast<float>(4 * y(4, 2)));
    EXPECT_EQ(E(Yield5Y, 2).f(), static_cast<float>(4 * y(20, 2)));
    EXPECT_EQ(E(Yield10Y, 2).f(), static_cast<float>(4 * y(40, 2)));
    EXPECT_EQ(E(SyndicatedLoanRate, 1).f(), static_cast<float>(double(E(5, 1)) - 0.003));
    EXPECT_EQ(E(SyndicatedLoanRate, 2).f(), static_cast<float>(double(E(5, 2)) - 0.003));
    EXPECT_EQ(E(SyndicatedLossRate, 1).f(), 0.0025f);
    EXPECT_EQ(E(SyndicatedLossRate, 2).f(), 0.0f);

    // 3 months: 1 quarter, factor 1; 6 months: 2 quarters, 1.023; 1 year: 4 quarters, 1.046.
    const struct {
        int p, maturity;
        double factor;
    } cases[] = {{329, 1, 1.0}, {330, 2, 1.023}, {331, 4, 1.046}};
    for (const auto& k : cases) {
        // Each CD base rate scales E(8, 2) by its maturity's yield over the three-month yield and
        // by the maturity factor. It subtracts 0.015, adds 1/200 for the fall in deposit growth
        // and E(39, 2), then halves the result.
        const double expected =
            ((E(8, 2) * y(k.maturity, 2) / y(1, 2)) * k.factor - 0.015 + 1.0 / 200 + E(39, 2)) * 0.5;
        EXPECT_EQ(model_->P(k.p).f(), static_cast<float>(expected)) << k.p;
    }
    // Without the fall in deposit growth there is no addition.
    model_->ge49 = -1.5;
    RunBlocks(8);
    EXPECT_EQ(model_->P(329).f(),
              static_cast<float>(((E(8, 2) * y(1, 2) / y(1, 2)) - 0.015 + E(39, 2)) * 0.5));
}

TEST_F(YieldTablesTest, ZeroMunicipalYieldKeepsTheAnnuityFinite) {
    // A flat zero curve at the quarter's end.
    for (int x = 0; x <= 18; ++x) {
        // Clearing indicators 50 and 51 in blocks 0..18, with P(74) at 0, makes every yield 0; the
        // annuity must then count t - 1 periods instead of dividing by m = 0.
        model_->gecontable(64 * x + 50) = 0;
        model_->gecontable(64 * x + 51) = 0;
    }
    model_->P(74) = 0;
    model_->gcurrentcycle = 4;
    LoadEconomyAndYields(*model_);
    for (int t = 1; t <= 40; ++t) {
        EXPECT_EQ(model_->gmuniyield(t), 0.0);
        EXPECT_EQ(model_->gannuity(t), t - 1.0) << t;
        EXPECT_EQ(model_->gdiscount(t), 1.0);
    }
}

}  // namespace
}  // namespace tlx
