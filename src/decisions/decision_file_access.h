// What the decision form needs of the game's decision file. The game files sit above the form's
// logic, so they hand these down (GameDecisionFileAccess in gamefiles/decision_file.h).
#pragma once

#include <functional>
#include <vector>

#include "decisions/decision_state.h"
#include "state/game_limits.h"

namespace tlx {

// A copy of the decision image gdecbuf, value 1 of the file first.
using DecisionImage = std::vector<Single>;

// One bank's 120 decisions of one quarter: the unit in which the form saves.
struct DecisionBlock {
    int year = 0, quarter = 0, bank = 0;
    friend bool operator==(const DecisionBlock&, const DecisionBlock&) = default;
};

// The file has a block for each bank 1..8 of each quarter of years 0..4: 20 quarter slots of 8
// banks of 120 decisions, in this order.
constexpr int kBlockDecisions = 120;

// Image element of the block's first decision, or -1 when the file has no such block.
constexpr int DecisionBlockStart(int year, int quarter, int bank) {
    if (year < 0 || year > 4 || quarter < 1 || quarter > 4 || bank < 1 || bank > kMaxBanks) return -1;
    return ((year * 4 + quarter - 1) * kMaxBanks + bank - 1) * kBlockDecisions;
}

// The current game's decision file, wherever the game keeps it.
struct DecisionFileAccess {
    // Reads the file into the image gdecbuf; what went wrong is left in status.gdecstatus.
    std::function<void(DecisionTable& table, DecisionStatus& status)> Read;
    // Saves the values in which the image differs from base onto the file as it is now, keeping
    // every value that another copy of the program saved meanwhile. False (and status.gdecstatus)
    // when nothing could be saved. On success base and the image hold the file as written, except
    // that a value both changed, to different values, keeps the image's value unsaved and its block
    // is listed in conflicts.
    std::function<bool(DecisionTable& table, DecisionStatus& status, DecisionImage& base,
                       std::vector<DecisionBlock>* conflicts)>
        SaveChanged;
};

// The image as it stands.
inline DecisionImage CopyDecisionImage(const DecisionTable& table) {
    return DecisionImage(table.gdecbuf.data(), table.gdecbuf.data() + kDecisionValues);
}

}  // namespace tlx
