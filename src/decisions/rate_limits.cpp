// Rate limits of the shown quarter: each a market rate of the quarter's economy block in percent,
// widened by a fixed margin, computed in double and kept as single.
#include "decisions/rate_limits.h"

#include "decisions/decision_table.h"
#include "state/economy.h"
#include "state/indicators.h"

namespace tlx {

int16_t ShownQuarterBlock(const GameState& gs) {
    const int x = (gs.gdecyear - 1) * 4 + gs.gdecquarter;
    return static_cast<int16_t>(x < 1 ? 2 : x);
}

void ComputeRateLimits(GameState& gs) {
    LoadEconomyBlocks(gs, ShownQuarterBlock(gs));
    gs.gprimeratemin = gs.E(MarketPrimeLoanRate, 1) * 100 - 1.5;
    gs.gprimeratemax = gs.E(MarketPrimeLoanRate, 1) * 100 + 0.2;
    gs.ghighratemin = gs.E(MarketHighLoanRate, 1) * 100 - 1.5;
    gs.ghighratemax = gs.E(MarketHighLoanRate, 1) * 100 + 0.3;
    gs.gmediumratemin = gs.E(MarketMediumLoanRate, 1) * 100 - 1.5;
    gs.gmediumratemax = gs.E(MarketMediumLoanRate, 1) * 100 + 0.4;
    gs.grealestateratemin = gs.E(MarketMortgageRate, 1) * 100 - 2.5;
    gs.grealestateratemax = gs.E(MarketMortgageRate, 1) * 100 + 3;
    gs.gconsumerratemin = gs.E(MarketConsumerLoanRate, 1) * 100 - 2.5;
    gs.gconsumerratemax = gs.E(MarketConsumerLoanRate, 1) * 100 + 3;
    gs.gmoneymarketmin = gs.E(MarketSavingsRate, 1) * 100 - 1.5;
}

bool ApplyRateRowRule(GameState& gs, int16_t row) {
    struct RateRow {
        int16_t GameState::*row;
        Single GameState::*minimum;
        Single GameState::*maximum;
    };
    static constexpr RateRow kRateRows[] = {
        {&GameState::gprimeraterow, &GameState::gprimeratemin, &GameState::gprimeratemax},
        {&GameState::ghighraterow, &GameState::ghighratemin, &GameState::ghighratemax},
        {&GameState::gmediumraterow, &GameState::gmediumratemin, &GameState::gmediumratemax},
        {&GameState::grealestateraterow, &GameState::grealestateratemin, &GameState::grealestateratemax},
        {&GameState::gconsumerraterow, &GameState::gconsumerratemin, &GameState::gconsumerratemax},
    };
    for (const RateRow& rr : kRateRows) {
        if (row <= 0 || gs.*rr.row != row) continue;
        DecisionRow& r = gs.gdecrows(row);
        r.Minimum = gs.*rr.minimum;
        r.Maximum = gs.*rr.maximum;
        r.Remark = RangeRemark(r);
        return true;
    }
    return false;
}

}  // namespace tlx
