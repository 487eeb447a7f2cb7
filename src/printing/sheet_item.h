// What the page composer holds of a sheet until it is complete: its texts and rules, each with
// what the stages decide for it, and a way to gather them into sets.
#pragma once

#include <algorithm>
#include <cstddef>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "printing/print_device.h"

namespace tlx {

// A text or a rule of a sheet as the page drew it, and, once composed, as it is drawn.
struct SheetItem {
    bool line = false;
    double x = 0, y = 0, x2 = 0, y2 = 0;  // a text's position, or a rule's two ends
    std::string text;
    PrintFont font;
    TextPlacement placement;
    double blank = 0;          // width of a blank in the text's font
    FontExtents fontInk, ink;  // of the text's font, and of its own glyphs
    double xScale = 1, yScale = 1;
    double top = 0, bottom = 0;  // ink as drawn
    bool fixed = false;          // drawn as given, not composed
    // The right end of the text as drawn.
    double Right() const { return x + placement.width * xScale; }
    // A rule's left and right ends, whichever way the page drew it.
    double LineLeft() const { return std::min(x, x2); }
    double LineRight() const { return std::max(x, x2); }
    bool figure = false;  // IsFigure of its placement and text, as held
    bool Figure() const { return figure; }
    // Whether this is a label (a text not placed as a figure) whose glyphs, as drawn, come
    // within half their height of a rule at ruleY.
    bool LabelBeside(double ruleY) const {
        if (Figure() || text.empty()) return false;
        const double near = (bottom - top) / 2;
        return ruleY >= top - near && ruleY <= bottom + near;
    }
};

// Device units to a point, as the fonts of the texts measure it (0: no texts): the largest any of
// them tells.
inline double UnitsPerPoint(const std::vector<SheetItem>& items, const std::vector<size_t>& texts) {
    double point = 0;
    for (size_t i : texts) point = std::max(point, items[i].fontInk.unitsPerPoint);
    return point;
}

// Indices 0..n-1 joined into sets pair by pair, each set named by one of its members: the rules
// of one row, or the labels of one table.
class JoinedSets {
  public:
    explicit JoinedSets(size_t n) : up_(n) { std::iota(up_.begin(), up_.end(), size_t{0}); }
    size_t Root(size_t k) {
        while (up_[k] != k) k = up_[k] = up_[up_[k]];
        return k;
    }
    void Join(size_t first, size_t second) { up_[Root(second)] = Root(first); }
    // values[k] gathered by the set of k, in order of k within each set.
    std::map<size_t, std::vector<size_t>> Gather(const std::vector<size_t>& values) {
        std::map<size_t, std::vector<size_t>> sets;
        for (size_t k = 0; k < values.size(); ++k) sets[Root(k)].push_back(values[k]);
        return sets;
    }

  private:
    std::vector<size_t> up_;
};

}  // namespace tlx
