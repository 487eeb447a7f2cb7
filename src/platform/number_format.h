// Locale-free number formatting with the patterns of the decision form and the report pages:
// "0" a digit always shown, "#" a digit shown only when significant, "," groups thousands in the
// integer part, "." the decimal point; and the reading of a typed number.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "state/single.h"

namespace tlx {

// A pattern with a character other than "0", "#", "," and one ".", or a "," after the point.
class FormatPatternError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

// The value is rounded to as many decimals as the pattern has placeholders after the point, half
// away from zero, on the shortest decimal text that reads back as the same value: a single
// holding 0.145 shows 0.15 with "0.00", as typed, not 0.14 from its binary expansion.
// Integer digits beyond the pattern's placeholders are all shown. A value that rounds to zero
// shows no sign; when nothing is left to show ("#" and a zero) the text is empty. NaN shows as
// "NaN" and infinities as "Infinity" and "-Infinity".
std::string FormatNumber(double v, std::string_view pattern);
std::string FormatNumber(float v, std::string_view pattern);
inline std::string FormatNumber(Single v, std::string_view pattern) {
    return FormatNumber(v.f(), pattern);
}

// The report pages' patterns: up to two ";"-separated sections (the second for negative values,
// formatted from the absolute value without a sign; with one section a negative value gets a
// leading "-", also when it rounds to zero). "0" and "#" as above, "," groups the integer digits,
// "." is always shown when the section has one, "%" multiplies by 100 and stands where written,
// any other character is shown as written. Integer digits fill the placeholders from the right,
// extra digits going to the first one. Rounding is half away from zero on the value's shortest
// decimal text. The result is trimmed of leading and trailing blanks. An empty pattern gives the
// general number form: the value to the 7 significant digits of a single (15 of a double),
// without trailing zeros. Never throws.
std::string FormatReportNumber(double v, std::string_view pattern);
std::string FormatReportNumber(float v, std::string_view pattern);

inline std::string FormatReportNumber(Single v, std::string_view pattern) {
    return FormatReportNumber(v.f(), pattern);
}

// The number a box's or a setting's whole text is: blanks, tabs and line breaks around it (a number
// pasted with its line break), an optional sign, digits with at most one point and at least one
// digit ("7.25", " -1 ", ".5", "12."); nullopt for anything else ("", "1e3", "2,5", "10abc",
// "2.4.1"). Digits too many for a double read as an infinity of their sign.
std::optional<double> WholeDecimal(std::string_view text);

}  // namespace tlx
