// Model step 4: other operating expenses, the hedging cost of contracts entered, and pledging.
#include <gtest/gtest.h>

#include <memory>

#include "decisions/decision_numbers.h"
#include "simulation/step4_blocks.h"
#include "state/indicators.h"
#include "state/items.h"

namespace tlx {
namespace {

constexpr int m = 5;

// Every component at 0 and the effort multiplier at 1 (P(280) = 0); 34 branches make the branch
// term 0; the capital-policy index at 1 costs no extra staff. Tests switch on what they look at.
std::unique_ptr<ModelState> ExpenseState() {
    auto model = std::make_unique<ModelState>();
    model->P(348) = 1;
    model->o(Branches) = 34;
    model->o(BranchesAtStart) = 30;
    model->o(CapitalPolicyStock) = 1;
    return model;
}

TEST(Step4OtherExpensesTest, ComponentsAddUp) {
    auto model = ExpenseState();
    // L = ((2 + 1) x 3 + 4 + 1 x 6) x 0.01 x 1 + 0.5 = 0.69
    model->o(LoanEndBalance + 4) = 2;
    model->o(LoanEndBalance + 3) = 1;
    model->o(CommercialLoans) = 4;
    model->o(CreditCardReceivables) = 1;
    model->P(218) = 0.01;
    model->P(217) = 0.5;
    // D = (2 x 0.1 + 0.3) x (100 x 0.12) x 1 + 1 x 1.8 = 7.8
    model->E(MuniYieldFactor, 2) = 2;
    model->P(220) = 0.1;
    model->P(219) = 0.3;
    model->o(TimeDeposits) = 100;
    model->o(DDProcessingCost) = 1;
    // T = 3 x 0.25 = 0.75; V = 1 + 2 + 3 + 4 = 10; C = (1 + 1) x 0.4 = 0.8 (flags above 1 count 1)
    model->o(SecuritiesSaleCount) = 3;
    model->P(223) = 0.25;
    model->o(RealEstateServicingCost) = 1;
    model->o(TrustExpenses) = 2;
    model->o(FinancialServicesExpenses) = 3;
    model->o(LoanInitiationCost) = 4;
    model->d(m, NotesFlag) = 1;
    model->d(m, StockFlag) = 7;
    model->P(225) = 0.4;
    // Letters of credit 0.5 and the card processing cost 2 come on top.
    model->o(LocDirectExpenses) = 0.5;
    model->o(CreditCardProcessingCost) = 2;
    ComputeOtherExpenses(*model, m);
    EXPECT_FLOAT_EQ(model->o(OtherExpenses).f(), 0.69f + 7.8f + 0.75f + 10 + 0.8f + 0.5f + 2);

    // The effort multiplier F = ((0.2 + 0.3) x 2 + 1)^2 = 4 scales the components only.
    model->d(m, NewBusinessEffort) = 0.2;
    model->P(228) = 0.3;
    model->P(280) = 2;
    ComputeOtherExpenses(*model, m);
    EXPECT_FLOAT_EQ(model->o(OtherExpenses).f(), (0.69f + 7.8f + 0.75f + 10 + 0.8f) * 4 + 0.5f + 2);
}

TEST(Step4OtherExpensesTest, HeavyNewBusinessEffortScalesTheTotal) {
    const struct {
        float effort;
        double scale;
    } cases[] = {{0, 1}, {0.5f, 1}, {0.75f, 1.625}, {1, 2.5}};
    for (const auto& c : cases) {
        auto model = ExpenseState();
        model->o(TrustExpenses) = 8;
        model->o(CreditCardProcessingCost) = 1;  // added after the scaling
        model->d(m, NewBusinessEffort) = c.effort;
        ComputeOtherExpenses(*model, m);
        EXPECT_FLOAT_EQ(model->o(OtherExpenses).f(), float(8 * c.scale + 1)) << "effort " << c.effort;
    }
}

TEST(Step4OtherExpensesTest, StaffCostAndTheExtraStaffOfAWeakCapitalPolicy) {
    // S = (|index / 10| + 1) x (10 x 0.1) x 1; X = MinS(1.25, MaxS(0.7, 1 / index)) x S below 0.95.
    const struct {
        float index;
        double expenses;
    } cases[] = {{0.95f, 1.095},  // a stored 0.95 is the knee: no extra staff
                 {0.96f, 1.096},
                 {0.9f, 1.09 + 1.09 / 0.9f},  // X = 1.1111 x S
                 {0.5f, 1.05 + 1.25 * 1.05},  // X capped at 1.25 x S
                 {-2, 1.2 + 0.7 * 1.2}};      // a negative index: X floored at 0.7 x S
    for (const auto& c : cases) {
        auto model = ExpenseState();
        model->o(CapitalPolicyStock) = c.index;
        model->o(Salaries) = 10;
        model->P(221) = 0.1;
        ComputeOtherExpenses(*model, m);
        EXPECT_FLOAT_EQ(model->o(OtherExpenses).f(), float(c.expenses)) << "index " << c.index;
    }
}

TEST(Step4OtherExpensesTest, BranchChanges) {
    // Each branch opened or closed costs P(349) = 0.5; every one closed beyond the first costs
    // one branch's share of last quarter's salaries, 30 / 30; the size term runs from -2 to 2.
    const struct {
        float open, close, branches;
        double expenses;
    } cases[] = {{0, 1, 34, 0.5}, {0, 2, 34, 1 + 1}, {0, 3, 34, 1.5 + 2}, {2, 0, 34, 1}, {0, 0, 24, -2},
                 {0, 0, 10, -2},  {0, 0, 44, 2},     {0, 0, 60, 2},       {0, 0, 39, 1}};
    for (const auto& c : cases) {
        auto model = ExpenseState();
        model->P(349) = 0.5;
        model->o(PrevSalaries) = 30;
        model->d(m, BranchesOpen) = c.open;
        model->d(m, BranchesClose) = c.close;
        model->o(Branches) = c.branches;
        ComputeOtherExpenses(*model, m);
        EXPECT_FLOAT_EQ(model->o(OtherExpenses).f(), float(c.expenses))
            << "open " << c.open << ", close " << c.close << ", branches " << c.branches;
    }
    // Without branches at the start, closing one costs P(349) and no share of salaries.
    auto model = ExpenseState();
    model->P(349) = 0.5;
    model->o(BranchesAtStart) = 0;
    model->o(PrevSalaries) = 30;
    model->d(m, BranchesClose) = 1;
    ComputeOtherExpenses(*model, m);
    EXPECT_FLOAT_EQ(model->o(OtherExpenses).f(), 0.5f);
}

TEST(Step4OtherExpensesTest, CreditPolicyChargeHedgingCostAndLastQuartersBenefits) {
    const struct {
        float policy;
        double charge;  // on a loan book of 1000
    } cases[] = {{0, 0}, {1, 1000 * 0.0005 * 0.25}, {2, 1000 * 0.00025 * 0.25}, {3, 0}, {4, 0}};
    for (const auto& c : cases) {
        auto model = ExpenseState();
        model->o(CreditCardReceivables) = 100;
        model->o(CommercialLoans) = 500;
        model->o(LoanEndBalance + 3) = 300;
        model->o(LoanEndBalance + 4) = 100;
        model->d(m, GeneralCreditPolicy) = c.policy;
        ComputeOtherExpenses(*model, m);
        EXPECT_FLOAT_EQ(model->o(OtherExpenses).f(), float(c.charge)) << "policy " << c.policy;
    }
    auto model = ExpenseState();
    model->E(FedFundsLendingRate, 2) = 0.06;
    model->E(TBillYield, 2) = 0.05;
    model->d(m, FuturesSold) = -1;  // automatic: minus one contract's cost until step 5 replaces it
    model->o(Benefits) = 1.5;
    ComputeOtherExpenses(*model, m);
    // ((0.06 - 0.05) x 100 / 800 + 0.000015) x -1 = -0.001265
    EXPECT_NEAR(model->dd(m, HedgingCost), -0.001265, 1e-9);
    EXPECT_EQ(model->o(PrevBenefits).f(), 1.5f);
}

TEST(Step4PledgingTest, PublicDepositsAreSecuredAndBillsRaisedToCoverThePledge) {
    const struct {
        const char* what;
        float munis, bills, oneYear, fiveYear, trust;
        float pledgedMunis, pledgedGovts, billsAfter, unpledgedMunis, unpledgedGovts;
    } cases[] = {
        // Public deposits 40: 11 on municipals, 33 on governments; 20 held, bills raised by 13.
        {"raised", 11, 5, 5, 10, 0, 11, 33, 18, 0, 0},
        {"covered", 20, 10, 10, 20, 0, 11, 33, 10, 9, 7},
        // Municipals short by 6: governments take the shortfall.
        {"short", 5, 5, 5, 10, 0, 5, 39, 24, 0, 0},
        // Trust deposits add their own requirement to the municipal pledge.
        {"trust", 20, 50, 0, 0, 4, 15, 33, 50, 5, 17},
    };
    for (const auto& c : cases) {
        auto model = std::make_unique<ModelState>();
        model->o(PublicTimeDeposits) = 30;
        model->o(PublicDemandDeposits) = 10;
        model->o(TrustPledging) = c.trust;
        model->o(MunicipalSecurities) = c.munis;
        model->o(TreasuryBills) = c.bills;
        model->o(OneYearNotesPar) = c.oneYear;
        model->o(FiveYearNotesPar) = c.fiveYear;
        PledgeSecurities(*model, m);
        EXPECT_FLOAT_EQ(model->o(PledgedMunicipals).f(), c.pledgedMunis) << c.what;
        EXPECT_FLOAT_EQ(model->o(PledgedGovernments).f(), c.pledgedGovts) << c.what;
        EXPECT_FLOAT_EQ(model->o(TreasuryBills).f(), c.billsAfter) << c.what;
        EXPECT_NEAR(model->o(UnpledgedMunicipals), c.unpledgedMunis, 1e-5) << c.what;
        EXPECT_NEAR(model->o(UnpledgedGovernments), c.unpledgedGovts, 1e-5) << c.what;
    }
}

}  // namespace
}  // namespace tlx
