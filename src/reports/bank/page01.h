// Bank report page 1: the bank's statements of financial condition, balance sheet and income
// statement for the reported quarter and the one before.
#pragma once

#include <cstdint>

#include "printing/page_writer.h"
#include "state/model_state.h"

namespace tlx {

// Prints (in a silent pass only exports) page 1 for bank b; its title carries the bank's name as it
// is stored, the later pages' titles the name without leading and trailing blanks.
void PrintBankPage1(const ModelState& model, PageWriter& pw, int16_t b);

}  // namespace tlx
