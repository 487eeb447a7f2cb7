// The size search: walking up a grid of printed sizes, taking each where the sheet prints no lower
// and no narrower than below it.
#include "printing/size_search.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace tlx {

bool SheetPrint::Whole(const std::vector<double>* widest) const {
    const double full = scale * (1 - 1e-12);
    if (!std::all_of(heights.begin(), heights.end(), [&](double h) { return h >= full; })) return false;
    for (size_t i = 0; i < widths.size(); ++i) {
        const double held = widest && i < widest->size() ? std::min(scale, (*widest)[i]) : scale;
        if (widths[i] >= 0 && widths[i] < held * (1 - 1e-12)) return false;
    }
    return true;
}

bool SheetPrint::NoLowerNoNarrower(const SheetPrint& held, double share) const {
    for (size_t i = 0; i < heights.size(); ++i)
        if (heights[i] < held.heights[i] * (1 - 1e-12)) return false;
    for (size_t i = 0; i < widths.size(); ++i)
        if (widths[i] >= 0 && widths[i] < share * held.widths[i]) return false;
    return true;
}

void SheetPrint::Hold(const SheetPrint& p) {
    for (size_t i = 0; i < heights.size(); ++i) heights[i] = std::max(heights[i], p.heights[i]);
    for (size_t i = 0; i < widths.size(); ++i) widths[i] = std::max(widths[i], p.widths[i]);
}

namespace {

// The widths a crowded sheet's figures are held to at each size the search walks (none: as wide
// as they fit).
using HeldWidths = std::vector<std::vector<double>>;

// Of each text, the lesser width of a and b.
std::vector<double> Lesser(const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> least(a);
    for (size_t i = 0; i < least.size() && i < b.size(); ++i) least[i] = std::min(least[i], b[i]);
    return least;
}

// One walk of the size search up the sizes it tries (ascending).
class SizeWalk {
  public:
    SizeWalk(const std::vector<double>& sizes, const SheetComposer& compose, const HeldWidths* held)
        : sizes_(sizes), compose_(compose), held_(held) {}

    // Starts the walk, among the sizes below end: false when the sheet does not fit at the first.
    bool Start(size_t end) {
        taken_ = 0;
        most_ = At(0);
        if (!most_.fits) return false;
        // Up to where the sheet first prints less than whole, every size is taken (each whole
        // size is higher and wider than the ones below it): found by halving, as walking is slow.
        if (most_.Whole(HeldAt(0))) {
            size_t hi = std::min(end, sizes_.size());  // past the sizes known whole
            while (taken_ + 1 < hi) {
                const size_t mid = taken_ + (hi - taken_) / 2;
                const SheetPrint& p = At(mid);
                if (p.fits && p.Whole(HeldAt(mid))) {
                    taken_ = mid;
                    most_ = p;
                } else {
                    hi = mid;
                }
            }
        }
        next_ = taken_ + 1;
        return true;
    }
    // Starts the walk at size k, known to print whole (each size below it too).
    void StartAt(size_t k) {
        taken_ = k;
        most_ = At(k);
        next_ = k + 1;
    }
    // Whether the walk, where it stands, would take what the sheet prints at size k.
    bool Takes(size_t k) {
        const SheetPrint& p = At(k);
        return p.fits && p.NoLowerNoNarrower(most_, kNarrowerShare);
    }
    // The largest size at which the rows fit (they fit at every size below it; the first size when
    // they fit at none): the last size, or found by halving.
    size_t LargestFitting() {
        size_t lo = 0, hi = sizes_.size() - 1;
        if (At(hi).fits) return hi;
        while (lo + 1 < hi) {
            const size_t mid = lo + (hi - lo) / 2;
            (At(mid).fits ? lo : hi) = mid;
        }
        return lo;
    }
    // The size taken at a chosen size whose rows leave room up to limit, its figures held to
    // atLimit there: kLimit for limit itself when the walk would take it, else the place among the
    // sizes of the last size taken below it.
    static constexpr size_t kLimit = static_cast<size_t>(-1);
    size_t TakenAt(double limit, const std::vector<double>* atLimit) {
        if (sizes_[taken_] >= limit) {  // among the sizes the walk started with, all whole
            const SheetPrint p = compose_(limit, atLimit);
            if (p.fits && p.Whole(atLimit)) return kLimit;
            // Not whole below a whole size: the sizes passed over need not be whole either, and
            // a walk among the sizes below the limit finds what it takes.
            size_t end = 0;
            while (end < sizes_.size() && sizes_[end] < limit) ++end;
            SizeWalk below(sizes_, compose_, held_);
            if (!below.Start(end)) return 0;
            return below.TakenAt(limit, atLimit);
        }
        for (; next_ < sizes_.size() && sizes_[next_] <= limit; ++next_) {
            if (!At(next_).fits) return taken_;  // the rows leave no more room
            if (!Takes(next_)) continue;
            taken_ = next_;
            most_.Hold(At(taken_));
        }
        const SheetPrint p = compose_(limit, atLimit);
        return p.fits && p.NoLowerNoNarrower(most_, kNarrowerShare) ? kLimit : taken_;
    }

    // What the sheet prints at size k, composed once.
    const SheetPrint& Prints(size_t k) { return At(k); }
    // The widths the figures are held to at size k (none: as wide as they fit).
    const std::vector<double>* HeldAt(size_t k) const {
        return held_ && k < held_->size() ? &(*held_)[k] : nullptr;
    }

  private:
    const SheetPrint& At(size_t k) {
        auto [at, fresh] = prints_.try_emplace(k);
        if (fresh) at->second = compose_(sizes_[k], HeldAt(k));
        return at->second;
    }

    const std::vector<double>& sizes_;
    const SheetComposer& compose_;
    const HeldWidths* held_;
    std::map<size_t, SheetPrint> prints_;
    SheetPrint most_;  // the highest and widest each text printed at the sizes taken
    size_t taken_ = 0, next_ = 1;
};

// Whether every figure of p prints whole at its size.
bool FiguresWhole(const SheetPrint& p) {
    return std::all_of(p.widths.begin(), p.widths.end(),
                       [&](double w) { return w < 0 || w >= p.scale * (1 - 1e-12); });
}

// The widths a crowded sheet's figures print at, at each size of the walk: no wider than they fit
// at that size (as wide as fit, sizes composes the sheet) nor at any larger size up to largest, the
// largest at which its rows fit. So a figure that narrows as the sheet grows through a crowded
// stretch and widens again above it prints at every size of that stretch as narrow as its
// narrowest further up, and a larger size never prints it narrower. The hold ends at the first
// size (from largest down) at which every figure prints whole and the widths held above leave it
// so: below it the widths of the largest size are left, which are at least that size's whole width
// and so hold nothing at a smaller size.
HeldWidths HoldCrowded(SizeWalk& sizes, size_t largest, size_t count) {
    HeldWidths held(count, sizes.Prints(largest).widths);
    for (size_t k = largest; k-- > 0;) {
        const SheetPrint& p = sizes.Prints(k);
        held[k] = Lesser(p.widths, held[k + 1]);
        if (FiguresWhole(p) && held[k] == p.widths) break;
    }
    return held;
}

}  // namespace

double ChooseSheetScale(const SheetSizes& sizes, double points, const SheetComposer& compose,
                        std::vector<double>& widest) {
    widest.clear();
    const double floor = sizes.floor, top = std::max(sizes.top, floor);
    const double highest = std::max(sizes.highest, top);
    if (top <= floor || points <= 0) return top;
    // The sizes walked: the floor, the grid of printed sizes above it, the highest; the same
    // printed sizes whatever the chosen size.
    std::vector<double> grid{floor};
    for (long k = std::lround(std::floor(floor * points / kSizeStep)) + 1;; ++k) {
        const double f = static_cast<double>(k) * kSizeStep / points;
        if (f >= highest * (1 - 1e-12)) break;
        if (f > floor * (1 + 1e-12)) grid.push_back(f);
    }
    grid.push_back(highest);
    // The first size within kWidthBeforeSize of the one given.
    auto near = [&](size_t largest) {
        size_t k = 0;
        while (k < largest && grid[k] < kWidthBeforeSize * grid[largest] * (1 - 1e-12)) ++k;
        return k;
    };
    // Where the sheet comes within kWidthBeforeSize of the largest size at which its rows fit:
    // when its figures print narrower there than whole, the sheet is crowded, and they are held at
    // every size as HoldCrowded says; else they print as wide as they fit.
    SizeWalk unheld(grid, compose, nullptr);
    const size_t largest = unheld.LargestFitting(), nearest = near(largest);
    const SheetPrint& atNear = unheld.Prints(nearest);
    if (!atNear.fits) return floor;  // the rows fit at no size
    HeldWidths held;
    if (!atNear.Whole()) held = HoldCrowded(unheld, largest, grid.size());
    const HeldWidths* hold = held.empty() ? nullptr : &held;
    // At the top the figures are held no wider than they fit there, nor than at the size of the
    // grid above it.
    if (hold) {
        size_t above = 0;
        while (above + 1 < grid.size() && grid[above] < top * (1 - 1e-12)) ++above;
        widest = Lesser(compose(top, nullptr).widths, held[above]);
    }
    const std::vector<double>* atTop = widest.empty() ? nullptr : &widest;
    // Whole at the top (as wide as the figures are held to), the sheet is higher and wider there
    // than at any size below it; else the walk finds where it stops, from where the sheet prints
    // whole (held so) at the nearest size.
    const SheetPrint printed = compose(top, atTop);
    if (printed.fits && printed.Whole(atTop)) return top;
    SizeWalk heldWalk(grid, compose, hold);
    SizeWalk& walk = hold ? heldWalk : unheld;  // unheld has composed some of the sizes already
    if (hold ? walk.Prints(nearest).Whole(&held[nearest]) : atNear.Whole())
        walk.StartAt(nearest);
    else if (!walk.Start(grid.size()))
        return floor;
    const size_t taken = walk.TakenAt(top, atTop);
    if (taken == SizeWalk::kLimit) return top;
    // The figures print as held at the size taken.
    if (hold) widest = held[taken];
    return grid[taken];
}

}  // namespace tlx
