// Copying one bank's block of 120 decisions between the decision image and the decision array.
#include "decisions/bank_decisions.h"

#include <algorithm>

#include "decisions/decision_numbers.h"
#include "state/game_limits.h"

namespace tlx {

void LoadBankDecisions(const DecisionTable& table, DecisionValues& d, int m, int year, int quarter) {
    const int start = DecisionBlockStart(year, quarter, m);
    // The bank's block and row are checked at both ends, then copied value by value as stored.
    Single* row = &d(m, 1);
    (void)d(m, kBlockDecisions);
    if (start < 0) {
        std::fill(row, row + kBlockDecisions, Single(0.0));
    } else {
        const Single* block = &table.gdecbuf(start);
        (void)table.gdecbuf(start + kBlockDecisions - 1);
        std::copy(block, block + kBlockDecisions, row);
    }
    // No futures are bought in the first year.
    if (year < 2)
        for (int b = 1; b <= kMaxBanks; ++b) d(b, FuturesBought) = 0.0;
}

void StoreBankDecisions(DecisionTable& table, const DecisionValues& d, int m, int year, int quarter) {
    const int start = DecisionBlockStart(year, quarter, m);
    if (start < 0) return;
    const Single* row = &d(m, 1);
    (void)d(m, kBlockDecisions);
    Single* block = &table.gdecbuf(start);
    (void)table.gdecbuf(start + kBlockDecisions - 1);
    std::copy(row, row + kBlockDecisions, block);
}

}  // namespace tlx
