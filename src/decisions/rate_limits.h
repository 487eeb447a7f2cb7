// The limits of the five loan rates and the money-market rate, which follow the market rates of
// the quarter shown on the decision form, and the rule that puts them on the loan-rate rows.
#pragma once

#include <cstdint>

#include "decisions/decision_state.h"
#include "state/model_state.h"

namespace tlx {

// Loads the economy blocks of the shown quarter (gdecyear, gdecquarter) into E and computes the
// eleven rate limits in percent. A quarter of year 0 takes blocks 2 and 3.
void ComputeRateLimits(ModelState& model, const DecisionTable& table, DecisionEditState& edit);

// The economy block of the shown quarter: its cycle number, 2 when that lies below 1.
int16_t ShownQuarterBlock(const DecisionTable& table);

// For the five loan-rate rows: Minimum, Maximum and the "Range " remark from the rate limits.
// Returns false and leaves the row alone for every other row.
bool ApplyRateRowRule(DecisionTable& table, const DecisionEditState& edit, int16_t row);

}  // namespace tlx
