// Decision values no team gave, as damage leaves them in a decision file, and one decision of a
// bank set to such a value: for the tests of where a Run stops on them.
#pragma once

#include <bit>

#include "decisions/decision_file_damage.h"

namespace tlx::test {

// A loan rate a cut of the decision file took.
inline const float kLostDecision = std::bit_cast<float>(kLostDecisionBits);
// Four bytes written over with 0xFF: a value that is no number.
inline const float kNoNumberDecision = std::bit_cast<float>(0xFFFFFFFFu);

// Decision k of a bank, and what it is set to.
struct DecisionSet {
    int bank, k;
    float v;
};

}  // namespace tlx::test
