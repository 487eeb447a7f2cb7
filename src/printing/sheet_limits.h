// How far the page composer may make a sheet's texts smaller or narrower, and how much room a
// rule needs between two rows.
#pragma once

namespace tlx {

// Device units below which two edges count as touching (far below a printer's dot).
inline constexpr double kTouching = 1e-6;

// A sheet prints at the chosen size, or at the largest size its rows leave room for when that is
// smaller (a bank page's rows are too close for 14 points). How far a text may then be condensed:
// down to kStretchFloor of its width the face is only narrowed; below it the text is also made
// smaller, never below kSmallestSize of the sheet's size nor below kSmallestPoints, so that it
// still reads as one of the sheet's texts.
inline constexpr double kStretchFloor = 0.8;
inline constexpr double kSmallestSize = 0.7;
inline constexpr double kSmallestPoints = 6.5;
// The narrowest a text may become in all, as a share of its width at the sheet's size.
inline constexpr double kSmallestScale = kStretchFloor * kSmallestSize;
// The smallest share of a sheet's size (points) a text on it may be printed at.
double SmallestSizeShare(double points);

// White kept between the glyphs of two rows, in points: room for a rule between them. A rule keeps
// half of it from the glyphs above and below.
inline constexpr double kRuleRoom = 1.0;

// The largest size (points) at which the rows of a page's grid, on the sheet the pages are drawn
// for, leave room for texts of a face whose glyphs reach inkPerPoint of the size from top to
// bottom: the most a bank page, whose rows lie one grid row apart, prints at in that face.
double LargestGridRowSize(double inkPerPoint);

// The largest size a report can be chosen at (points).
inline constexpr double kLargestPoints = 14;

}  // namespace tlx
