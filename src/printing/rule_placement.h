// Placing a composed sheet's rules: off the glyphs they would strike, and apart from their
// neighbours.
#pragma once

#include <cstddef>
#include <vector>

#include "printing/sheet_item.h"

namespace tlx {

// Moves each row of rules together (a double rule as one) to the nearest place where none strikes
// a glyph of the texts, as drawn; where no one place suits the row, each rule finds its own.
// firstStrokes: of each rule, the first stroke of its double rule (ComposedSheet::FirstStrokes).
void PlaceRules(std::vector<SheetItem>& items, const std::vector<size_t>& texts,
                const std::vector<size_t>& firstStrokes);

// Draws in the facing ends of rules of one row that would come closer than two blanks of the
// sheet's figures at sheetScale, so that they do not read as one rule; the strokes of a double
// rule alike.
void SeparateRules(std::vector<SheetItem>& items, const std::vector<size_t>& rules,
                   const std::vector<size_t>& texts, const std::vector<size_t>& firstStrokes,
                   double sheetScale);

}  // namespace tlx
