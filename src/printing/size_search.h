// The size search: the size a sheet prints at, such that a larger chosen size never prints it
// lower or narrower than a smaller one.
#pragma once

#include <functional>
#include <vector>

namespace tlx {

// The sizes a sheet that does not fit at what its rows leave room for is tried at lie this many
// points apart.
inline constexpr double kSizeStep = 0.05;

// What a sheet composed at one scale (share of the chosen size) prints, as the size search weighs
// it: whether its rows fit within the limits, and of each of its texts the printed height, and of
// each figure the printed width (its scale times its narrowing), both as shares of the chosen size.
// A worded text may narrow to give way at any size, so only its height counts (width: negative).
struct SheetPrint {
    double scale = 0;
    bool fits = false;
    std::vector<double> heights, widths;
    // Whether every text prints at the scale's own size and every figure at its full width, or
    // at the width it is held to (widest: as SheetComposer's) when that is less.
    bool Whole(const std::vector<double>* widest = nullptr) const;
    // Whether no text prints lower than in held, and no figure narrower than `share` of it.
    bool NoLowerNoNarrower(const SheetPrint& held, double share) const;
    // Takes for each text the larger height and width of this print and p.
    void Hold(const SheetPrint& p);
};

// How much narrower than at a smaller size a figure may print at a larger one: a hair, for a
// chosen size between two sizes of the grid the search walks.
inline constexpr double kNarrowerShare = 0.99;
// How near the largest size its rows leave room for the size search looks to tell a crowded sheet
// (see ChooseSheetScale).
inline constexpr double kWidthBeforeSize = 0.99;

// The sizes a sheet may print at, as shares of the chosen size: never below floor (the smallest
// that reads), at most top (what the rows leave room for at the chosen size), and highest: what
// they leave room for at the largest size a report can be chosen at, the same printed size
// whatever the chosen size.
struct SheetSizes {
    double floor = 0, top = 1, highest = 1;
};

// Composes a sheet at a scale, its figures printed no wider than the widths given (shares of the
// chosen size, in the order of SheetPrint's texts; none: as wide as they fit), and tells what it
// prints.
using SheetComposer = std::function<SheetPrint(double scale, const std::vector<double>* widest)>;

// The scale a sheet prints at, among sizes, for the chosen size of points. The sizes tried are the
// floor, a grid of printed sizes kSizeStep apart up to highest (the same whatever the chosen size)
// and top. Walking up them, a size is taken when the rows fit there and no text prints lower, and
// no figure narrower, than at any size taken below it: so a larger chosen size, which walks the
// same sizes further, never prints a sheet lower or narrower than a smaller one does, and where the
// rows leave no more room the sheet prints as at the last size that fitted.
//
// A sheet is crowded when, near the largest size its rows leave room for at any chosen size
// (kWidthBeforeSize of it), its figures print narrower than whole: were they to keep the width they
// print at below, the sheet would stop well short of that size and read smaller than the report's
// other sheets. Its figures then print at every size no wider than at any larger size up to that
// largest one (so through a stretch where they narrow as the sheet grows, as narrow as its
// narrowest point), and the walk, so held, takes the sizes as the rows fit.
//
// Floor when the sheet fits at no size. Leaves the widest the figures may print at the size taken
// in widest (empty: as wide as they fit).
double ChooseSheetScale(const SheetSizes& sizes, double points, const SheetComposer& compose,
                        std::vector<double>& widest);

}  // namespace tlx
