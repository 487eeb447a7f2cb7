// The check and store of a typed decision: the range test with its tone, the futures rule and the
// move of the shown value into the decision array.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "decisions/bank_decisions.h"
#include "decisions/decision_state.h"
#include "decisions/decision_table.h"

namespace tlx {

constexpr int kRefusedToneHz = 1000;
constexpr int kRefusedToneMs = 100;

// The number at the start of a text: leading blanks, a sign, digits with one "." and an optional
// exponent; reading stops at the first character that cannot continue the number, and a text
// without a leading number reads 0. The integer digits may be grouped by commas in threes, as the
// form shows amounts ("1,500.250"), so a shown value reads back as itself. The same whatever the
// desktop's locale.
double ReadLeadingNumber(std::string_view text);

// d(gdecbank, DecisionNumber) = Value / Scale, divided in double and stored as single.
void UpdateDecisionRow(const DecisionTable& table, const DecisionEditState& edit, DecisionValues& d,
                       int16_t row);

// The row's name as the players know it: its label, led by its heading when the label alone is
// short or appears more than once ("Sale 3, Amount", "Futures Contracts, Bought").
std::string DecisionRowName(const DecisionTable& table, int16_t row);

// Why a value of the row is refused, in the row's own terms and with its limits shown as the
// row shows its value: "Prime Loans Interest Rate must lie within 8.00 and 9.70",
// "Money Market Savings Rate: Minimum 5.55", "Credit Card Fee: Maximum 99.99".
std::string OutOfRangeText(const DecisionTable& table, int16_t row);

// The validation of value box Index as the focus is about to leave it. An empty box is ignored.
// A "q", "i" or "r" row outside its limits (0.001 tolerance, a limit of 0 is none) sounds the
// tone and sets cancel, so the focus stays; in range clears cancel; other kinds leave it. A
// non-zero whole number of futures bought clears futures sold on the form, and the other way
// round. An accepted value is stored into the row and into d; a refused one changes nothing,
// so the row and d keep their last accepted value. When the value is refused and refusal is
// given, it receives why; otherwise it is left alone.
void DecBox_validate(DecisionTable& table, const DecisionEditState& edit, DecisionValues& d,
                     DecisionBoxes& boxes, int16_t index, bool& cancel, std::string* refusal = nullptr);

}  // namespace tlx
