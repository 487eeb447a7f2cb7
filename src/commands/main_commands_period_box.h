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
// Takes the typed label when it lies between glowp and 5.1 (a value between two labels selects the
// lower one); the box is then rewritten with PeriodBoxText. A text that is not wholly a number
// ("2,3"), or a quarter outside those limits, keeps the current quarter and returns why; a taken
// or emptied text returns "".
std::string PeriodBoxLostFocus(ModelState& model, const std::string& text);

}  // namespace tlx
