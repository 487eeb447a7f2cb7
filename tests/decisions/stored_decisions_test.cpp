// The rule that tells a stored decision an entry could give from the file's damage: the form's
// rows, the rates bounded by the model's scale and a sale's maturity by the ladders' reach.
#include "decisions/stored_decisions.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "decisions/decision_file_access.h"
#include "decisions/decision_numbers.h"

namespace tlx {
namespace {

// A block as a new quarter holds it: 0, and 999 in the maximum limits.
std::vector<Single> NewBlock() {
    std::vector<Single> block(kBlockDecisions, Single(0.0));
    for (int k : {MaxNewLoansPrime, MaxNewLoansHigh, MaxNewLoansMedium, MaxFrbBorrowing, MaxFedFundsPurchased,
                  MaxNewPublicTDs})
        block[k - 1] = 999.0;
    return block;
}

TEST(StoredDecisionsTest, TellsAValueNoEntryCouldGiveByItsRow) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        int k;
        float v;
        std::string told;  // "" when an entry could give it
    } cases[] = {
        // Rates in percent, bounded by the model's scale whatever the quarter's market.
        {PrimeLoanRate, 0.9999f, ""},
        {PrimeLoanRate, -0.9999f, ""},
        {PrimeLoanRate, 1.5f, "Prime Loans Interest Rate = 150"},
        {MediumLoanRate, -1e30f, "Medium Loans Interest Rate = -1e+32"},
        {MoneyMarketRate, 1e36f, "Money Market Savings Rate = 1e+38"},
        // Codes and whole numbers.
        {SalaryPolicy, 3, ""},
        {SalaryPolicy, 4, "Expenses and Allocations, Salary Policy = 4"},
        {BranchesOpen, 2.5f, "Branches, Open = 2.5"},
        {FuturesSold, -1, ""},
        {FuturesSold, -2, "Futures Contracts, Sold = -2"},
        // Amounts bounded by the model's scale; a sale's maturity by the ladders' reach.
        {BuyTreasuryBills, 999, ""},
        {BuyTreasuryBills, FLT_MAX, "U.S. Government, 90 Day = 3.40282e+38"},
        {SecuritiesSale, 0, ""},
        {SecuritiesSale, 6.1f, ""},
        {SecuritiesSale, 14.4f, ""},
        {SecuritiesSale, 14.6f, "Sale 1, Maturity Year and Quarter = 14.6"},
        {SecuritiesSale, 1.4f, "Sale 1, Maturity Year and Quarter = 1.4"},
        // No number, on the form's rows or in the model's own places.
        {NewCDs90Day, nan, "90 Day CD's = no number"},
        {PrevNetIncomeCopy, nan, "value 36 of the block = no number"},
        {PrevNetIncomeCopy, 1e30f, ""},
    };
    ASSERT_FALSE(FirstRefusedValue(NewBlock().data()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.told.empty() ? "decision " + std::to_string(c.k) : c.told);
        std::vector<Single> block = NewBlock();
        block[c.k - 1] = c.v;
        const std::optional<RefusedValue> refused = FirstRefusedValue(block.data());
        EXPECT_EQ(refused ? RefusedValueText(*refused) : "", c.told);
        if (refused) {
            EXPECT_EQ(refused->decision, c.k);
        }
    }
}

}  // namespace
}  // namespace tlx
