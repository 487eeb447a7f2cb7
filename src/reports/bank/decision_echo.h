// The rows of bank page 11's decision echo: the bank's decisions in the decision form's groups and
// labels, the left column of the page first, then the right column.
#pragma once

#include <cstdint>

#include "decisions/decision_row.h"
#include "state/bounded_array.h"

namespace tlx {

struct EchoTable {
    Array1<DecisionRow, 1, 255> rows;  // 1..lastRow filled, the rest cleared
    int16_t columnBreak = 0;           // last row of the left column
    int16_t lastRow = 0;
};

// A cleared row: no texts, display scale 1, value, limits and decision number 0.
DecisionRow ClearedEchoRow();

// Fills the table with the echo rows (1..111, the left column 1..53). Reads no model state: every
// build gives the same table.
void BuildEchoTable(EchoTable& t);

}  // namespace tlx
