// A sheet gathered and composed at a scale: its rows condensed, its rules' ends following their
// figures and its labels giving way to them, its labels' sizes shared, and the size search
// choosing the scale it prints at.
#include "printing/composed_sheet.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "printing/row_condensing.h"
#include "printing/sheet_limits.h"

namespace tlx {

namespace {

// What ClearOfRule answers for a text that need not give way to a rule.
constexpr double kNotBeside = 2;

// Gives every text of each group the share of its width that the narrowest of the group keeps.
void ShareNarrowest(const std::vector<std::vector<size_t>>& groups, std::vector<double>& kept) {
    for (const std::vector<size_t>& group : groups) {
        double least = 1;
        for (size_t i : group) least = std::min(least, kept[i]);
        for (size_t i : group) kept[i] = least;
    }
}

}  // namespace

ComposedSheet::ComposedSheet(std::vector<SheetItem>& items, double width)
    : items_(items),
      width_(width),
      // The pages compute an end of a rule at a text's edge in single precision.
      tolerance_(1e-6 * std::max(1.0, width)),
      firstStroke_(items.size()),
      kept_(items.size(), 1),
      shift_(items.size(), 0),
      height_(items.size(), 1),
      widest_(items.size(), std::numeric_limits<double>::infinity()) {
    for (size_t i = 0; i < items_.size(); ++i) {
        const SheetItem& it = items_[i];
        if (it.line && std::abs(it.y - it.y2) <= kTouching) rules_.push_back(i);
        if (it.line || it.fixed) continue;
        texts_.push_back(i);
        rows_[it.y].push_back(i);
        if (it.Figure())
            figures_.push_back(i);
        else if (it.text.find_first_not_of(' ') != std::string::npos)
            worded_.push_back(i);
        // Never below the smallest size that reads.
        if (it.font.size > 0) floor_ = std::max(floor_, kSmallestPoints / it.font.size);
        points_ = std::max(points_, it.font.size);
    }
    floor_ = std::min(floor_, 1.0);
    FindDoubleRules();
    GroupLabels();
    FindRuleTexts();
}

double ComposedSheet::RowRoomScale(double ceiling) const {
    // Two texts of different rows that share some width must not reach into each other: the ink
    // of the upper one ends, and that of the lower one begins, a rule's room apart. The baseline
    // of a text at the share f of its size lies f x ascent below its top.
    std::vector<size_t> byTop = texts_;
    std::stable_sort(byTop.begin(), byTop.end(),
                     [&](size_t i, size_t j) { return items_[i].y < items_[j].y; });
    // The most any text reaches below its top at the ceiling: two texts further apart fit there.
    double deepest = 0;
    for (size_t i : byTop) deepest = std::max(deepest, items_[i].fontInk.ascent + items_[i].fontInk.inkBelow);
    deepest *= std::max(ceiling, 0.0);
    double f = ceiling;
    for (size_t k = 0; k < byTop.size(); ++k) {
        const SheetItem& a = items_[byTop[k]];
        if (a.fontInk.unitsPerPoint <= 0) continue;
        for (size_t m = k + 1; m < byTop.size(); ++m) {
            const SheetItem& b = items_[byTop[m]];
            const double dy = b.y - a.y;
            if (dy > deepest + kRuleRoom * a.fontInk.unitsPerPoint) break;
            if (dy <= kTouching || b.fontInk.unitsPerPoint <= 0) continue;
            const double reach =
                a.fontInk.ascent + a.fontInk.inkBelow + b.fontInk.inkAbove - b.fontInk.ascent;
            if (reach <= kTouching) continue;
            const double rows = (dy - kRuleRoom * a.fontInk.unitsPerPoint) / reach;
            if (rows >= f) continue;
            // Texts shrink about their anchors with the sheet: two texts that share width at the
            // chosen size may stand side by side at a smaller one, and need no more room up and down.
            const SheetItem& l = a.placement.anchor <= b.placement.anchor ? a : b;
            const SheetItem& r = a.placement.anchor <= b.placement.anchor ? b : a;
            const double lAnchor = std::clamp(l.placement.anchor, l.x, l.x + l.placement.width);
            const double rAnchor = std::clamp(r.placement.anchor, r.x, r.x + r.placement.width);
            const double reaches = (l.x + l.placement.width - lAnchor) + (rAnchor - r.x);
            const double apart = reaches > kTouching ? (rAnchor - lAnchor) / reaches : 1e9;
            if (apart >= ceiling - kTouching) continue;  // side by side at the ceiling
            f = std::min(f, std::max(rows, apart));
        }
    }
    return std::min(f, ceiling);
}

// The narrowest a text may become: the stretch floor, past which only a sheet at the smallest size
// that reads makes its texts smaller.
double ComposedSheet::SmallestAt(size_t i, double f, bool lastResort) const {
    return lastResort ? std::min(1.0, kStretchFloor * SmallestSizeShare(f * items_[i].font.size))
                      : kStretchFloor;
}

// A column's heading that does not fit beside the next heading, or over the next heading's rule,
// at the stretch floor prints smaller before the whole sheet does, down to the smallest size that
// reads beside the sheet's other texts.
double ComposedSheet::HeadingLeast(size_t i, double f, bool lastResort) const {
    return std::min(SmallestAt(i, f, lastResort), kStretchFloor * SmallestSizeShare(f * items_[i].font.size));
}

// Condenses each row at the scale f so that no text runs into its neighbour or past the edges; the
// figures of a table keep one narrowing, that of its most narrowed figure, so that a column's
// figures line up as one column does and no column looks smaller than the next. Whether every row
// fits within the limits.
bool ComposedSheet::ComposeRows(double f, bool lastResort) {
    bool fits = true;
    std::vector<ComposedText> row;
    for (const auto& [y, members] : rows_) {
        row.clear();
        double gap = 0, smallest = 1;
        for (size_t i : members) {
            const SheetItem& it = items_[i];
            const double a = it.placement.anchor;
            row.push_back({a - f * (a - it.x) + shift_[i], f * it.placement.width, a + shift_[i],
                           it.placement.number, 1, it.text, IsHeading(i),
                           IsHeading(i) ? HeadingLeast(i, f, lastResort) : 0.0});
            gap = std::max(gap, f * it.blank);
            smallest = std::min(smallest, SmallestAt(i, f, lastResort));
        }
        // Titles keep their shape: the blank between two of them is one of their printed size,
        // so that the size they print at does not hang on the chosen size.
        const bool titles = std::all_of(members.begin(), members.end(),
                                        [&](size_t i) { return items_[i].text.empty() || IsTitle(i); });
        double between = gap;
        for (int pass = 0; pass < (titles ? 16 : 1); ++pass) {
            ComposeRow(row, width_, between, smallest);
            double least = 1;
            for (const ComposedText& t : row) least = std::min(least, t.scale);
            if (!titles || std::abs(gap * least - between) <= 1e-13 * gap) break;
            between = gap * least;
        }
        fits = fits && RowFits(row, width_, between);
        for (size_t k = 0; k < members.size(); ++k) kept_[members[k]] = row[k].scale;
    }
    ShareNarrowest(FigureTables(f), kept_);
    return fits;
}

// Where the ends of a rule go at the scale: an end the page put at the edge of a figure (a total's
// rule from the widest figure of its group) stays at that figure's edge as it is drawn.
std::pair<double, double> ComposedSheet::RuleEnds(const SheetItem& rule, double scale) const {
    const double left = rule.LineLeft(), right = rule.LineRight();
    double newLeft = left, newRight = right;
    bool movedLeft = false, movedRight = false;
    const RuleTexts& texts = ruleTexts_.at(static_cast<size_t>(&rule - items_.data()));
    if (texts.heading) return {left, right};
    // The figures of the rule's group stand in the rows above it (or on its own row).
    for (size_t i : texts.left) {
        const SheetItem& it = items_[i];
        const double a = it.placement.anchor, s = scale * kept_[i];
        const double l = a - s * (a - it.x) + shift_[i];
        newLeft = movedLeft ? std::min(newLeft, l) : l;
        movedLeft = true;
    }
    for (size_t i : texts.right) {
        const SheetItem& it = items_[i];
        const double a = it.placement.anchor, s = scale * kept_[i];
        const double r = a + s * (it.x + it.placement.width - a) + shift_[i];
        newRight = movedRight ? std::max(newRight, r) : r;
        movedRight = true;
    }
    return {newLeft, newRight};
}

// The narrowing (share of its width at the scale f) at which label i, beside the rule, gives way
// to it: it ends a blank before the rule begins (or begins a blank after it ends), or, where its
// alignment lets it, it narrows to lie under the rule whole; kNotBeside when the rule is the
// label's own or does not run under it. The rule belongs to the figures; a heading centred over its own rule
// is that rule's.
double ComposedSheet::ClearOfRule(size_t i, const SheetItem& rule, std::pair<double, double> ends,
                                  double f) const {
    const SheetItem& it = items_[i];
    const auto [start, end] = ends;
    const double depth = f * (it.fontInk.ascent + it.fontInk.inkBelow);
    if (it.Figure() || rule.y < it.y - depth / 2 || rule.y > it.y + depth * 1.5) return kNotBeside;
    if (std::abs(it.placement.anchor - (rule.x + rule.x2) / 2) <= tolerance_) return kNotBeside;
    const double a = it.placement.anchor;
    const ComposedText t{a - f * (a - it.x), f * it.placement.width, a, false, kept_[i], it.text};
    // A heading centred over the rule as drawn (within a point) is the rule's too: a column's
    // underline may stop a column unit short of its heading's end.
    if (std::abs(t.Left() + t.Right() - (start + end)) <= 1.8 * it.fontInk.unitsPerPoint) return kNotBeside;
    const double gap = f * it.blank;
    const bool overStart = t.Left() < start - tolerance_ && t.Right() > start + tolerance_;
    const bool overEnd = t.Left() < end - tolerance_ && t.Right() > end + tolerance_;
    if (!overStart && !overEnd) return kNotBeside;
    // The scales that clear the label of the rule's ends (0: that side of the label cannot move),
    // the least narrowing first.
    auto reach = [&](bool leftSide, double edge) {
        const double s = ScaleToReach(t, leftSide, edge);
        return s > 1e8 ? 0.0 : s;
    };
    // Clear of the rule by a blank, which past the stretch floor is one of the label's printed size.
    auto clear = [&](bool leftSide, double edge) {
        const double s = reach(leftSide, leftSide ? edge + gap : edge - gap);
        if (s >= kStretchFloor) return s;
        const double side = leftSide ? t.anchor - t.x : t.x + t.width - t.anchor;
        const double room = leftSide ? t.anchor - edge : edge - t.anchor;
        return side > kTouching && room > 0 ? room / (side + gap / kStretchFloor) : 0.0;
    };
    double best = 0;
    if (overStart && !overEnd)
        best = std::max(clear(false, start), reach(true, start));
    else if (overEnd && !overStart)
        best = std::max(clear(true, end), reach(false, end));
    else
        best = std::min(reach(true, start), reach(false, end));
    // A heading need shrink no further than to where it no longer reaches over the rule's end (as
    // at a smaller size, where it stood clear of it), nor to where its glyphs have drawn away from a
    // rule below it.
    if (IsHeading(i)) {
        if (overStart && !overEnd) best = std::max(best, reach(false, start) * (1 - 1e-9));
        if (overEnd && !overStart) best = std::max(best, reach(true, end) * (1 - 1e-9));
        if (rule.y > it.y)
            best = std::max(best, kStretchFloor * (rule.y - it.y) / (1.5 * depth) * (1 - 1e-9));
    }
    return best;
}

// Every label that a rule beside it (just above or below its glyphs) would run under for part of
// its width gives way to the rule. Whether each could within the limits.
bool ComposedSheet::GiveWayToRules(double f, bool lastResort) {
    bool fits = true;
    for (size_t r : rules_) {
        const SheetItem& rule = items_[r];
        const std::pair<double, double> ends = RuleEnds(rule, f);
        const RuleTexts& texts = ruleTexts_.at(r);
        for (size_t i : texts.beside) {
            const double clear = ClearOfRule(i, rule, ends, f);
            if (clear == kNotBeside) continue;
            const double best = std::min(clear, kept_[i]);
            const double smallest =
                IsHeading(i) && texts.heading ? HeadingLeast(i, f, lastResort) : SmallestAt(i, f, lastResort);
            if (best < smallest - kTouching) fits = false;
            kept_[i] = std::min(kept_[i], std::max(best, smallest));
        }
    }
    return fits;
}

// How much smaller each text prints: a text narrowed past the stretch floor prints smaller as well,
// and a title prints smaller rather than narrower. The labels of a table, and the headings of a
// row of columns, keep one size and one narrowing: those the one that needs most needs, so that
// none reads smaller than its neighbours.
void ComposedSheet::ShareLabelSizes() {
    for (size_t i : texts_) height_[i] = std::min(1.0, kept_[i] / kStretchFloor);
    for (const std::vector<size_t>& table : labelTables_) {
        double least = 1, narrowest = 1;
        for (size_t i : table) {
            least = std::min(least, height_[i]);
            narrowest = std::min(narrowest, kept_[i]);
        }
        for (size_t i : table) {
            height_[i] = least;
            kept_[i] = narrowest;
        }
    }
    for (size_t i : texts_)
        if (IsTitle(i)) height_[i] = kept_[i] = std::min(kept_[i], height_[i]);
}

// Composes the sheet at the scale f with the columns moved as the shifts say: whether its rows fit
// within the limits.
bool ComposedSheet::ComposeAt(double f, bool lastResort) {
    std::fill(kept_.begin(), kept_.end(), 1.0);
    bool fits = ComposeRows(f, lastResort);
    fits = GiveWayToRules(f, lastResort) && fits;
    ShareLabelSizes();
    // A figure held to a width narrows to it (only ever narrowed, as the sheet chose).
    for (size_t i : figures_) {
        if (widest_[i] >= f * kept_[i] || f <= 0) continue;
        kept_[i] = widest_[i] / f;
        height_[i] = std::min(height_[i], std::min(1.0, kept_[i] / kStretchFloor));
    }
    return fits;
}

// Composes the sheet at the scale f with the columns where the page put them, or with its columns
// moved into the free room beside them when the sheet does not fit so, or fits only with its
// figures narrower than moving the columns leaves them.
bool ComposedSheet::Compose(double f, bool lastResort) {
    std::fill(shift_.begin(), shift_.end(), 0.0);
    const bool fits = ComposeAt(f, lastResort);
    const double narrowest = NarrowestFigure(f);
    if (fits && narrowest >= 1 - kTouching) return true;
    keptAsPlaced_ = kept_;
    heightAsPlaced_ = height_;
    SpreadColumns(f);
    const bool spreadFits = ComposeAt(f, lastResort);
    if (!fits || (spreadFits && NarrowestFigure(f) > narrowest + kTouching)) return spreadFits;
    std::fill(shift_.begin(), shift_.end(), 0.0);
    kept_.swap(keptAsPlaced_);
    height_.swap(heightAsPlaced_);
    return fits;
}

// The narrowing of the sheet's most narrowed figure as last composed at the scale f, beside the
// width it is held to.
double ComposedSheet::NarrowestFigure(double f) const {
    double least = 1;
    for (size_t i : figures_) least = std::min(least, kept_[i] / std::min(1.0, widest_[i] / f));
    return least;
}

bool ComposedSheet::Printed(size_t i) const {
    return items_[i].text.find_first_not_of(' ') != std::string::npos;
}

SheetPrint ComposedSheet::Print(double f, const std::vector<double>* widest) {
    std::fill(widest_.begin(), widest_.end(), std::numeric_limits<double>::infinity());
    if (widest) {
        size_t k = 0;
        for (size_t i : texts_)
            if (Printed(i) && k < widest->size()) widest_[i] = (*widest)[k++];
    }
    SheetPrint p;
    p.scale = f;
    p.fits = Compose(f, false);
    for (size_t i : texts_) {
        if (!Printed(i)) continue;
        p.heights.push_back(f * height_[i]);
        p.widths.push_back(items_[i].Figure() ? f * kept_[i] : -1.0);
    }
    return p;
}

void ComposedSheet::Apply(double f) {
    for (size_t r : rules_) {
        SheetItem& it = items_[r];
        const auto [left, right] = RuleEnds(it, f);
        if (it.x <= it.x2) {
            it.x = left;
            it.x2 = right;
        } else {
            it.x = right;
            it.x2 = left;
        }
    }
    for (size_t i : texts_) {
        SheetItem& it = items_[i];
        const double a = it.placement.anchor;
        const double xs = f * kept_[i];
        it.x = a - xs * (a - it.x) + shift_[i];
        it.xScale = xs;
        it.yScale = f * height_[i];
        // The sheet's scale moves the baseline up with the size, so that a row keeps its place in
        // the grid; a text condensed further keeps the baseline of its row.
        const double baseline = it.y + f * it.fontInk.ascent;
        it.y = baseline - it.fontInk.ascent;
        it.top = baseline - it.yScale * it.ink.inkAbove;
        it.bottom = baseline + it.yScale * it.ink.inkBelow;
    }
}

// The sheet's scale: the largest share of the chosen size at which its rows leave room for its
// texts and the size search takes it; at the smallest size that reads when none fits, composed as
// a last resort (labels narrowed past the floor made smaller too). Leaves the sheet composed at it.
double ComposedSheet::Settle() {
    SheetSizes sizes;
    sizes.floor = floor_;
    sizes.top = std::max(RowRoomScale(1), sizes.floor);
    if (points_ > 0) sizes.highest = std::max(RowRoomScale(kLargestPoints / points_), sizes.top);
    std::vector<double> widest;
    const double scale = ChooseSheetScale(
        sizes, points_, [&](double f, const std::vector<double>* w) { return Print(f, w); }, widest);
    if (!Print(scale, widest.empty() ? nullptr : &widest).fits && scale <= sizes.floor + kTouching)
        Compose(scale, true);
    return scale;
}

}  // namespace tlx
