// Which values of a stored block of decisions an entry could have given: the form's rows, with
// the rates bounded by the model's scale rather than by the quarter's market. A value no entry
// could give is no team's decision but the file's damage.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "state/single.h"

namespace tlx {

// A value of a block that no entry could give.
struct RefusedValue {
    int16_t row = 0;   // the form's row that holds it, 0 for a decision the form has no row for
    int decision = 0;  // its decision number, 1..120
    double shown = 0;  // the value as its row shows it: the stored value times the row's scale
};

// Whether the form's row (1..112, as the form builds its table) would refuse stored, a value of
// its decision as the file holds it: a value that is no number, or one outside what the row takes
// with the rates bounded only by the model's scale, and a sale's maturity by the ladders' reach
// (up to 14.4) rather than by the form's range. A heading refuses nothing.
bool RowRefusesStored(int16_t row, Single stored);

// The first value of a block (120 decisions from decision 1) that no entry could give: a value of
// a form row it would refuse (RowRefusesStored), in the form's order, else a value that is no
// number in a decision the form has no row for; nullopt when there is none.
std::optional<RefusedValue> FirstRefusedValue(const Single* block);

// How such a value is told, with its row as the teams know it and its value as the row shows it:
// "Medium Loans Interest Rate = 1e+30", "Prime Loans Interest Rate = no number", "value 36 of the
// block = no number".
std::string RefusedValueText(const RefusedValue& value);

}  // namespace tlx
