// The limits of the five loan rates and the money-market rate, which follow the market rates of
// the quarter shown on the decision form, and the rule that puts them on the loan-rate rows.
#pragma once

#include <cstdint>

#include "decisions/decision_state.h"
#include "state/model_state.h"

namespace tlx {

// The eleven rate limits in percent, from the market rates of the economy block of the shown
// quarter (gdecyear, gdecquarter) in the economy table; a quarter of year 0 takes block 2. Only
// the limits in edit are written.
void ComputeRateLimits(const ModelDataTables& tables, const DecisionTable& table, DecisionEditState& edit);

// The economy block of the shown quarter: its cycle number, 2 when that lies below 1.
int16_t ShownQuarterBlock(const DecisionTable& table);

// For the five loan-rate rows: Minimum, Maximum and the "Range " remark from the rate limits.
// Returns false and leaves the row alone for every other row.
bool ApplyRateRowRule(DecisionTable& table, const DecisionEditState& edit, int16_t row);

}  // namespace tlx
