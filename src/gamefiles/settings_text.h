// Text conversions of the settings keys: the game number in two digits, the leading number of a
// value, a quarter label with one decimal. All locale-free.
#pragma once

#include <string>

namespace tlx {

// The number with at least two digits: 3 -> "03", 42 -> "42".
std::string TwoDigits(int n);

// The numeric value of the text's leading decimal number (blanks before it skipped, an optional
// sign, digits with an optional point and exponent); 0 when the text does not begin with one.
// Too large a number gives an infinity of its sign.
double LeadingNumber(const std::string& text);

// The value rounded to one decimal, as a quarter label is shown: 2.4 -> "2.4", 6 -> "6.0".
std::string OneDecimal(double value);

}  // namespace tlx
