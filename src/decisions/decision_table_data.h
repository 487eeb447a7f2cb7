// The fixed definition of the decision form's rows, as the builder reads it.
#pragma once

#include <array>
#include <cstdint>

#include "decisions/decision_state.h"

namespace tlx {

constexpr int kDecisionTableRows = 112;

// How a row's remark is made: a literal text, or composed from the row's limits.
enum class RemarkRule : uint8_t { Literal, Range, PercentRange, Minimum };

struct DecisionRowDef {
    const char* label;
    const char* kind;  // empty for a heading
    int16_t decision;  // 0 for a heading
    double scale;
    const char* format;
    double minimum;                          // fixed lower limit, display units
    Single DecisionEditState::*minimumFrom;  // or the rate limit it comes from
    double maximum;                          // fixed upper limit, display units
    Single DecisionEditState::*maximumFrom;  // or the rate limit it comes from
    RemarkRule remarkRule;
    const char* remark;                   // the literal remark
    double startValue;                    // 999 for the maximum limits, else 0
    int16_t DecisionTable::*rowNumberIn;  // where the row records its number, if it does
};

extern const std::array<DecisionRowDef, kDecisionTableRows> kDecisionRowDefs;

}  // namespace tlx
