// The pattern formatter: the value's shortest decimal digits, rounded and laid out by the pattern.
#include "printing/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace tlx {

namespace {

struct Pattern {
    int minInt = 0;  // integer digits always shown (placeholders from the first "0" on)
    bool group = false;
    int decimals = 0;  // placeholders after the point
    int minFrac = 0;   // decimals always shown (up to the last "0" after the point)
};

// Reads a pattern such as "#,##0.0#" into minInt 1, group true, decimals 2 and minFrac 1; anything
// other than ',', '0' or '#' before the point, anything other than '0' or '#' after it (a second
// point included), or no placeholder at all throws FormatPatternError.
Pattern ParsePattern(std::string_view p) {
    Pattern r;
    const auto point = p.find('.');
    const std::string_view ip = p.substr(0, point);
    const std::string_view fp = point == std::string_view::npos ? std::string_view{} : p.substr(point + 1);
    int placeholders = 0;
    bool zeroSeen = false;
    for (char c : ip) {
        if (c == ',') {
            r.group = true;
        } else if (c == '0' || c == '#') {
            ++placeholders;
            if (c == '0') zeroSeen = true;
            // Once a '0' has been seen, every later placeholder counts as well, so "#0#" shows at
            // least two integer digits.
            if (zeroSeen) ++r.minInt;
        } else {
            throw FormatPatternError("unsupported number format \"" + std::string(p) + "\"");
        }
    }
    for (char c : fp) {
        if (c != '0' && c != '#')
            throw FormatPatternError("unsupported number format \"" + std::string(p) + "\"");
        ++r.decimals;
        // minFrac becomes the position of the last '0', so "0#0" always shows all three decimals.
        if (c == '0') r.minFrac = r.decimals;
    }
    if (placeholders == 0 && r.decimals == 0)
        throw FormatPatternError("unsupported number format \"" + std::string(p) + "\"");
    return r;
}

// Splits the shortest scientific text of a non-negative finite value into integer and fraction
// digits ("1.25e+03" -> "1250", "").
template <typename T>
void DecimalDigits(T v, std::string& intDigits, std::string& fracDigits) {
    char buf[64];
    // Scientific form without a precision gives the shortest digits that read back as v.
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    const std::string_view text(buf, static_cast<size_t>(res.ptr - buf));
    const auto e = text.find('e');
    std::string mant;
    for (char c : text.substr(0, e))
        if (c != '.') mant += c;
    const int exp = std::atoi(std::string(text.substr(e + 1)).c_str());
    // "1.25e-02" gives mant "125" and pointPos -1, so fracDigits is "0125".
    const int pointPos = exp + 1;  // digits of mant that lie before the point
    intDigits.clear();
    fracDigits.clear();
    if (pointPos <= 0) {
        fracDigits = std::string(static_cast<size_t>(-pointPos), '0') + mant;
    } else if (pointPos >= static_cast<int>(mant.size())) {
        intDigits = mant + std::string(static_cast<size_t>(pointPos) - mant.size(), '0');
    } else {
        intDigits = mant.substr(0, static_cast<size_t>(pointPos));
        fracDigits = mant.substr(static_cast<size_t>(pointPos));
    }
}

template <typename T>
std::string Format(T v, std::string_view pattern) {
    const Pattern pat = ParsePattern(pattern);
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
    const bool negative = std::signbit(v);
    std::string ip, fp;
    DecimalDigits(std::fabs(v), ip, fp);

    // Round half away from zero at the pattern's number of decimals.
    const size_t keep = static_cast<size_t>(pat.decimals);
    // Rounding looks only at the first dropped decimal digit of the shortest text, not at the
    // binary value: 2.345 with two decimals gives "35".
    bool up = fp.size() > keep && fp[keep] >= '5';
    if (fp.size() > keep) fp.resize(keep);
    fp.append(keep - fp.size(), '0');
    // The carry runs from the last kept decimal into the integer digits: 9.995 with two decimals
    // becomes "10.00", and a leading '1' is added when every digit was 9.
    for (size_t i = fp.size(); up && i-- > 0;) {
        if (fp[i] == '9') {
            fp[i] = '0';
        } else {
            ++fp[i];
            up = false;
        }
    }
    for (size_t i = ip.size(); up && i-- > 0;) {
        if (ip[i] == '9') {
            ip[i] = '0';
        } else {
            ++ip[i];
            up = false;
        }
    }
    if (up) ip.insert(ip.begin(), '1');

    // Leading zeros are stripped, so a value below one has no integer digits until minInt pads it.
    const auto firstNonZero = ip.find_first_not_of('0');
    ip = firstNonZero == std::string::npos ? std::string{} : ip.substr(firstNonZero);
    // zero is decided after rounding, so -0.001 with "0.00" prints "0.00" without a sign.
    const bool zero = ip.empty() && fp.find_first_not_of('0') == std::string::npos;
    if (static_cast<int>(ip.size()) < pat.minInt)
        ip.insert(0, static_cast<size_t>(pat.minInt) - ip.size(), '0');
    while (static_cast<int>(fp.size()) > pat.minFrac && fp.back() == '0') fp.pop_back();

    if (pat.group && ip.size() > 3) {
        std::string grouped;
        for (size_t i = 0; i < ip.size(); ++i) {
            // Commas go every third digit from the right: "1234567" becomes "1,234,567".
            if (i > 0 && (ip.size() - i) % 3 == 0) grouped += ',';
            grouped += ip[i];
        }
        ip = grouped;
    }
    // A pattern with no '0', such as "#.##", gives an empty text for zero.
    if (ip.empty() && fp.empty()) return {};
    std::string out;
    if (negative && !zero) out += '-';
    out += ip;
    if (!fp.empty()) out += '.' + fp;
    return out;
}

}  // namespace

// The float overload takes float's own shortest digits, so 0.1f formats from "1e-01" and not from
// the double's longer expansion.
std::string FormatNumber(double v, std::string_view pattern) {
    return Format(v, pattern);
}
std::string FormatNumber(float v, std::string_view pattern) {
    return Format(v, pattern);
}

}  // namespace tlx
