// Validation of typed decisions and their store into the decision array.
#include "decisions/decision_validation.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <string>

#include "platform/tone.h"
#include "printing/number_format.h"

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

// A limit as the row's box shows a value, so the message and the box agree.
std::string Limit(const DecisionRow& row, Single v) {
    return TrimBlanks(FormatNumber(v, row.Format.empty() ? std::string_view("0.###") : row.Format));
}
}  // namespace

double ReadLeadingNumber(std::string_view t) {
    size_t i = 0;
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
    std::string num;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        if (t[i] == '-') num += '-';
        ++i;
    }
    bool digits = false;
    while (i < t.size() && IsDigit(t[i])) num += t[i++], digits = true;
    // Grouping commas as the form shows amounts ("1,500", "12,345.500"): a first group of one to
    // three digits not starting with 0, then groups of exactly three. Anything else ends the
    // number at the comma, so "7,5" still reads 7 and "1500,000" reads 1500.
    const size_t sign = num.empty() || num[0] != '-' ? 0 : 1;
    const size_t lead = num.size() - sign;
    if (lead >= 1 && lead <= 3 && num[sign] != '0') {
        while (i + 3 < t.size() && t[i] == ',' && IsDigit(t[i + 1]) && IsDigit(t[i + 2]) &&
               IsDigit(t[i + 3]) && !(i + 4 < t.size() && IsDigit(t[i + 4]))) {
            num.append(t.substr(i + 1, 3));
            i += 4;
        }
    }
    if (i < t.size() && t[i] == '.') {
        num += t[i++];
        while (i < t.size() && IsDigit(t[i])) num += t[i++], digits = true;
    }
    if (!digits) return 0.0;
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
    const std::string name = DecisionRowName(table, row);
    if (r.Minimum != 0 && r.Maximum != 0)
        return name + " must lie within " + Limit(r, r.Minimum) + " and " + Limit(r, r.Maximum);
    if (r.Minimum != 0) return name + ": Minimum " + Limit(r, r.Minimum);
    return name + ": Maximum " + Limit(r, r.Maximum);
}

void DecBox_validate(DecisionTable& table, const DecisionEditState& edit, DecisionValues& d,
                     DecisionBoxes& boxes, int16_t index, bool& cancel, std::string* refusal) {
    const std::string t = boxes.DecBox(index);
    if (t.empty()) return;
    const double v = ReadLeadingNumber(t);
    DecisionRow& row = table.gdecrows(index);

    // A number no single-precision decision can hold is refused outright and stored nowhere,
    // so an infinity never reaches the decision array or the file.
    if (!(std::fabs(v) <= FLT_MAX)) {
        Tone(kRefusedToneHz, kRefusedToneMs);
        cancel = true;
        if (refusal) *refusal = DecisionRowName(table, index) + ": the number is too large";
        return;
    }

    if (row.Kind == "q" || row.Kind == "i" || row.Kind == "r") {
        const bool low = row.Minimum != 0 && v < double(row.Minimum) - 0.001;
        const bool high = row.Maximum != 0 && v > double(row.Maximum) + 0.001;
        if (low || high) {
            // A refused value is stored nowhere: the row and d keep the last accepted value until
            // a valid one is typed, so it never reaches the decision file.
            Tone(kRefusedToneHz, kRefusedToneMs);
            cancel = true;
            if (refusal) *refusal = OutOfRangeText(table, index);
            return;
        } else {
            cancel = false;
        }
    }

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

}  // namespace tlx
