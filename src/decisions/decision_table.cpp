// Building the decision table from its fixed row definitions and the shown quarter's rate limits.
#include "decisions/decision_table.h"

#include "decisions/decision_table_data.h"
#include "decisions/decision_validation.h"
#include "decisions/rate_limits.h"
#include "platform/number_format.h"
#include "platform/text_trim.h"

namespace tlx {

namespace {

// Remarks show the limits one placeholder shorter than the value box: "#0.00" becomes "0.00".
std::string RemarkPattern(const DecisionRow& row) {
    // An empty format falls back to "0", so the limits then show as whole numbers.
    return row.Format.empty() ? "0" : row.Format.substr(1);
}

// Example for PercentRange with Minimum 7.5, Maximum 9.2 and format "#0.00": pattern "0.00" gives
// "7.50<->9.20 percent". Literal falls through and keeps the row's own remark.
std::string ComposeRemark(const DecisionRow& row, RemarkRule rule) {
    const std::string p = RemarkPattern(row);
    switch (rule) {
        case RemarkRule::Range:
            return RangeRemark(row);
        case RemarkRule::PercentRange:
            return TrimBlanks(FormatNumber(row.Minimum, p)) + "<->" +
                   TrimBlanks(FormatNumber(row.Maximum, p)) + " percent";
        case RemarkRule::Minimum:
            return TrimBlanks("Minimum " + FormatNumber(row.Minimum, p));
        case RemarkRule::Literal:
            break;
    }
    return row.Remark;
}

// A row the table leaves open says the bound it takes from the model's scale: "0 to 99,999",
// "In whole cents, 0 to 99", "Minimum 5.55, at most 99.99".
std::string OpenRowRemark(const DecisionRow& row, double bound) {
    // The bound uses the row's full format, not the shortened remark pattern.
    const std::string most = TrimBlanks(FormatNumber(bound, row.Format));
    if (row.Remark.empty()) return "0 to " + most;
    // A nonzero Minimum means the remark already names the lower limit, so only the upper one is
    // added.
    if (row.Minimum != 0) return row.Remark + ", at most " + most;
    return row.Remark + ", 0 to " + most;
}

}  // namespace

std::string RangeRemark(const DecisionRow& row) {
    const std::string p = RemarkPattern(row);
    return TrimBlanks("Range " + FormatNumber(row.Minimum, p)) + "<->" +
           TrimBlanks(FormatNumber(row.Maximum, p));
}

// ValueText is emptied here too.
void ClearDecisionRow(DecisionTable& table, int16_t row) {
    DecisionRow& r = table.gdecrows(row);
    r.Label.clear();
    r.Kind.clear();
    r.ValueText.clear();
    r.Format.clear();
    r.Remark.clear();
    r.Scale = 1;
    r.Value = 0;
    r.Maximum = 0;
    r.Minimum = 0;
}

void ClearDecisionRows(DecisionTable& table) {
    // All 255 slots are cleared, not just the 112 that get built, so no row from an earlier build
    // survives.
    for (int row = 1; row <= 255; ++row) ClearDecisionRow(table, static_cast<int16_t>(row));
}

void BuildDecisionTable(const ModelDataTables& tables, DecisionTable& table, DecisionEditState& edit,
                        DecisionBoxes& boxes) {
    // Order matters: the rate limits must be in edit before the fill reads them through
    // minimumFrom and maximumFrom.
    ClearDecisionRows(table);
    ComputeRateLimits(tables, table, edit);
    FillDecisionRows(table, edit, boxes);
}

void FillDecisionRows(DecisionTable& table, const DecisionEditState& edit, DecisionBoxes& boxes) {
    // gdecrow is the write cursor: the k-th definition lands in row k.
    table.gdecrow = 1;
    for (const DecisionRowDef& def : kDecisionRowDefs) {
        const int16_t n = table.gdecrow;
        DecisionRow& row = table.gdecrows(n);
        row.Label = def.label;
        boxes.DecLab(n) = row.Label;
        row.Kind = def.kind;
        row.Value = def.startValue;
        // A start value of 0 leaves the box empty; 999 shows as "999".
        boxes.DecBox(n) = def.startValue != 0 ? FormatNumber(def.startValue, "0") : std::string{};
        row.Remark = def.remark;
        boxes.DecRem(n) = row.Remark;
        row.Maximum = def.maximumFrom ? double(edit.*def.maximumFrom) : def.maximum;
        row.DecisionNumber = def.decision;
        row.Minimum = def.minimumFrom ? double(edit.*def.minimumFrom) : def.minimum;
        row.Scale = def.scale;
        row.Format = def.format;
        // Remarks are set in turn: composed, then maturity, then open-row. Where more than one
        // applies, the last one wins.
        if (def.remarkRule != RemarkRule::Literal) {
            row.Remark = ComposeRemark(row, def.remarkRule);
            boxes.DecRem(n) = row.Remark;
        }
        // A maturity is a quarter: the remark says which, as the refusal does.
        if (IsMaturityRow(row)) {
            row.Remark = MaturityRangeText(row) + ", 0 for no sale";
            boxes.DecRem(n) = row.Remark;
        }
        // This is nonzero only for a decision row with no maximum: 99.99 when Scale is 100, 99 for
        // kind "i", otherwise 99999.
        if (const double bound = OpenRowMaximum(row); bound != 0) {
            row.Remark = OpenRowRemark(row, bound);
            boxes.DecRem(n) = row.Remark;
        }
        // This records row numbers such as the futures rows, which validation compares against.
        if (def.rowNumberIn) table.*def.rowNumberIn = n;
        table.gdecrow = static_cast<int16_t>(n + 1);
    }
    // After all 112 definitions, gdecrow is 113 and the count is 112.
    table.gdecrowcount = static_cast<int16_t>(table.gdecrow - 1);
}

}  // namespace tlx
