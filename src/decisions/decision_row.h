// One row of the decision form's table: a heading or one decision with its display rules.
#pragma once

#include <cstdint>
#include <string>

#include "state/single.h"

namespace tlx {

struct DecisionRow {
    std::string Label;           // text shown left of the box, leading blanks included
    std::string Kind;            // one kind letter, empty for a heading
    Single Value;                // value as shown (decision times Scale)
    Single Scale;                // display scale: 100 for rates typed in percent, else 1
    Single Maximum;              // upper limit in display units; 0 is no limit
    Single Minimum;              // lower limit in display units; 0 is no limit
    std::string Format;          // number format of the box
    std::string Remark;          // hint shown right of the box
    int16_t DecisionNumber = 0;  // 0 for heading rows
    std::string ValueText;       // text in the box
};

}  // namespace tlx
