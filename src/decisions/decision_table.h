// The decision form's table: building its 112 rows and clearing them, and the texts of the form's
// three control arrays (label, value box, remark) that the builder and the form write.
#pragma once

#include <cstdint>
#include <string>

#include "decisions/decision_state.h"
#include "state/bounded_array.h"
#include "state/model_state.h"

namespace tlx {

// The texts of the form's control arrays DecLab, DecBox and DecRem, elements 0..120; the table
// uses 1..112. The windows show these texts and hand typed value-box texts back into DecBox.
struct DecisionBoxes {
    Array1<std::string, 0, 120> DecLab, DecBox, DecRem;
};

// Empties the row's texts, Scale 1, Value and limits 0; DecisionNumber keeps its value.
void ClearDecisionRow(DecisionTable& table, int16_t row);
void ClearDecisionRows(DecisionTable& table);

// Clears the table, computes the shown quarter's rate limits from the economy table, writes rows
// 1..112 and their texts, and sets gdecrow (113), gdecrowcount (112) and the recorded row numbers.
void BuildDecisionTable(const ModelDataTables& tables, DecisionTable& table, DecisionEditState& edit,
                        DecisionBoxes& boxes);

// Writes rows 1..112 and their texts with the rate limits edit holds, as the build does after
// computing them, and sets gdecrow, gdecrowcount and the recorded row numbers.
void FillDecisionRows(DecisionTable& table, const DecisionEditState& edit, DecisionBoxes& boxes);

// "Range 7.50<->9.20": both limits in the row's format without its first character.
std::string RangeRemark(const DecisionRow& row);

}  // namespace tlx
