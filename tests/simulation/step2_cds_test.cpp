// Certificates of deposit and deposit totals of model step 2 on a bank set up by hand: the aging
// of the ladder, the scaling of the orders to the CDs available, the interest and the totals.
#include <gtest/gtest.h>

#include <memory>

#include "decisions/decision_numbers.h"
#include "simulation/step2_blocks.h"
#include "state/indicators.h"
#include "state/items.h"

namespace tlx {
namespace {

constexpr int m = 5;

TEST(Step2Cds, LadderAgesIssuesAndEarnsInterest) {
    // Before: 3M 0.02/30, 6M slot 1 0.04/100, 1Y slot 1 0.03/50 (all three mature now), 6M new
    // 0.05/8, 1Y slots 2 and 3 0.06/6 and 0.07/4, 1Y new 0.08/2. Orders 1, 2, 3 of 100 available
    // at the new rates 0.045, 0.055, 0.065.
    // After: 6M slot 1 0.05/8, 1Y slot 1 0.06/6, slot 2 0.07/4, slot 3 0.08/2, new 0.045/1,
    // 0.055/2, 0.065/3; private CDs 26; interest 0.25 x (0.4 + 0.045 + 0.36 + 0.11 + 0.28 + 0.16
    // + 0.195) = 0.3875.
    auto model = std::make_unique<ModelState>();
    auto& o = model->o;
    o(CD3M) = 0.02f, o(CD3M + 1) = 30;
    o(CD6MSlot1) = 0.04f, o(CD6MSlot1 + 1) = 100;
    o(CD1YSlot1) = 0.03f, o(CD1YSlot1 + 1) = 50;
    o(CD6M) = 0.05f, o(CD6M + 1) = 8;
    o(CD1YSlot2) = 0.06f, o(CD1YSlot2 + 1) = 6;
    o(CD1YSlot3) = 0.07f, o(CD1YSlot3 + 1) = 4;
    o(CD1Y) = 0.08f, o(CD1Y + 1) = 2;
    o(CDRate) = 0.045f, o(CDRate + 1) = 0.055f, o(CDRate + 2) = 0.065f;
    o(CDsAvailable) = 100;
    model->d(m, NewCDs90Day) = 1;
    model->d(m, NewCDs180Day) = 2;
    model->d(m, NewCDs1Year) = 3;
    // Totals: demand 10 + 20 + 30 + 40 = 100; time 26 + 50 + 60 = 136; all 236; public time
    // interest 0.25 x 0.04 x 50 = 0.5.
    o(RegularCheckingDeposits) = 10, o(CommercialDemandDeposits) = 20, o(PublicDemandDeposits) = 30;
    o(DueToBanks) = 40, o(PublicTimeDeposits) = 50, o(MoneyMarketSavings) = 60;
    model->E(PublicTimeDepositRate, 1) = 0.04f;
    SimulateCertificatesOfDeposit(*model, m);

    const float expected[][2] = {
        {CD3M, 0.045f},     {CD3M + 1, 1},      {CD6MSlot1, 0.05f}, {CD6MSlot1 + 1, 8}, {CD1YSlot1, 0.06f},
        {CD1YSlot1 + 1, 6}, {CD6M, 0.055f},     {CD6M + 1, 2},      {CD1YSlot2, 0.07f}, {CD1YSlot2 + 1, 4},
        {CD1YSlot3, 0.08f}, {CD1YSlot3 + 1, 2}, {CD1Y, 0.065f},     {CD1Y + 1, 3}};
    for (const auto& e : expected) EXPECT_EQ(o(int(e[0])), e[1]) << "item " << e[0];
    EXPECT_FLOAT_EQ(o(PrivateCDs), 26);
    EXPECT_NEAR(o(CDInterest), 0.3875, 1e-7);
    EXPECT_FLOAT_EQ(o(CDsAvailable), 94);
    EXPECT_FLOAT_EQ(o(DemandDeposits), 100);
    EXPECT_FLOAT_EQ(o(TimeDeposits), 136);
    EXPECT_FLOAT_EQ(o(TotalDeposits), 236);
    EXPECT_FLOAT_EQ(o(PublicTimeDepositInterest), 0.5f);
}

TEST(Step2Cds, OrdersAreScaledToTheCdsAvailable) {
    struct Case {
        float available, order1, order2, order3;
        double factor;  // common factor on the three orders
    };
    const Case cases[] = {
        {30, 10, 20, 30, 30 / 60.00001},  // cut to about 5, 10 and 15
        {100, 10, 20, 30, 1},             // within the CDs available: in full
        {0, 0, 0, 0, 1},                  // no orders: nothing issued
        {-5, 10, 20, 30, 0},              // nothing available: nothing issued, never negative CDs
    };
    for (const Case& k : cases) {
        auto model = std::make_unique<ModelState>();
        model->o(CDsAvailable) = k.available;
        model->o(CDRate) = 0.04f;
        model->d(m, NewCDs90Day) = k.order1;
        model->d(m, NewCDs180Day) = k.order2;
        model->d(m, NewCDs1Year) = k.order3;
        SimulateCertificatesOfDeposit(*model, m);
        EXPECT_NEAR(model->d(m, NewCDs90Day), k.order1 * k.factor, 1e-5) << k.available;
        EXPECT_NEAR(model->d(m, NewCDs180Day), k.order2 * k.factor, 1e-5);
        EXPECT_NEAR(model->d(m, NewCDs1Year), k.order3 * k.factor, 1e-5);
        EXPECT_EQ(model->o(CD3M + 1), model->d(m, NewCDs90Day));
        EXPECT_EQ(model->o(CD6M + 1), model->d(m, NewCDs180Day));
        EXPECT_EQ(model->o(CD1Y + 1), model->d(m, NewCDs1Year));
        EXPECT_EQ(model->o(CD3M), 0.04f);  // the new slot takes its rate even when empty
        const double issued = (k.order1 + k.order2 + k.order3) * k.factor;
        EXPECT_NEAR(model->o(CDsAvailable), k.available - issued, 1e-5);
    }
}

}  // namespace
}  // namespace tlx
