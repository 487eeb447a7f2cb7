// Text conversions of the settings keys: the game number in two digits and the leading number of a
// value, locale-free. (A quarter label's text is the period tables' QuarterLabelText.)
#pragma once

#include <string>

namespace tlx {

// The number with at least two digits: 3 -> "03", 42 -> "42".
std::string TwoDigits(int n);

// The numeric value of the text's leading decimal number (blanks before it skipped, an optional
// sign, digits with an optional point and exponent); 0 when the text does not begin with one.
// Too large a number gives an infinity of its sign.
double LeadingNumber(const std::string& text);

// True when the whole text (blanks around it allowed) is one decimal number as LeadingNumber
// reads it: "3", " -2 ", "2.4", "1e3"; not "", "abc", "3 banks".
bool IsNumberText(const std::string& text);

// True for the quarters a game can start competing in: years 0 to 5, quarters 1 to 4, compared in
// single precision (2.4f).
bool IsCompetitiveQuarter(float q);

}  // namespace tlx
