// The pattern formatter: the value's shortest decimal digits, rounded and laid out by the pattern.
#include "platform/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <system_error>
#include <type_traits>

#include "platform/text_trim.h"

namespace tlx {

namespace {

struct Pattern {
    int minInt = 0;  // integer digits always shown (placeholders from the first "0" on)
    bool group = false;
    int decimals = 0;  // placeholders after the point
    int minFrac = 0;   // decimals always shown (up to the last "0" after the point)
};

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
            if (zeroSeen) ++r.minInt;
        } else {
            throw FormatPatternError("unsupported number format \"" + std::string(p) + "\"");
        }
    }
    for (char c : fp) {
        if (c != '0' && c != '#')
            throw FormatPatternError("unsupported number format \"" + std::string(p) + "\"");
        ++r.decimals;
        if (c == '0') r.minFrac = r.decimals;
    }
    if (placeholders == 0 && r.decimals == 0)
        throw FormatPatternError("unsupported number format \"" + std::string(p) + "\"");
    return r;
}

// Splits the scientific text of a non-negative value into integer and fraction digits
// ("1.25e+03" -> "1250", "").
void SplitScientific(std::string_view text, std::string& intDigits, std::string& fracDigits) {
    const auto e = text.find('e');
    std::string mant;
    for (char c : text.substr(0, e))
        if (c != '.') mant += c;
    const int exp = std::atoi(std::string(text.substr(e + 1)).c_str());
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

// The digits of the shortest text that reads back as the non-negative finite value v.
template <typename T>
void DecimalDigits(T v, std::string& intDigits, std::string& fracDigits) {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    SplitScientific(std::string_view(buf, static_cast<size_t>(res.ptr - buf)), intDigits, fracDigits);
}

// Rounds the digit strings half away from zero to keep decimals (fp padded with zeros).
void RoundDigits(std::string& ip, std::string& fp, size_t keep) {
    bool up = fp.size() > keep && fp[keep] >= '5';
    if (fp.size() > keep) fp.resize(keep);
    fp.append(keep - fp.size(), '0');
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
}

// Drops leading zeros of the integer digits and pads them back to minInt, drops trailing zeros
// of the fraction beyond minFrac, and puts a comma between thousands when group is set.
void ShapeDigits(std::string& ip, std::string& fp, int minInt, int minFrac, bool group) {
    const auto firstNonZero = ip.find_first_not_of('0');
    ip = firstNonZero == std::string::npos ? std::string{} : ip.substr(firstNonZero);
    if (static_cast<int>(ip.size()) < minInt) ip.insert(0, static_cast<size_t>(minInt) - ip.size(), '0');
    while (static_cast<int>(fp.size()) > minFrac && fp.back() == '0') fp.pop_back();
    if (group && ip.size() > 3) {
        std::string grouped;
        for (size_t i = 0; i < ip.size(); ++i) {
            if (i > 0 && (ip.size() - i) % 3 == 0) grouped += ',';
            grouped += ip[i];
        }
        ip = grouped;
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
    RoundDigits(ip, fp, static_cast<size_t>(pat.decimals));
    const bool zero =
        ip.find_first_not_of('0') == std::string::npos && fp.find_first_not_of('0') == std::string::npos;
    ShapeDigits(ip, fp, pat.minInt, pat.minFrac, pat.group);
    if (ip.empty() && fp.empty()) return {};
    std::string out;
    if (negative && !zero) out += '-';
    out += ip;
    if (!fp.empty()) out += '.' + fp;
    return out;
}

bool IsPlaceholder(char c) {
    return c == '0' || c == '#';
}

// Lays the magnitude's digits out in one section of a report pattern.
std::string LayoutSection(std::string ip, std::string fp, std::string_view sec) {
    const auto point = sec.find('.');
    const bool hasPoint = point != std::string_view::npos;
    const std::string_view is = sec.substr(0, point);
    const std::string_view fs = hasPoint ? sec.substr(point + 1) : std::string_view{};

    int placeholders = 0, minInt = 0, decimals = 0, minFrac = 0;
    bool group = false, zeroSeen = false, percent = false;
    for (char c : sec)
        if (c == '%') percent = true;
    for (char c : is) {
        if (IsPlaceholder(c)) {
            ++placeholders;
            if (c == '0') zeroSeen = true;
            if (zeroSeen) ++minInt;
        } else if (c == ',' && placeholders > 0) {
            group = true;
        }
    }
    for (char c : fs) {
        if (!IsPlaceholder(c)) continue;
        ++decimals;
        if (c == '0') minFrac = decimals;
    }
    if (percent) {  // times 100: the point moves two digits to the right, exactly
        for (int k = 0; k < 2; ++k) {
            ip += fp.empty() ? '0' : fp[0];
            if (!fp.empty()) fp.erase(0, 1);
        }
    }
    RoundDigits(ip, fp, static_cast<size_t>(decimals));
    ShapeDigits(ip, fp, minInt, minFrac, group);

    std::string out;
    // Integer part: with grouping every digit goes to the first placeholder; otherwise the digits
    // fill the placeholders from the right and the first one takes all that are left over.
    const int n = static_cast<int>(ip.size());
    const int slotsAfterFirst = group ? 0 : placeholders - 1;
    int seen = 0;
    for (char c : is) {
        if (IsPlaceholder(c)) {
            ++seen;
            if (seen == 1) {
                const int lead = n - slotsAfterFirst;
                if (lead > 0) out += ip.substr(0, static_cast<size_t>(lead));
            } else if (!group) {
                const int idx = n - (placeholders - seen) - 1;  // digit of this slot, from the left
                if (idx >= 0) out += ip[static_cast<size_t>(idx)];
            }
        } else if (c != ',') {
            out += c;
        }
    }
    if (!hasPoint) return out;
    if (placeholders == 0) out += ip;  // no integer placeholders: the digits stand before the point
    out += '.';
    size_t k = 0;
    for (char c : fs) {
        if (IsPlaceholder(c)) {
            if (k < fp.size()) out += fp[k];
            ++k;
        } else {
            out += c;
        }
    }
    return out;
}

// The general number form of an empty pattern: the value to the significant digits its precision
// holds (7 for a single, 15 for a double), trailing zeros dropped, a "0" before the point of a
// value below 1 and a "-" before a negative one (5.25, 0.05, -12; a single holding
// 7.90000057... shows 7.900001).
template <typename T>
std::string GeneralNumber(T v) {
    constexpr int kDigits = std::is_same_v<T, float> ? 7 : 15;
    // to_chars writes the point whatever the C library's locale: printf would follow a desktop
    // locale that writes 1,5, and the comma would be taken for a digit.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, static_cast<double>(std::fabs(v)),
                                   std::chars_format::scientific, kDigits - 1);
    std::string ip, fp;
    SplitScientific(std::string_view(buf, static_cast<size_t>(res.ptr - buf)), ip, fp);
    while (!fp.empty() && fp.back() == '0') fp.pop_back();
    const auto firstNonZero = ip.find_first_not_of('0');
    ip = firstNonZero == std::string::npos ? "0" : ip.substr(firstNonZero);
    std::string out = v < 0 && (ip != "0" || !fp.empty()) ? "-" : "";
    out += ip;
    if (!fp.empty()) out += '.' + fp;
    return out;
}

template <typename T>
std::string FormatReport(T v, std::string_view pattern) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
    if (pattern.empty()) return GeneralNumber(v);
    const auto semi = pattern.find(';');
    const std::string_view first = pattern.substr(0, semi);
    const std::string_view second =
        semi == std::string_view::npos ? std::string_view{} : pattern.substr(semi + 1);
    const bool negative = v < 0;
    std::string ip, fp;
    DecimalDigits(std::fabs(v), ip, fp);
    if (negative && !second.empty()) {
        // A third section (for zero) is not used by the reports; it is ignored.
        return TrimBlanks(LayoutSection(ip, fp, second.substr(0, second.find(';'))));
    }
    return TrimBlanks((negative ? "-" : "") + LayoutSection(ip, fp, first));
}

}  // namespace

std::string FormatReportNumber(double v, std::string_view pattern) {
    return FormatReport(v, pattern);
}
std::string FormatReportNumber(float v, std::string_view pattern) {
    return FormatReport(v, pattern);
}

std::string FormatNumber(double v, std::string_view pattern) {
    return Format(v, pattern);
}
std::string FormatNumber(float v, std::string_view pattern) {
    return Format(v, pattern);
}

std::optional<double> WholeDecimal(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    bool negative = false;
    if (text[0] == '+' || text[0] == '-') {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    int digits = 0, points = 0;
    for (const char c : text) {
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.' && points == 0)
            ++points;
        else
            return std::nullopt;
    }
    if (digits == 0) return std::nullopt;
    double v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::fixed);
    // Digits too many for a double are a number all the same: an infinity, which every range
    // refuses, or, with nothing but zeros before them, a zero.
    if (r.ec == std::errc::result_out_of_range) {
        const size_t point = text.find('.');
        const bool tiny = point != std::string_view::npos && text.find_first_of("123456789") > point;
        v = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    }
    return negative ? -v : v;
}

}  // namespace tlx
