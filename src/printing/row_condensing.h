// Condensing the texts of one row of a sheet so that none runs into its neighbour or past the
// printable edge.
#pragma once

#include <string_view>
#include <vector>

#include "printing/sheet_limits.h"

namespace tlx {

// Whether a text is a figure: placed as a value, or reading as one: digits with the points,
// commas, signs, brackets, percent and dollar signs of the number formats ("(12.5)", "4.5%", a
// bank's number printed as a label).
bool IsFigure(bool placedAsValue, std::string_view text);

// One text of a row as the composer sees it: where the page put it (device units) and how it is
// aligned; scale is what the composer chose (1: drawn as placed).
struct ComposedText {
    double x = 0, width = 0, anchor = 0;
    bool number = false;
    double scale = 1;
    std::string_view text;
    // A column's heading: two headings side by side keep two blanks apart, as one blank between
    // them would read as the break between two words of one heading.
    bool heading = false;
    // The narrowest a heading may become beside another heading (0: the row's smallest).
    double least = 0;
    double Left() const { return anchor - scale * (anchor - x); }
    double Right() const { return anchor + scale * (x + width - anchor); }
    bool Figure() const { return IsFigure(number, text); }
};

// Whether two texts of a row, as the page placed them, make one on purpose: one starts exactly
// where the other ends (a closing bracket hung on an amount), or one ends exactly where the other
// ends with the same last characters (a bracket printed over an amount's own). A worded label and
// a figure never do, nor two figures (touching, they read as one number). Such pairs stay as they
// are.
bool JoinedOnPurpose(const ComposedText& a, const ComposedText& b);

// The room kept between two texts of a row whose texts keep gap apart: two figures keep twice it
// (one blank reads as the break inside a number), and two headings keep twice it between their
// glyphs, the blanks at their ends counted in.
double GapBetween(const ComposedText& a, const ComposedText& b, double gap);

// Condenses the texts of one row, all of them lying on one line of a sheet pageWidth wide, so
// that none runs into another (GapBetween apart) or past either edge. A text keeps its alignment
// point; labels give way before values; no text is made narrower than smallest.
void ComposeRow(std::vector<ComposedText>& row, double pageWidth, double gap,
                double smallest = kSmallestScale);

// Whether the composed texts of a row stand gap apart and within the sheet.
bool RowFits(const std::vector<ComposedText>& row, double pageWidth, double gap);

// The scale at which a text, condensed about its anchor, brings its right end to edge (leftSide:
// false) or its left end to edge (leftSide: true); a huge value when that side cannot move.
double ScaleToReach(const ComposedText& t, bool leftSide, double edge);

}  // namespace tlx
