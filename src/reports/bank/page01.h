// Bank report page 1: the bank's statements of financial condition, balance sheet and income
// statement for the reported quarter and the one before.
#pragma once

#include <cstdint>

#include "printing/page_writer.h"
#include "state/game_state.h"

namespace tlx {

// Prints (in a silent pass only exports) page 1 for bank b, and stores the bank's name back
// without leading and trailing blanks once its own title is built.
void PrintBankPage1(GameState& gs, PageWriter& pw, int16_t b);

}  // namespace tlx
