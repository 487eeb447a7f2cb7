// The period box without the window: the quarter it shows, the "+" and "-" keys that step it, and
// a label typed into it.
#pragma once

#include <string>

#include "state/model_state.h"

namespace tlx {

std::string PeriodBoxText(const CycleState& cycles);
// A quarter the box moves to is made current with all that follows from it (SetCurrentCycle).
// "+" and "-" step the current quarter between glowp and 5.1 and return true (the key is
// swallowed and the box rewritten); any other key returns false and goes into the box.
bool PeriodBoxKeyPress(ModelState& model, char key);
// What the period box did with a typed label: taken or refused, and what the status line says of
// it: why it was refused, or which quarter a value that is no quarter's label took; "" otherwise.
struct PeriodTyped {
    bool taken = true;
    std::string said;
};
// Takes the typed label when it lies between glowp and 5.1 (a value between two labels selects the
// lower one, and says so); the box is then rewritten with PeriodBoxText. A text that is not wholly
// a number ("2,3"), or a quarter outside those limits, keeps the current quarter and says why. An
// emptied text is taken as the current quarter, with nothing said.
PeriodTyped PeriodBoxLostFocus(ModelState& model, const std::string& text);

}  // namespace tlx
