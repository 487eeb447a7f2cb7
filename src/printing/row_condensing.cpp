// Condensing the texts of one row: labels give way before values, figures only narrow, and each
// text keeps its alignment point.
#include "printing/row_condensing.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numeric>

namespace tlx {

// The scale at which a text, condensed about its anchor, brings its right end to edge (left:
// false) or its left end to edge (left: true); a huge value when that side cannot move.
double ScaleToReach(const ComposedText& t, bool leftSide, double edge) {
    const double reach = leftSide ? t.anchor - t.x : t.x + t.width - t.anchor;
    if (reach <= kTouching) return 1e9;
    return leftSide ? (t.anchor - edge) / reach : (edge - t.anchor) / reach;
}

namespace {

// Condenses t to at most scale (never below smallest, and a figure never below the stretch floor:
// a figure is only ever narrowed, so that the figures of a table keep one size); true when it
// changed.
bool Condense(ComposedText& t, double scale, double smallest) {
    scale = std::max(scale, t.Figure() ? std::max(smallest, kStretchFloor) : smallest);
    if (scale >= t.scale - kTouching) return false;
    t.scale = scale;
    return true;
}

// Makes room between a (the left text) and b (the right one): labels give way before values;
// two of a kind that can both give way share the narrowing.
bool MakeRoom(ComposedText& a, ComposedText& b, double gap, double smallest) {
    // Two headings side by side may print smaller than the row's other texts before the sheet
    // does: their room is fixed, whatever the size, as both shrink about their own points.
    const bool headings = a.heading && b.heading;
    auto floorOf = [&](const ComposedText& t) { return headings && t.least > 0 ? t.least : smallest; };
    const double aReach = a.x + a.width - a.anchor, bReach = b.anchor - b.x;
    if (a.Figure() == b.Figure() && aReach > kTouching && bReach > kTouching) {
        const double shared = (b.anchor - a.anchor - gap) / (aReach + bReach);
        if (a.scale <= shared) return Condense(b, ScaleToReach(b, true, a.Right() + gap), floorOf(b));
        if (b.scale <= shared) return Condense(a, ScaleToReach(a, false, b.Left() - gap), floorOf(a));
        const bool changed = Condense(a, shared, floorOf(a));
        return Condense(b, shared, floorOf(b)) || changed;
    }
    struct Candidate {
        ComposedText* t;
        bool leftSide;  // b moves its left end; a moves its right end
        double Needed(const ComposedText& a, const ComposedText& b, double gap) const {
            return leftSide ? ScaleToReach(b, true, a.Right() + gap) : ScaleToReach(a, false, b.Left() - gap);
        }
    };
    Candidate c[2] = {{&a, false}, {&b, true}};
    const double na = c[0].Needed(a, b, gap), nb = c[1].Needed(a, b, gap);
    const bool bFirst = a.Figure() != b.Figure() ? a.Figure() : nb > na;
    if (bFirst) std::swap(c[0], c[1]);
    bool changed = false;
    for (const Candidate& k : c) {
        const double needed = k.Needed(a, b, gap);
        if (needed > 1e8) continue;  // this side cannot move
        changed |= Condense(*k.t, needed, floorOf(*k.t));
        if (needed >= floorOf(*k.t)) break;
    }
    return changed;
}

}  // namespace

bool IsFigure(bool placedAsValue, std::string_view text) {
    if (placedAsValue) return true;
    bool digit = false;
    for (char c : text) {
        switch (c) {
            case '0':
            case '1':
            case '2':
            case '3':
            case '4':
            case '5':
            case '6':
            case '7':
            case '8':
            case '9':
                digit = true;
                break;
            case '.':
            case ',':
            case '%':
            case '$':
            case '(':
            case ')':
            case '-':
            case ' ':
                break;
            default:
                return false;
        }
    }
    return digit;
}

bool JoinedOnPurpose(const ComposedText& a, const ComposedText& b) {
    // A label that touches a figure makes one with it only when it is a bracket or a sign: a
    // worded label that ends where a figure begins is crowded, not joined.
    auto worded = [](std::string_view text) {
        return std::any_of(text.begin(), text.end(),
                           [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
    };
    if (a.Figure() != b.Figure() && worded(a.Figure() ? b.text : a.text)) return false;
    // Nor do two figures: touching, they read as one number.
    if (a.Figure() && b.Figure()) return false;
    const double aEnd = a.x + a.width, bEnd = b.x + b.width;
    const double eps = kTouching * std::max({1.0, std::abs(aEnd), std::abs(bEnd)});
    if (std::abs(b.x - aEnd) < eps || std::abs(a.x - bEnd) < eps) return true;
    if (std::abs(aEnd - bEnd) >= eps || a.text.empty() || b.text.empty()) return false;
    return a.text.ends_with(b.text) || b.text.ends_with(a.text);
}

double GapBetween(const ComposedText& a, const ComposedText& b, double gap) {
    // A text narrowed past the stretch floor prints smaller: the blank after it is one of its
    // printed size, so that a larger sheet never leaves it less room.
    const ComposedText& l = a.x <= b.x ? a : b;
    const ComposedText& r = a.x <= b.x ? b : a;
    if (a.Figure() && b.Figure()) return 2 * gap;
    if (!a.heading || !b.heading) return gap * std::min(1.0, l.scale / kStretchFloor);
    // The blanks a heading carries at its ends count towards the room between the two.
    const double blank = gap;  // as the texts' own blanks print, before their narrowing
    gap *= std::min(1.0, std::max(l.scale, r.scale) / kStretchFloor);
    const size_t trail = l.text.size() - std::min(l.text.size(), l.text.find_last_not_of(' ') + 1);
    const size_t lead = std::min(r.text.find_first_not_of(' '), r.text.size());
    return std::max(
        gap, 2 * gap - blank * (static_cast<double>(trail) * l.scale + static_cast<double>(lead) * r.scale));
}

void ComposeRow(std::vector<ComposedText>& row, double pageWidth, double gap, double smallest) {
    for (ComposedText& t : row) {
        // The anchor lies on the text and on the sheet, so that condensing about it keeps both.
        t.anchor = std::clamp(t.anchor, t.x, t.x + t.width);
        t.anchor = std::clamp(t.anchor, 0.0, pageWidth);
        t.scale = 1;
    }
    std::vector<size_t> order(row.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t i, size_t j) { return row[i].x < row[j].x; });

    for (int pass = 0; pass < 32; ++pass) {
        bool changed = false;
        for (ComposedText& t : row) {
            if (t.Left() < -kTouching) changed |= Condense(t, ScaleToReach(t, true, 0), smallest);
            if (t.Right() > pageWidth + kTouching)
                changed |= Condense(t, ScaleToReach(t, false, pageWidth), smallest);
        }
        for (size_t i = 0; i < order.size(); ++i) {
            for (size_t j = i + 1; j < order.size(); ++j) {
                ComposedText* a = &row[order[i]];
                ComposedText* b = &row[order[j]];
                if (a->x == b->x && a->width == b->width) continue;  // the same text printed twice
                if (JoinedOnPurpose(*a, *b)) continue;
                if (b->Left() < a->Left()) std::swap(a, b);
                double between = GapBetween(*a, *b, gap);
                if (a->Right() + between <= b->Left() + kTouching) continue;
                if (b->Right() + between <= a->Left() + kTouching) continue;
                // The room two headings keep shrinks with them: settle it for the narrowing they
                // would share, so that one printed size always leaves them the same room.
                const double reaches = (a->x + a->width - a->anchor) + (b->anchor - b->x);
                if (a->heading && b->heading && reaches > kTouching) {
                    ComposedText l = *a, r = *b;
                    for (int step = 0; step < 16; ++step) {
                        l.scale = r.scale = std::clamp((b->anchor - a->anchor - between) / reaches, 0.0, 1.0);
                        between = GapBetween(l, r, gap);
                    }
                }
                changed |= MakeRoom(*a, *b, between, smallest);
            }
        }
        if (!changed) break;
    }
}

// Whether the composed texts of a row stand gap apart and within the sheet.
bool RowFits(const std::vector<ComposedText>& row, double pageWidth, double gap) {
    const double eps = 1e-6 * std::max(1.0, pageWidth);
    for (size_t i = 0; i < row.size(); ++i) {
        const ComposedText& a = row[i];
        if (a.Left() < -eps || a.Right() > pageWidth + eps) return false;
        for (size_t j = i + 1; j < row.size(); ++j) {
            const ComposedText& b = row[j];
            if (a.x == b.x && a.width == b.width) continue;
            if (JoinedOnPurpose(a, b)) continue;
            const ComposedText& l = a.Left() <= b.Left() ? a : b;
            const ComposedText& r = a.Left() <= b.Left() ? b : a;
            if (l.Right() + GapBetween(l, r, gap) > r.Left() + eps) return false;
        }
    }
    return true;
}

}  // namespace tlx
