// Applying the history presets to the decision image, quarter by quarter and bank by bank.
#include "gamefiles/history_presets.h"

#include "state/game_limits.h"

namespace tlx {

void LoadNewDec(DecisionTable& table, DecisionValues& d) {
    for (int year = 1; year <= 2; ++year) {
        for (int quarter = 1; quarter <= 4; ++quarter) {
            for (int bank = 1; bank <= kMaxBanks; ++bank) {
                LoadBankDecisions(table, d, bank, year, quarter);
                for (const HistoryPreset& p : kHistoryPresets)
                    if (p.year == year && p.quarter == quarter) d(bank, p.decision) = p.value;
                StoreBankDecisions(table, d, bank, year, quarter);
            }
        }
    }
}

}  // namespace tlx
