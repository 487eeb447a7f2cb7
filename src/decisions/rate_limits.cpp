// Rate limits of the shown quarter: each a market rate of the quarter's economy block in percent,
// widened by a fixed margin, computed in double and kept as single.
#include "decisions/rate_limits.h"

#include <string>

#include "decisions/decision_table.h"
#include "state/economy.h"
#include "state/indicators.h"

namespace tlx {

// The cycle number counts quarters from year 1, quarter 1: year 2, quarter 3 gives (2 - 1) * 4 + 3
// = 7. Any quarter that works out below 1 takes block 2; year 0, quarter 4 gives 0, so block 2.
int16_t ShownQuarterBlock(const DecisionTable& table) {
    const int x = (table.gdecyear - 1) * 4 + table.gdecquarter;
    return static_cast<int16_t>(x < 1 ? 2 : x);
}

void ComputeRateLimits(const ModelDataTables& tables, const DecisionTable& table, DecisionEditState& edit) {
    // Indicator k of the block, as the run's E(k, 1) holds it in that quarter.
    const int block = ShownQuarterBlock(table);
    // The block is checked before any limit is written, so a failed check throws and leaves every
    // limit in edit as it was.
    if (block < 0 || block > kEconomyBlocks - 2)
        throw IndexError("economy block " + std::to_string(block) + " outside 0.." +
                         std::to_string(kEconomyBlocks - 2));
    // Each block takes 64 consecutive entries of the economy table, so indicator k of block 7 sits
    // at 64 * 7 + k. The second argument is ignored and only mirrors the E(k, 1) form.
    const auto E = [&](int k, int) { return tables.gecontable(64 * block + k); };
    // The table holds rates as fractions and the limits are in percent: 0.085 gives 8.5, so the
    // prime limits become 7.0 and 8.7. The lower margin is 1.5 points, and 2.5 for mortgage and
    // consumer loans. The upper margins are 0.2, 0.3 and 0.4, and 3 for mortgage and consumer
    // loans.
    edit.gprimeratemin = E(MarketPrimeLoanRate, 1) * 100 - 1.5;
    edit.gprimeratemax = E(MarketPrimeLoanRate, 1) * 100 + 0.2;
    edit.ghighratemin = E(MarketHighLoanRate, 1) * 100 - 1.5;
    edit.ghighratemax = E(MarketHighLoanRate, 1) * 100 + 0.3;
    edit.gmediumratemin = E(MarketMediumLoanRate, 1) * 100 - 1.5;
    edit.gmediumratemax = E(MarketMediumLoanRate, 1) * 100 + 0.4;
    edit.grealestateratemin = E(MarketMortgageRate, 1) * 100 - 2.5;
    edit.grealestateratemax = E(MarketMortgageRate, 1) * 100 + 3;
    edit.gconsumerratemin = E(MarketConsumerLoanRate, 1) * 100 - 2.5;
    edit.gconsumerratemax = E(MarketConsumerLoanRate, 1) * 100 + 3;
    // The money-market rate gets only a minimum.
    edit.gmoneymarketmin = E(MarketSavingsRate, 1) * 100 - 1.5;
}

// Each table entry ties one loan-rate row field of the form to its pair of limits. The
// money-market limit has no entry, so no row takes it from here.
bool ApplyRateRowRule(DecisionTable& table, const DecisionEditState& edit, int16_t row) {
    struct RateRow {
        int16_t DecisionTable::*row;
        Single DecisionEditState::*minimum;
        Single DecisionEditState::*maximum;
    };
    static constexpr RateRow kRateRows[] = {
        {&DecisionTable::gprimeraterow, &DecisionEditState::gprimeratemin, &DecisionEditState::gprimeratemax},
        {&DecisionTable::ghighraterow, &DecisionEditState::ghighratemin, &DecisionEditState::ghighratemax},
        {&DecisionTable::gmediumraterow, &DecisionEditState::gmediumratemin,
         &DecisionEditState::gmediumratemax},
        {&DecisionTable::grealestateraterow, &DecisionEditState::grealestateratemin,
         &DecisionEditState::grealestateratemax},
        {&DecisionTable::gconsumerraterow, &DecisionEditState::gconsumerratemin,
         &DecisionEditState::gconsumerratemax},
    };
    for (const RateRow& rr : kRateRows) {
        // A row of 0 or below never matches, so a rate row field left at 0 cannot claim row 0.
        if (row <= 0 || table.*rr.row != row) continue;
        DecisionRow& r = table.gdecrows(row);
        r.Minimum = edit.*rr.minimum;
        r.Maximum = edit.*rr.maximum;
        // The remark is built from r after both limits are stored, so it shows the new range. Only
        // the first matching entry is applied.
        r.Remark = RangeRemark(r);
        return true;
    }
    return false;
}

}  // namespace tlx
