// Validation of typed decisions and their store into the decision array.
#include "decisions/decision_validation.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "decisions/stored_decisions.h"
#include "platform/number_format.h"
#include "platform/text_trim.h"
#include "platform/tone.h"
#include "state/game_limits.h"
#include "state/period_tables.h"

namespace tlx {

namespace {
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

size_t Indent(const std::string& label) {
    const size_t n = label.find_first_not_of(' ');
    return n == std::string::npos ? label.size() : n;
}

int Words(const std::string& s) {
    int n = 0;
    bool in = false;
    for (char c : s) {
        if (c != ' ' && !in) ++n;
        in = c != ' ';
    }
    return n;
}

// The row's format with a digit always shown before the point: "#" shows 0 as nothing, which
// leaves a bound unsaid.
std::string LimitFormat(const DecisionRow& row) {
    if (row.Format.empty()) return "0.###";
    std::string format = row.Format;
    const size_t point = std::min(format.find('.'), format.size());
    if (format.substr(0, point).find('0') == std::string::npos) {
        const size_t last = format.find_last_of('#', point == 0 ? 0 : point - 1);
        if (last != std::string::npos && last < point) format[last] = '0';
    }
    return format;
}

// A limit as the row's box shows a value, so the message and the box agree.
std::string Limit(const DecisionRow& row, Single v) {
    return TrimBlanks(FormatNumber(v, LimitFormat(row)));
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The decimals of a typed number that count: those after the point, trailing zeros left out
// ("12.50" has one).
int TypedDecimals(std::string_view t) {
    const size_t point = t.find('.');
    if (point == std::string_view::npos) return 0;
    size_t end = point + 1;
    while (end < t.size() && IsDigit(t[end])) ++end;
    while (end > point + 1 && t[end - 1] == '0') --end;
    return static_cast<int>(end - point - 1);
}

// A text as a message quotes it: line breaks and tabs of a pasted text read as blanks, so the
// message stays on its line.
std::string Quoted(const std::string& t) {
    std::string q = t;
    for (char& c : q)
        if (IsBlank(c)) c = ' ';
    return "\"" + TrimBlanks(q) + "\"";
}

// Where the integer digits from first on end, read with the commas that group them as the form
// shows amounts ("1,500", "12,345.500"): a first group of one to three digits not led by 0, then
// groups of exactly three. A comma in any other use is not read.
size_t GroupedDigitsEnd(std::string_view s, size_t first) {
    size_t i = first;
    while (i < s.size() && IsDigit(s[i])) ++i;
    if (i - first < 1 || i - first > 3 || s[first] == '0') return i;
    while (i + 3 < s.size() && s[i] == ',' && IsDigit(s[i + 1]) && IsDigit(s[i + 2]) && IsDigit(s[i + 3]) &&
           !(i + 4 < s.size() && IsDigit(s[i + 4])))
        i += 4;
    return i;
}

// A quarter as the maturity rows take it, in tenths: 23 for 2.3.
int QuarterTenths(double v) {
    return static_cast<int>(std::lround(v * 10));
}

bool IsQuarterTenths(int tenths) {
    return tenths % 10 >= 1 && tenths % 10 <= 4;
}

// The first and last quarter within a maturity row's range, in tenths.
std::pair<int, int> QuarterRange(const DecisionRow& row) {
    int first = static_cast<int>(std::ceil(double(row.Minimum) * 10 - 1e-6));
    int last = static_cast<int>(std::floor(double(row.Maximum) * 10 + 1e-6));
    while (first <= last && !IsQuarterTenths(first)) ++first;
    while (last >= first && !IsQuarterTenths(last)) --last;
    return {first, last};
}

std::string TenthsText(int tenths) {
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}
}  // namespace

int ShownDecimals(const DecisionRow& row) {
    const size_t point = row.Format.find('.');
    if (point == std::string::npos) return 0;
    int n = 0;
    for (size_t i = point + 1; i < row.Format.size() && (row.Format[i] == '0' || row.Format[i] == '#'); ++i)
        ++n;
    return n;
}

bool IsMaturityRow(const DecisionRow& row) {
    return row.Kind == "d";
}

std::string MaturityRangeText(const DecisionRow& row) {
    const auto [first, last] = QuarterRange(row);
    return TenthsText(first) + " to " + TenthsText(last);
}

double ReadLeadingNumber(std::string_view t) {
    size_t i = 0;
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
    std::string num;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        if (t[i] == '-') num += '-';
        ++i;
    }
    // Any other use of a comma ends the number there, so "7,5" still reads 7 and "1500,000" 1500.
    const size_t first = i;
    i = GroupedDigitsEnd(t, first);
    const bool digits = i > first;
    for (size_t j = first; j < i; ++j)
        if (t[j] != ',') num += t[j];
    bool decimals = false;
    if (i < t.size() && t[i] == '.') {
        num += t[i++];
        while (i < t.size() && IsDigit(t[i])) num += t[i++], decimals = true;
    }
    if (!digits && !decimals) return 0.0;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        size_t j = i + 1;
        std::string exp = "e";
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) exp += t[j++];
        if (j < t.size() && IsDigit(t[j])) {
            while (j < t.size() && IsDigit(t[j])) exp += t[j++];
            num += exp;
        }
    }
    if (num.front() == '.' || (num.size() > 1 && num[0] == '-' && num[1] == '.'))
        num.insert(num.front() == '-' ? 1 : 0, "0");
    double v = 0.0;
    const auto res = std::from_chars(num.data(), num.data() + num.size(), v);
    if (res.ec == std::errc::result_out_of_range) {
        // Far beyond any decision; from_chars leaves v alone then. Tiny values read as 0.
        const bool huge = num.find('e') != std::string::npos && num.find("e-") == std::string::npos;
        v = huge ? (num[0] == '-' ? -HUGE_VAL : HUGE_VAL) : 0.0;
    }
    return v;
}

namespace {
// A number whose integer digits are grouped by commas as the form shows amounts: a first group of
// one to three digits not led by 0, then groups of exactly three, and no comma after the point.
// The number without its commas; nullopt for any other use of a comma.
std::optional<std::string> Ungrouped(std::string_view s) {
    const size_t k = s.empty() || (s[0] != '+' && s[0] != '-') ? 0 : 1;
    const size_t point = std::min(s.find('.'), s.size());
    if (s.find(',', point) != std::string_view::npos) return std::nullopt;
    // Grouped up to the point, with one group at least.
    const size_t end = GroupedDigitsEnd(s, k);
    if (end != point || s.substr(k, end - k).find(',') == std::string_view::npos) return std::nullopt;
    std::string plain(s);
    std::erase(plain, ',');
    return plain;
}
}  // namespace

bool GroupsThousands(const DecisionRow& row) {
    return row.Format.substr(0, row.Format.find('.')).find(',') != std::string::npos;
}

std::optional<double> ReadTypedNumber(std::string_view t, std::string* hint, bool thousands) {
    if (hint) hint->clear();
    size_t i = 0, end = t.size();
    // Blanks, tabs and line breaks around the number go: a cell pasted from a spreadsheet brings
    // its line break along.
    while (i < end && IsBlank(t[i])) ++i;
    while (end > i && IsBlank(t[end - 1])) --end;
    std::string_view s = t.substr(i, end - i);
    // What the box showed, it takes back: "99,999" with its last digit changed is 99,998.
    std::optional<std::string> plain;
    if (thousands && s.find(',') != std::string_view::npos && (plain = Ungrouped(s))) s = *plain;
    // Only digits, one point at most and a sign: what the reader takes is the whole text.
    if (const std::optional<double> v = WholeDecimal(s)) return v;
    const size_t comma = s.find(',');
    if (hint && comma != std::string_view::npos) {
        // A comma is a decimal point in much of the world and a thousands mark in the form's own
        // amounts: either way the value read would not be the one meant, so the hint says which
        // way to type it.
        const bool oneComma = s.find(',', comma + 1) == std::string_view::npos;
        std::string pointed(s);
        pointed[comma] = '.';
        if (oneComma && ReadTypedNumber(pointed)) {
            const bool grouped = s.size() - comma - 1 == 3;
            *hint =
                grouped ? "type it without commas, with a point for decimals" : "use a point for decimals";
        } else {
            std::string bare(s);
            std::erase(bare, ',');
            if (ReadTypedNumber(bare)) *hint = "type it without commas";
        }
    }
    return std::nullopt;
}

std::string NotAQuarterText(std::string_view typed, const std::string& hint) {
    return "\"" + std::string(TrimBlanksAndTabs(typed)) + "\" is not a quarter" +
           (hint.empty() ? "" : " (" + hint + ")");
}

std::optional<int> CycleOfTypedQuarter(const CycleState& cycles, float v) {
    for (int c = 2; c <= kLastTableCycle - 1; ++c)
        if (cycles.gcyclelabel(c - 1).f() < v && v < cycles.gcyclelabel(c + 1).f()) return c;
    return std::nullopt;
}

std::string TakenQuarterNote(const CycleState& cycles, std::string_view typed, float v, int cycle) {
    if (cycles.gcyclelabel(cycle).f() == v) return "";
    return NoQuarterText(typed) + "; Quarter " + CycleLabelText(cycles, cycle) + " was taken";
}

std::string NoQuarterText(std::string_view typed) {
    return "There is no Quarter " + std::string(TrimBlanksAndTabs(typed));
}

std::string QuarterStaysText(const CycleState& cycles, const std::string& why, int shown) {
    return why + "; the quarter stays " + CycleLabelText(cycles, shown);
}

TypedQuarter ReadTypedQuarter(const CycleState& cycles, std::string_view typed, float first, float last,
                              int shown) {
    // Only a text that is wholly a number names a quarter: "2,3" is not 2 (which would pick 1.4).
    std::string hint;
    const std::optional<double> v = ReadTypedNumber(typed, &hint);
    // A value beyond single precision is no quarter either (and must not be narrowed).
    if (!v || !std::isfinite(*v) || std::fabs(*v) > 1e30)
        return {std::nullopt, QuarterStaysText(cycles, NotAQuarterText(typed, hint), shown)};
    const float label = static_cast<float>(*v);
    if (label > last || label < first)
        return {std::nullopt,
                QuarterStaysText(cycles,
                                 "Quarter " + std::string(TrimBlanksAndTabs(typed)) + " lies outside " +
                                     QuarterLabelText(first) + " to " + QuarterLabelText(last),
                                 shown)};
    return {label, ""};
}

double OpenRowMaximum(const DecisionRow& row) {
    if (row.Kind.empty() || row.Maximum != 0) return 0;
    if (row.Scale == 100) return 99.99;
    if (row.Kind == "i") return 99;
    return 99999;
}

namespace {
// The codes a remark names: "1,5,8 or 9" gives 1, 5, 8 and 9.
std::vector<double> RemarkCodes(const std::string& remark) {
    std::vector<double> codes;
    std::string piece;
    auto take = [&] {
        if (!piece.empty()) codes.push_back(std::stod(piece));
        piece.clear();
    };
    for (char c : remark) {
        if (IsDigit(c)) {
            piece += c;
        } else {
            take();
        }
    }
    take();
    return codes;
}

bool Near(double a, double b) {
    return std::fabs(a - b) <= 0.001;
}

// A list of values as a remark says it: "0, 1, 2 or 3".
std::string Listed(const DecisionRow& row, const std::vector<double>& values) {
    std::string s;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) s += i + 1 == values.size() ? " or " : ", ";
        s += Limit(row, values[i]);
    }
    return s;
}
}  // namespace

AcceptedValues AcceptedValuesOf(const DecisionTable& table, int16_t row) {
    const DecisionRow& r = table.gdecrows(row);
    AcceptedValues a;
    a.minimum = r.Minimum;
    a.maximum = r.Maximum != 0 ? double(r.Maximum) : OpenRowMaximum(r);
    a.whole = r.Format == "0";
    if (r.Kind == "s" || r.Kind == "f") {
        // 0 is the value of no order and of a new decision file: it leaves the flag or sale unset.
        a.codes = RemarkCodes(r.Remark);
        if (std::find(a.codes.begin(), a.codes.end(), 0.0) == a.codes.end())
            a.codes.insert(a.codes.begin(), 0.0);
    }
    if (IsMaturityRow(r)) a.also.push_back(0);               // no sale
    if (row == table.gfuturessoldrow) a.also.push_back(-1);  // automatic futures calculation
    return a;
}

bool Accepts(const AcceptedValues& a, double v) {
    if (!std::isfinite(v)) return false;
    if (!a.codes.empty()) return std::find(a.codes.begin(), a.codes.end(), v) != a.codes.end();
    for (double x : a.also)
        if (v == x) return true;
    if (a.whole && v != std::floor(v)) return false;
    return v >= a.minimum - 0.001 && v <= a.maximum + 0.001;
}

void UpdateDecisionRow(const DecisionTable& table, const DecisionEditState& edit, DecisionValues& d,
                       int16_t row) {
    const DecisionRow& r = table.gdecrows(row);
    d(edit.gdecbank, r.DecisionNumber) = double(r.Value) / double(r.Scale);
}

std::string DecisionRowName(const DecisionTable& table, int16_t row) {
    const std::string& label = table.gdecrows(row).Label;
    const std::string name = TrimBlanks(label);
    int uses = 0;
    for (int r = 1; r <= table.gdecrowcount; ++r) uses += TrimBlanks(table.gdecrows(r).Label) == name ? 1 : 0;
    if (Words(name) >= 3 && uses <= 1) return name;
    // The heading is the nearest row above that stands further left.
    for (int r = row - 1; r >= 1; --r) {
        const std::string& above = table.gdecrows(r).Label;
        if (Indent(above) < Indent(label) && !TrimBlanks(above).empty())
            return TrimBlanks(above) + ", " + name;
    }
    return name;
}

std::string OutOfRangeText(const DecisionTable& table, int16_t row) {
    const DecisionRow& r = table.gdecrows(row);
    const AcceptedValues a = AcceptedValuesOf(table, row);
    const std::string name = DecisionRowName(table, row);
    if (!a.codes.empty()) {
        std::vector<double> named(a.codes);
        // The remark's own list, and 0 said apart: it is the value of none.
        const std::vector<double> remarked = RemarkCodes(r.Remark);
        if (named.front() == 0 && (remarked.empty() || remarked.front() != 0)) {
            named.erase(named.begin());
            return name + " must be " + Listed(r, named) + " (0 for none)";
        }
        return name + " must be " + Listed(r, named);
    }
    if (IsMaturityRow(r))
        return name + " must be a quarter from " + MaturityRangeText(r) +
               " (year.quarter, quarter 1 to 4), or 0 for no sale";
    std::string text = name + (a.whole ? " must be a whole number within " : " must lie within ") +
                       Limit(r, a.minimum) + " and " + Limit(r, a.maximum);
    if (row == table.gfuturessoldrow) text += ", or -1 for automatic futures";
    return text;
}

namespace {
// A maturity is a quarter (year.quarter, quarter 1 to 4) within the row's range, or 0 for no sale.
bool TakesMaturity(const DecisionRow& row, std::string_view text, double v) {
    if (v == 0) return true;
    if (!std::isfinite(v) || std::fabs(v) > 1000 || TypedDecimals(text) > 1) return false;
    const int tenths = QuarterTenths(v);
    const auto [first, last] = QuarterRange(row);
    return IsQuarterTenths(tenths) && tenths >= first && tenths <= last;
}
}  // namespace

void DecBox_validate(DecisionTable& table, const DecisionEditState& edit, DecisionValues& d,
                     DecisionBoxes& boxes, int16_t index, bool& cancel, std::string* refusal) {
    const std::string t = boxes.DecBox(index);
    DecisionRow& row = table.gdecrows(index);
    if (row.DecisionNumber <= 0) return;  // a heading holds no decision

    // A text is taken only when it is wholly a number: "9,75" is never 9, nor "10.5abc" 10.5.
    // A refused value is stored nowhere: the row and d keep the last accepted value until a
    // valid one is typed, so it never reaches the decision file.
    // An emptied box is 0, checked as a typed 0 is: ignoring it would keep a value the box no
    // longer shows, and a save would then report the box's blank as saved.
    const bool emptied = std::all_of(t.begin(), t.end(), IsBlank);
    std::string hint;
    const std::optional<double> typed = emptied ? 0.0 : ReadTypedNumber(t, &hint, GroupsThousands(row));
    std::string why;
    if (!typed) {
        why = DecisionRowName(table, index) + ": " + Quoted(t) + " is not a number";
        if (!hint.empty()) why += "; " + hint;
    } else if (IsMaturityRow(row) ? !TakesMaturity(row, t, *typed)
                                  : !Accepts(AcceptedValuesOf(table, index), *typed)) {
        why = OutOfRangeText(table, index);
    } else if (const int decimals = ShownDecimals(row); TypedDecimals(t) > decimals) {
        // A value is stored as the row shows it, or not at all: the box, the file, the printed
        // decisions and the model then hold one number.
        why = DecisionRowName(table, index) +
              (decimals == 0   ? " takes whole numbers"
               : decimals == 1 ? " takes at most 1 decimal"
                               : " takes at most " + std::to_string(decimals) + " decimals");
    }
    if (!why.empty()) {
        Tone(kRefusedToneHz, kRefusedToneMs);
        cancel = true;
        if (refusal) *refusal = why;
        return;
    }
    // A zero typed with a sign ("-0") is the 0 the box shows: the file must not hold -0's bits.
    const double v = *typed == 0 ? 0.0 : *typed;
    cancel = false;

    // Futures are either bought or sold: a whole number of contracts in one clears the other on
    // the form; the cleared decision reaches d when the grid is committed.
    const bool contracts = std::nearbyint(v) != 0;
    int16_t other = 0;
    if (contracts && index == table.gfuturesboughtrow) other = table.gfuturessoldrow;
    if (contracts && index == table.gfuturessoldrow) other = table.gfuturesboughtrow;
    if (other > 0) {
        table.gdecrows(other).Value = 0;
        boxes.DecBox(other) = "0";
    }

    row.Value = v;
    UpdateDecisionRow(table, edit, d, index);
}

std::optional<TotalledRows> TotalledRowsOf(const DecisionTable& table, int16_t row) {
    if (row < 1 || row > table.gdecrowcount || table.gdecrows(row).Kind.empty()) return std::nullopt;
    int16_t heading = row;
    while (heading >= 1 && !table.gdecrows(heading).Kind.empty()) --heading;
    if (heading < 1) return std::nullopt;
    constexpr std::string_view kTotalOf = "Total of ";
    const std::string& remark = table.gdecrows(heading).Remark;
    if (remark.rfind(kTotalOf, 0) != 0) return std::nullopt;
    TotalledRows g;
    g.heading = heading;
    g.total = ReadLeadingNumber(std::string_view(remark).substr(kTotalOf.size()));
    g.first = static_cast<int16_t>(heading + 1);
    g.last = g.first;
    while (g.last < table.gdecrowcount && !table.gdecrows(g.last + 1).Kind.empty()) ++g.last;
    return g;
}

std::string TotalText(const DecisionTable& table, const TotalledRows& g) {
    double sum = 0;
    for (int r = g.first; r <= g.last; ++r) sum += double(table.gdecrows(r).Value);
    const std::string name = TrimBlanks(table.gdecrows(g.heading).Label);
    std::string text = name + " now totals " + TrimBlanks(FormatNumber(sum, "0.##"));
    if (!Near(sum, g.total)) text += ", not " + TrimBlanks(FormatNumber(g.total, "0.##"));
    return text;
}

std::string RefusedStoredDecision(const DecisionTable& decisions, int bank, int year, int quarter) {
    const int start = DecisionBlockStart(year, quarter, bank);
    if (start < 0) return "";
    (void)decisions.gdecbuf(start + kBlockDecisions - 1);
    // Only a row of the form is named: what the model keeps in its own places is no decision.
    const std::optional<RefusedValue> refused = FirstRefusedValue(&decisions.gdecbuf(start));
    return refused && refused->row > 0 ? RefusedValueText(*refused) : "";
}

}  // namespace tlx
