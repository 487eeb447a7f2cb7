// Locale-free text conversions of settings values.
#include "gamefiles/settings_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

#include "platform/number_format.h"
#include "platform/text_trim.h"
#include "printing/report_dialog_logic.h"
#include "state/numeric.h"
#include "state/period_tables.h"

namespace tlx {

// Pads only the magnitude and then puts the sign in front, so -3 gives "-03" and 123 stays "123".
std::string TwoDigits(int n) {
    std::string digits = std::to_string(n < 0 ? -n : n);
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return n < 0 ? "-" + digits : digits;
}

// The sign is taken by hand and applied after parsing, because from_chars reads only the magnitude
// here; only blanks and tabs are skipped before it.
double LeadingNumber(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Only digits and a point may start the number: "inf" and "nan" are not numbers here.
    if (i >= text.size() || !((text[i] >= '0' && text[i] <= '9') || text[i] == '.')) return 0.0;
    double v = 0.0;
    const auto r = std::from_chars(text.data() + i, text.data() + text.size(), v, std::chars_format::general);
    // On out of range, from_chars still moves ptr past the whole number, so the exponent's sign
    // tells which way it overflowed: "1e-400" becomes 0, "1e400" becomes infinity.
    if (r.ec == std::errc::result_out_of_range) {
        // Too small rounds to zero; too large is an infinity (the caller clamps it).
        const std::string digits(text.data() + i, r.ptr);
        const bool tiny = digits.find_first_of("eE") != std::string::npos &&
                          digits.find('-', digits.find_first_of("eE")) != std::string::npos;
        v = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (r.ec != std::errc()) {
        // Any other failure gives 0. The check above lets a bare "." through, so "." lands here.
        v = 0.0;
    }
    return negative ? -v : v;
}

// The negated comparisons send infinities to the bounds. "1e9" reads as 1e9 and gives 32767;
// "-40000" gives -32768.
int16_t StoredNumber16(const std::string& text) {
    const double v = LeadingNumber(text);
    if (!(v > INT16_MIN)) return INT16_MIN;
    if (!(v < INT16_MAX)) return INT16_MAX;
    return ToInt16(v);
}

// Uses the same start test as LeadingNumber. Out-of-range numbers count, so "1e400" is a number.
// The parse must end exactly at the trimmed end, so "3 banks" is not.
bool IsNumberText(const std::string& text) {
    std::string_view t = TrimBlanksAndTabs(text);
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) t.remove_prefix(1);
    if (t.empty() || !((t[0] >= '0' && t[0] <= '9') || t[0] == '.')) return false;
    double v = 0.0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
    return (r.ec == std::errc() || r.ec == std::errc::result_out_of_range) && r.ptr == t.data() + t.size();
}

// The end is the last non-blank, so "12 " reads as written. ".5" passes the digit-first test, but
// "." alone does not.
std::string NumberTextFault(const std::string& text, NumberRead read) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    const size_t end = text.find_last_not_of(" \t") + 1;
    size_t b = first;
    if (text[b] == '+' || text[b] == '-') ++b;
    auto digit = [&](size_t i) { return i < end && text[i] >= '0' && text[i] <= '9'; };
    const bool digitFirst = digit(b) || (b < end && text[b] == '.' && digit(b + 1));
    if (!digitFirst) return "is not a number";
    if (read == NumberRead::Integer) {
        size_t i = b;
        while (digit(i)) ++i;
        if (i == end && digit(b)) return "";
        // Sorts what follows the digits. "6.7" is one number but not whole, so it "is not a whole
        // number". "6.0" and "8 banks" both "hold more than a whole number".
        const double n = LeadingNumber(text);
        return IsNumberText(text) && n != std::floor(n) ? "is not a whole number"
                                                        : "holds more than a whole number";
    }
    if (!IsNumberText(text)) return "holds more than a number";
    const double n = LeadingNumber(text);
    if (read == NumberRead::Whole && n != std::floor(n)) return "is not a whole number";
    return "";
}

// Exact single-precision equality against 0.1 .. 5.4, so 2.35f matches no quarter.
bool IsCompetitiveQuarter(float q) {
    for (int y = 0; y <= 5; ++y)
        for (int k = 1; k <= 4; ++k)
            if (q == static_cast<float>(y + k / 10.0)) return true;
    return false;
}

std::string PlayersInUse(int players, bool onePerPlayer) {
    const std::string number = std::to_string(players);
    // Negative counts come first, so -3 never reaches the copies case.
    if (players < 0) return number + ", as no players";
    if (players > kMaxCellCopies && onePerPlayer)
        return number + ", whose report pages start at " + std::to_string(kMaxCellCopies) + " copies";
    return number;
}

std::string CompetitiveQuarterInUse(float q) {
    if (IsCompetitiveQuarter(q)) return QuarterLabelText(q);
    // The number as a quarter is written where that is the number ("1.5", "0.0"), else in full
    // ("2.35", which a quarter's one decimal would show as another quarter).
    const bool label = std::isfinite(q) && static_cast<float>(std::round(q * 10.0) / 10.0) == q;
    const std::string number = label ? QuarterLabelText(q) : FormatReportNumber(q, "");
    if (const std::optional<float> first = FirstCompetingQuarter(q))
        return number + ", competing from Quarter " + QuarterLabelText(*first);
    return number + ", never competing";
}

// Starts at year 1, unlike IsCompetitiveQuarter. q = 2.35 gives 2.4, q = 0.3 gives 1.1, and q =
// 5.5 or NaN gives none.
std::optional<float> FirstCompetingQuarter(float q) {
    // A run competes in every quarter whose label is not below the number.
    for (int y = 1; y <= 5; ++y)
        for (int k = 1; k <= 4; ++k)
            if (static_cast<float>(y + k / 10.0) >= q) return static_cast<float>(y + k / 10.0);
    return std::nullopt;
}

}  // namespace tlx
