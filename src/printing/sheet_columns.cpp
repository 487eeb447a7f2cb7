// Moving a sheet's columns of figures into the free room beside them.
#include <algorithm>
#include <iterator>
#include <limits>
#include <utility>

#include "printing/composed_sheet.h"
#include "printing/push_apart.h"
#include "printing/row_condensing.h"

namespace tlx {

// The columns that move as one at the scale f: each figure with the nearest figure above it whose
// width it shares, so long as no row then holds two figures of one column (two tables one above
// the other that share some width do not make their columns one).
std::vector<std::vector<size_t>> ComposedSheet::StackColumns(double f) const {
    std::vector<size_t> byY = figures_;
    std::sort(byY.begin(), byY.end(), [&](size_t i, size_t j) {
        return items_[i].y != items_[j].y ? items_[i].y < items_[j].y : i < j;
    });
    JoinedSets stacked(byY.size());
    std::vector<std::vector<double>> heights(byY.size());
    for (size_t k = 0; k < byY.size(); ++k) heights[k] = {items_[byY[k]].y};
    for (size_t k = 0; k < byY.size(); ++k) {
        const auto [l, r] = Span(byY[k], f);
        const double y = items_[byY[k]].y;
        // A worded text above the figure across its width (a heading of its own) begins its table:
        // the figures above it belong to another table, whose columns move by their own rows.
        double top = -std::numeric_limits<double>::infinity();
        for (size_t w : worded_) {
            const double wy = items_[w].y;
            if (wy >= y - kTouching || wy <= top) continue;
            const auto [wl, wr] = Span(w, f);
            if (std::min(r, wr) - std::max(l, wl) > kTouching) top = wy;
        }
        // The figure above that shares most of its width, on the nearest row that has one.
        size_t best = k;
        double most = 0, row = 0;
        for (size_t m = k; m-- > 0;) {
            const double above = items_[byY[m]].y;
            if (above >= y - kTouching) continue;
            if (above <= top + kTouching) break;
            if (best != k && above < row - kTouching) break;
            const auto [al, ar] = Span(byY[m], f);
            const double shared = std::min(r, ar) - std::max(l, al);
            if (shared <= kTouching || shared <= most) continue;
            best = m;
            most = shared;
            row = above;
        }
        if (best == k || stacked.Root(k) == stacked.Root(best)) continue;
        std::vector<double>& mine = heights[stacked.Root(k)];
        std::vector<double>& theirs = heights[stacked.Root(best)];
        std::vector<double> both;
        std::merge(mine.begin(), mine.end(), theirs.begin(), theirs.end(), std::back_inserter(both));
        if (std::adjacent_find(both.begin(), both.end()) != both.end()) continue;
        stacked.Join(best, k);
        heights[stacked.Root(k)] = std::move(both);
    }
    std::vector<std::vector<size_t>> columns;
    for (auto& [first, members] : stacked.Gather(byY)) columns.push_back(std::move(members));
    return columns;
}

// A column of figures with free room beside it moves into it, as one column and by at most two of
// its blanks, until its figures stand two blanks from the neighbouring figures of their rows; what
// free room cannot give is left to narrowing. Columns of one row push one another along as far as
// the room allows. The room is what the nearest other text of each of the column's rows (a blank
// from it) and the sheet's edges leave; a column with a figure that makes one with a text beside
// it stays. Sets the shifts for the scale f.
void ComposedSheet::SpreadColumns(double f) {
    std::fill(shift_.begin(), shift_.end(), 0.0);
    const std::vector<std::vector<size_t>> columns = StackColumns(f);
    constexpr size_t kNone = static_cast<size_t>(-1);
    std::vector<size_t> columnOf(items_.size(), kNone);
    for (size_t c = 0; c < columns.size(); ++c)
        for (size_t i : columns[c]) columnOf[i] = c;
    auto composed = [&](size_t i) {
        const auto [l, r] = Span(i, f);
        return ComposedText{
            l,           r - l, items_[i].placement.anchor, items_[i].placement.number, 1, items_[i].text,
            IsHeading(i)};
    };
    // How far each column may move left (least) and right (most), and the least distance each pair
    // of neighbouring figures in two columns must move apart (negative: may come closer).
    std::vector<double> least(columns.size(), -1e300), most(columns.size(), 1e300);
    struct Apart {
        size_t left, right;
        double by;
    };
    std::vector<Apart> apart;
    for (const auto& [y, members] : rows_) {
        std::vector<size_t> line = members;
        std::stable_sort(line.begin(), line.end(),
                         [&](size_t i, size_t j) { return Span(i, f).first < Span(j, f).first; });
        double gap = 0;
        for (size_t i : line) gap = std::max(gap, f * items_[i].blank);
        for (size_t k = 0; k < line.size(); ++k) {
            const size_t c = columnOf[line[k]];
            if (c == kNone) continue;
            const ComposedText t = composed(line[k]);
            least[c] = std::max(least[c], -t.Left());
            most[c] = std::min(most[c], width_ - t.Right());
            for (size_t m = 0; m < line.size(); ++m) {
                if (m == k || columnOf[line[m]] == c) continue;
                const ComposedText n = composed(line[m]);
                if (JoinedOnPurpose(t, n)) {
                    least[c] = most[c] = 0;
                    continue;
                }
                if (columnOf[line[m]] != kNone) {
                    if (m == k + 1)
                        apart.push_back({c, columnOf[line[m]], t.Right() + GapBetween(t, n, gap) - n.Left()});
                    continue;
                }
                if (m > k)
                    most[c] = std::min(most[c], n.Left() - t.Right() - GapBetween(t, n, gap));
                else
                    least[c] = std::max(least[c], n.Right() + GapBetween(n, t, gap) - t.Left());
            }
        }
    }
    // A column already short of room stays where it is, and none moves further than two of its
    // blanks, so that it stays under its heading.
    for (size_t c = 0; c < columns.size(); ++c) {
        double blank = 0;
        for (size_t i : columns[c]) blank = std::max(blank, f * items_[i].blank);
        least[c] = std::min(std::max(least[c], -2 * blank), 0.0);
        most[c] = std::max(std::min(most[c], 2 * blank), 0.0);
    }
    std::vector<double> at(columns.size(), 0);
    PushApart(
        apart, 64, tolerance_, [&](const Apart& p) { return p.by - (at[p.right] - at[p.left]); },
        [&](const Apart& p) { return std::pair(most[p.right] - at[p.right], at[p.left] - least[p.left]); },
        [&](const Apart& p, double right, double left) {
            at[p.right] += right;
            at[p.left] -= left;
        });
    for (size_t c = 0; c < columns.size(); ++c)
        for (size_t i : columns[c]) shift_[i] = at[c];
}

}  // namespace tlx
