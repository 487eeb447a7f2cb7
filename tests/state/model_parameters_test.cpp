// The coefficient fill: exact values, and the counts of negative and zero coefficients.
#include "state/model_parameters.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include "decisions/decision_numbers.h"
#include "state/indicators.h"
#include "state/items.h"

namespace tlx {
namespace {

// Tests that LoadModelParameters fills the coefficients read through P with exact values, that its
// negative and zero coefficients in 1 to 360 are exactly the listed indices, and that generated
// named constants equal their expected numbers. Each parameter test builds a fresh ModelState and
// loads it before reading, so the tests share no state.
TEST(ModelParametersTest, FillsEveryCoefficientExactly) {
    auto model = std::make_unique<ModelState>();
    LoadModelParameters(*model);
    // Comparing the raw bits catches a value that differs from the expected one only in its last
    // places, which a rounded literal could hide.
    EXPECT_EQ(std::bit_cast<uint32_t>(model->P(160).f()), 0x41C6CCD2u);  // 24.85001, not 24.85
    // These checks use exact float equality, so each expected literal must round to the same float
    // the loader stores.
    EXPECT_EQ(model->P(10).f(), -0.0035f);
    EXPECT_EQ(model->P(0).f(), 0.0f);
    EXPECT_EQ(model->P(1).f(), 0.6f);
    EXPECT_EQ(model->P(173).f(), 2000.0f);
    EXPECT_EQ(model->P(330).f(), 0.078011f);
    EXPECT_EQ(model->P(360).f(), 64.0f);
}

TEST(ModelParametersTest, NegativeAndZeroCoefficientsAreTheDocumentedOnes) {
    auto model = std::make_unique<ModelState>();
    LoadModelParameters(*model);
    const std::vector<int> negative = {10, 13,  16,  19,  22,  28,  30,  33,  36,  39,  42,  45,  59,
                                       63, 123, 150, 172, 183, 184, 185, 186, 188, 211, 213, 217, 228};
    const std::vector<int> zero = {9,   12,  15,  18,  21,  24,  25,  27,  31,  34,  37,
                                   40,  43,  46,  47,  53,  83,  84,  103, 107, 108, 109,
                                   164, 206, 209, 210, 248, 264, 270, 278, 302, 304, 325};
    std::vector<int> foundNegative, foundZero;
    // Starting at 1 leaves out P(0), which is zero and would otherwise join foundZero.
    for (int k = 1; k <= 360; ++k) {
        if (model->P(k) < 0) foundNegative.push_back(k);
        if (model->P(k) == 0) foundZero.push_back(k);
    }
    // Because k rises, the found lists come out ascending, so the expected lists must be ascending
    // too; vector equality also checks their lengths.
    EXPECT_EQ(foundNegative, negative);
    EXPECT_EQ(foundZero, zero);
}

TEST(NamedConstantsTest, NamesMatchTheirNumbers) {
    // A few names from each dictionary; the headers are generated, this guards the generator.
    EXPECT_EQ(FedFundsSold, 4);
    EXPECT_EQ(NetIncome, 43);
    EXPECT_EQ(TotalLiabilitiesAndCapital, 53);
    EXPECT_EQ(PrevCommercialDemandDeposits, 683);
    EXPECT_EQ(MuniDefaultLosses, 83);
    EXPECT_EQ(MarketPrimeLoanRate, 5);
    EXPECT_EQ(SyndicatedLossRate, 68);
    EXPECT_EQ(PrimeLoanRate, 6);
    EXPECT_EQ(OfficerEffortTrust, 113);
    EXPECT_EQ(FuturesSold, 97);
    EXPECT_EQ(GeneralCreditPolicy, 120);
}

}  // namespace
}  // namespace tlx
