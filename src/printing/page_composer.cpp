// Condensing of colliding texts on a sheet before it reaches the printer.
#include "printing/page_composer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>
#include <map>
#include <numeric>
#include <set>

namespace tlx {

namespace {

// Device units below which two edges count as touching (far below a printer's dot).
constexpr double kEpsilon = 1e-6;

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

// Whether a text reads as a figure: digits with the points, commas, signs, brackets, percent and
// dollar signs of the number formats (a bank's number printed as a label reads as one).
bool ReadsAsFigure(std::string_view text) {
    bool digit = false;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (std::string_view(".,%$()- ").find(c) == std::string_view::npos)
            return false;
    }
    return digit;
}

// The scale at which a text, condensed about its anchor, brings its right end to edge (left:
// false) or its left end to edge (left: true); a huge value when that side cannot move.
double ScaleToReach(const ComposedText& t, bool leftSide, double edge) {
    const double reach = leftSide ? t.anchor - t.x : t.x + t.width - t.anchor;
    if (reach <= kEpsilon) return 1e9;
    return leftSide ? (t.anchor - edge) / reach : (edge - t.anchor) / reach;
}

// Condenses t to at most scale (never below smallest, and a figure never below the stretch floor:
// a figure is only ever narrowed, so that the figures of a table keep one size); true when it
// changed.
bool Condense(ComposedText& t, double scale, double smallest) {
    scale = std::max(scale, t.number ? std::max(smallest, kStretchFloor) : smallest);
    if (scale >= t.scale - kEpsilon) return false;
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
    if (a.number == b.number && aReach > kEpsilon && bReach > kEpsilon) {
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
    const bool bFirst = a.number != b.number ? a.number : nb > na;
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

bool JoinedOnPurpose(const ComposedText& a, const ComposedText& b) {
    // A label that touches a figure makes one with it only when it is a bracket or a sign: a
    // worded label that ends where a figure begins is crowded, not joined.
    auto worded = [](std::string_view text) {
        return std::any_of(text.begin(), text.end(),
                           [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
    };
    if (a.number != b.number && worded(a.number ? b.text : a.text)) return false;
    // Nor do two figures: touching, they read as one number.
    if (ReadsAsFigure(a.text) && ReadsAsFigure(b.text)) return false;
    const double aEnd = a.x + a.width, bEnd = b.x + b.width;
    const double eps = kEpsilon * std::max({1.0, std::abs(aEnd), std::abs(bEnd)});
    if (std::abs(b.x - aEnd) < eps || std::abs(a.x - bEnd) < eps) return true;
    if (std::abs(aEnd - bEnd) >= eps || a.text.empty() || b.text.empty()) return false;
    return a.text.ends_with(b.text) || b.text.ends_with(a.text);
}

double GapBetween(const ComposedText& a, const ComposedText& b, double gap) {
    // A text narrowed past the stretch floor prints smaller: the blank after it is one of its
    // printed size, so that a larger sheet never leaves it less room.
    const ComposedText& l = a.x <= b.x ? a : b;
    const ComposedText& r = a.x <= b.x ? b : a;
    auto figure = [](const ComposedText& t) { return t.number || ReadsAsFigure(t.text); };
    if (figure(a) && figure(b)) return 2 * gap;
    if (!a.heading || !b.heading) return gap * std::min(1.0, l.scale / kStretchFloor);
    // The blanks a heading carries at its ends count towards the room between the two.
    const double blank = gap;  // as the texts' own blanks print, before their narrowing
    gap *= std::min(1.0, std::max(l.scale, r.scale) / kStretchFloor);
    const size_t trail = l.text.size() - std::min(l.text.size(), l.text.find_last_not_of(' ') + 1);
    const size_t lead = std::min(r.text.find_first_not_of(' '), r.text.size());
    return std::max(
        gap, 2 * gap - blank * (static_cast<double>(trail) * l.scale + static_cast<double>(lead) * r.scale));
}

double SmallestSizeShare(double points) {
    return points > 0 ? std::min(1.0, std::max(kSmallestSize, kSmallestPoints / points)) : kSmallestSize;
}

double LargestFittingSize(double rowPitch, double inkPerPoint) {
    return inkPerPoint > 0 ? (rowPitch - kRuleRoom) / inkPerPoint : 0;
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
            if (t.Left() < -kEpsilon) changed |= Condense(t, ScaleToReach(t, true, 0), smallest);
            if (t.Right() > pageWidth + kEpsilon)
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
                if (a->Right() + between <= b->Left() + kEpsilon) continue;
                if (b->Right() + between <= a->Left() + kEpsilon) continue;
                // The room two headings keep shrinks with them: settle it for the narrowing they
                // would share, so that one printed size always leaves them the same room.
                const double reaches = (a->x + a->width - a->anchor) + (b->anchor - b->x);
                if (a->heading && b->heading && reaches > kEpsilon) {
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

namespace {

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

}  // namespace

void PageComposer::BeginDocument() {
    items_.clear();
    target_.BeginDocument();
}

void PageComposer::NewPage() {
    Flush();
    target_.NewPage();
}

void PageComposer::EndDocument() {
    Flush();
    target_.EndDocument();
}

void PageComposer::EndDocumentLater() {
    Flush();
    target_.EndDocumentLater();
}

void PageComposer::AbortDocument() {
    items_.clear();
    target_.AbortDocument();
}

void PageComposer::SetFont(const PrintFont& font) {
    font_ = font;
    target_.SetFont(font);
}

void PageComposer::DrawText(double x, double y, const std::string& text) {
    PlaceText(x, y, text, TextPlacement{x, target_.TextWidth(text), false});
}

void PageComposer::DrawScaledText(double x, double y, const std::string& text, double xScale, double yScale) {
    Item& it = HoldText(x, y, text);
    it.xScale = xScale;
    it.yScale = yScale;
    it.fixed = true;
}

void PageComposer::PlaceText(double x, double y, const std::string& text, const TextPlacement& placement) {
    Item& it = HoldText(x, y, text);
    it.placement = placement;
    it.blank = target_.TextWidth(" ");
    it.fontInk = target_.Extents();
    it.ink = target_.TextInk(text);
}

bool PageComposer::Item::Figure() const {
    return placement.number || ReadsAsFigure(text);
}

PageComposer::Item& PageComposer::HoldText(double x, double y, const std::string& text) {
    Item& it = items_.emplace_back();
    it.x = x;
    it.y = y;
    it.text = text;
    it.font = font_;
    return it;
}

void PageComposer::DrawLine(double x1, double y1, double x2, double y2) {
    Item it;
    it.line = true;
    it.x = x1;
    it.y = y1;
    it.x2 = x2;
    it.y2 = y2;
    items_.push_back(std::move(it));
}

void PageComposer::SetTargetFont(const PrintFont& font) {
    if (!(target_.Font() == font)) target_.SetFont(font);
}

double PageComposer::SheetScale(const std::vector<size_t>& texts) const {
    // Two texts of different rows that share some width must not reach into each other: the ink
    // of the upper one ends, and that of the lower one begins, a rule's room apart. The baseline
    // of a text at the share f of its size lies f x ascent below its top.
    std::vector<size_t> byTop = texts;
    std::stable_sort(byTop.begin(), byTop.end(),
                     [&](size_t i, size_t j) { return items_[i].y < items_[j].y; });
    double deepest = 0;  // the most any text reaches below its top, so pairs further apart fit
    for (size_t i : byTop) deepest = std::max(deepest, items_[i].fontInk.ascent + items_[i].fontInk.inkBelow);
    double f = 1;
    for (size_t k = 0; k < byTop.size(); ++k) {
        const Item& a = items_[byTop[k]];
        if (a.fontInk.unitsPerPoint <= 0) continue;
        for (size_t m = k + 1; m < byTop.size(); ++m) {
            const Item& b = items_[byTop[m]];
            const double dy = b.y - a.y;
            if (dy > deepest + kRuleRoom * a.fontInk.unitsPerPoint) break;
            if (dy <= kEpsilon || b.fontInk.unitsPerPoint <= 0) continue;
            const double reach =
                a.fontInk.ascent + a.fontInk.inkBelow + b.fontInk.inkAbove - b.fontInk.ascent;
            if (reach <= kEpsilon) continue;
            const double rows = (dy - kRuleRoom * a.fontInk.unitsPerPoint) / reach;
            if (rows >= f) continue;
            // Texts shrink about their anchors with the sheet: two texts that share width at the
            // chosen size may stand side by side at a smaller one, and need no more room up and down.
            const Item& l = a.placement.anchor <= b.placement.anchor ? a : b;
            const Item& r = a.placement.anchor <= b.placement.anchor ? b : a;
            const double lAnchor = std::clamp(l.placement.anchor, l.x, l.x + l.placement.width);
            const double rAnchor = std::clamp(r.placement.anchor, r.x, r.x + r.placement.width);
            const double reaches = (l.x + l.placement.width - lAnchor) + (rAnchor - r.x);
            const double apart = reaches > kEpsilon ? (rAnchor - lAnchor) / reaches : 1e9;
            if (apart >= 1 - kEpsilon) continue;  // side by side at the chosen size
            f = std::min(f, std::max(rows, apart));
        }
    }
    return std::min(f, 1.0);
}

void PageComposer::SeparateRules(const std::vector<size_t>& rules, const std::vector<size_t>& texts,
                                 double sheetScale) {
    // Two blanks of the sheet's figures, as the figures themselves keep.
    double figureBlank = 0, anyBlank = 0;
    for (size_t i : texts) {
        const Item& it = items_[i];
        if (it.text.empty()) continue;
        anyBlank = std::max(anyBlank, sheetScale * it.blank);
        if (it.Figure()) figureBlank = std::max(figureBlank, sheetScale * it.blank);
    }
    const double room = 2 * (figureBlank > 0 ? figureBlank : anyBlank);
    if (room <= 0) return;
    auto left = [&](size_t r) { return std::min(items_[r].x, items_[r].x2); };
    auto right = [&](size_t r) { return std::max(items_[r].x, items_[r].x2); };
    double point = 0;
    for (size_t i : texts) point = std::max(point, items_[i].fontInk.unitsPerPoint);
    // The strokes of a double rule (one span a few points apart) draw in alike, or they would read
    // as two rules.
    std::vector<size_t> byHeight = rules;
    std::stable_sort(byHeight.begin(), byHeight.end(),
                     [&](size_t a, size_t b) { return items_[a].y < items_[b].y; });
    JoinedSets strokes(byHeight.size());
    for (size_t k = 0; k < byHeight.size(); ++k) {
        for (size_t m = k + 1; m < byHeight.size(); ++m) {
            if (items_[byHeight[m]].y - items_[byHeight[k]].y > 3 * point) break;
            if (std::abs(left(byHeight[m]) - left(byHeight[k])) <= kEpsilon &&
                std::abs(right(byHeight[m]) - right(byHeight[k])) <= kEpsilon)
                strokes.Join(k, m);
        }
    }
    // How far each end of a rule may draw in: a rule keeps at least half its length, a label just
    // above or below it that it spans whole it still spans whole, and one that reaches past it stays
    // about centred on it.
    std::vector<size_t> group(items_.size());
    std::map<size_t, std::pair<double, double>> may, in;
    std::set<size_t> centred;
    for (size_t k = 0; k < byHeight.size(); ++k) {
        const size_t r = byHeight[k];
        group[r] = byHeight[strokes.Root(k)];
        const double l = left(r), rr = right(r), y = items_[r].y;
        double mayLeft = (rr - l) / 4, mayRight = mayLeft;
        for (size_t i : texts) {
            const Item& t = items_[i];
            if (!t.LabelBeside(y)) continue;
            const double tl = t.x, tr = t.Right();
            if (tr <= l + kEpsilon || tl >= rr - kEpsilon) continue;
            if (tl < l - kEpsilon || tr > rr + kEpsilon) {
                // A label wider than the rule (a heading over its underline) stays centred on it:
                // the rule draws in alike at both ends.
                centred.insert(byHeight[strokes.Root(k)]);
                continue;
            }
            mayLeft = std::max(0.0, std::min(mayLeft, tl - l));
            mayRight = std::max(0.0, std::min(mayRight, rr - tr));
        }
        const auto [at, fresh] = may.try_emplace(group[r], mayLeft, mayRight);
        if (!fresh) at->second = {std::min(at->second.first, mayLeft), std::min(at->second.second, mayRight)};
        in[group[r]] = {0, 0};
    }
    // Neighbouring rules of a row closer than the room: the two ends that face each other draw in,
    // each half of what is missing, or more where the other cannot.
    struct Facing {
        size_t left, right;
        double gap;
    };
    std::vector<Facing> facing;
    std::map<double, std::vector<size_t>> rows;
    for (size_t r : rules) rows[items_[r].y].push_back(r);
    for (auto& [y, row] : rows) {
        std::stable_sort(row.begin(), row.end(), [&](size_t a, size_t b) { return left(a) < left(b); });
        for (size_t k = 0; k + 1 < row.size(); ++k) {
            const double gap = left(row[k + 1]) - right(row[k]);
            if (gap < -kEpsilon || gap >= room) continue;  // a rule over another is one rule drawn twice
            facing.push_back({group[row[k]], group[row[k + 1]], gap});
        }
    }
    for (int pass = 0; pass < 8; ++pass) {
        bool changed = false;
        for (const Facing& p : facing) {
            double& a = in[p.left].second;
            double& b = in[p.right].first;
            const double missing = room - (p.gap + a + b);
            if (missing <= kEpsilon) continue;
            // How far an end may still draw in; a centred rule's ends draw in alike.
            auto roomAt = [&](size_t g, bool rightEnd) {
                const auto [mayLeft, mayRight] = may[g];
                const auto [inLeft, inRight] = in[g];
                if (centred.count(g)) return std::min(mayLeft, mayRight) - std::max(inLeft, inRight);
                return rightEnd ? mayRight - inRight : mayLeft - inLeft;
            };
            const double aRoom = roomAt(p.left, true), bRoom = roomAt(p.right, false);
            double da = std::min(missing / 2, aRoom), db = std::min(missing / 2, bRoom);
            da += std::min(missing - da - db, aRoom - da);
            db += std::min(missing - da - db, bRoom - db);
            if (da + db <= kEpsilon) continue;
            a += da;
            b += db;
            changed = true;
        }
        if (!changed) break;
    }
    for (size_t g : centred) {
        auto& [l, rr] = in[g];
        l = rr = std::max(l, rr);
    }
    for (size_t r : rules) {
        const auto [l, rr] = in[group[r]];
        Item& it = items_[r];
        if (it.x <= it.x2) {
            it.x += l;
            it.x2 -= rr;
        } else {
            it.x -= rr;
            it.x2 += l;
        }
    }
}

void PageComposer::PlaceRules(const std::vector<size_t>& texts) {
    std::vector<size_t> byTop = texts;
    std::stable_sort(byTop.begin(), byTop.end(),
                     [&](size_t i, size_t j) { return items_[i].top < items_[j].top; });
    double tallest = 0, point = 0;
    for (size_t i : texts) {
        tallest = std::max(tallest, items_[i].bottom - items_[i].top);
        point = std::max(point, items_[i].fontInk.unitsPerPoint);
    }
    if (point <= 0) return;
    const double margin = kRuleRoom * point / 2;

    // The texts that share some width with [x1, x2] and whose ink comes within a margin of y.
    auto struck = [&](double x1, double x2, double y, std::vector<const Item*>* hits) {
        const double lo = y - tallest - margin;
        auto it = std::lower_bound(byTop.begin(), byTop.end(), lo,
                                   [&](size_t i, double v) { return items_[i].top < v; });
        bool any = false;
        for (; it != byTop.end() && items_[*it].top < y + margin; ++it) {
            const Item& t = items_[*it];
            if (t.bottom + margin <= y) continue;
            const double l = t.x, r = t.Right();
            if (r <= std::min(x1, x2) + kEpsilon || l >= std::max(x1, x2) - kEpsilon) continue;
            any = true;
            if (hits) hits->push_back(&t);
        }
        return any;
    };

    // The rules of one row move as one: every rule the page drew at one height, with the second
    // strokes of its double rules (the same span a few points lower). Rules of a row that lay at
    // different heights would read as a smudge where they meet.
    std::vector<size_t> lines;
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].line && std::abs(items_[i].y - items_[i].y2) <= kEpsilon) lines.push_back(i);
    std::stable_sort(lines.begin(), lines.end(),
                     [&](size_t i, size_t j) { return items_[i].y < items_[j].y; });
    JoinedSets group(lines.size());
    for (size_t k = 0; k < lines.size(); ++k) {
        for (size_t m = k + 1; m < lines.size(); ++m) {
            const Item& a = items_[lines[k]];
            const Item& b = items_[lines[m]];
            if (b.y - a.y > 3 * point) break;
            const bool sameRow = b.y - a.y <= kEpsilon;
            const bool stroke = std::abs(a.x - b.x) <= kEpsilon && std::abs(a.x2 - b.x2) <= kEpsilon;
            if (sameRow || stroke) group.Join(k, m);
        }
    }
    const std::map<size_t, std::vector<size_t>> rows = group.Gather(lines);

    // Moves the rules to the nearest place where none strikes a glyph; false when there is none.
    auto place = [&](const std::vector<size_t>& rules) {
        auto clear = [&](double shift) {
            for (size_t i : rules)
                if (struck(items_[i].x, items_[i].x2, items_[i].y + shift, nullptr)) return false;
            return true;
        };
        if (clear(0)) return true;
        // The nearest shift that puts the rules just below or just above a glyph they would strike.
        std::vector<double> shifts;
        for (size_t i : rules) {
            std::vector<const Item*> hits;
            const Item& l = items_[i];
            struck(l.x, l.x2, l.y, &hits);
            for (int round = 0; round < 2; ++round) {
                for (const Item* t : hits) {
                    shifts.push_back(t->bottom + margin * 1.01 - l.y);
                    shifts.push_back(t->top - margin * 1.01 - l.y);
                }
                // A text beside the first ones may stand in the way of the new place.
                if (round == 0) {
                    std::vector<const Item*> more;
                    for (double s : shifts) struck(l.x, l.x2, l.y + s, &more);
                    hits = std::move(more);
                }
            }
        }
        std::sort(shifts.begin(), shifts.end(), [](double a, double b) { return std::abs(a) < std::abs(b); });
        // A rule moved off glyphs rather does not come to lie near a label of which it would run
        // under a part (a rule spans a label whole or stays clear of it); where every place that
        // clears the glyphs does, the nearest of them serves.
        auto beside = [&](double shift) {
            for (size_t r : rules) {
                const Item& rule = items_[r];
                const double y = rule.y + shift;
                const double x1 = std::min(rule.x, rule.x2), x2 = std::max(rule.x, rule.x2);
                for (size_t i : texts) {
                    const Item& t = items_[i];
                    if (!t.LabelBeside(y)) continue;
                    const double l = t.x, rr = t.Right();
                    if ((l < x1 - kEpsilon && rr > x1 + kEpsilon) ||
                        (l < x2 - kEpsilon && rr > x2 + kEpsilon))
                        return true;
                }
            }
            return false;
        };
        for (int pass = 0; pass < 2; ++pass) {
            for (double s : shifts) {
                if (!clear(s) || (pass == 0 && beside(s))) continue;
                for (size_t i : rules) {
                    items_[i].y += s;
                    items_[i].y2 += s;
                }
                return true;
            }
        }
        return false;
    };
    for (const auto& [first, row] : rows) {
        if (place(row)) continue;
        // No one place suits the whole row: each rule (a double rule as one) finds its own, which
        // is better than a rule through a figure.
        std::map<std::pair<double, double>, std::vector<size_t>> strokes;
        for (size_t i : row) strokes[{items_[i].x, items_[i].x2}].push_back(i);
        for (const auto& [span, stroke] : strokes) place(stroke);
    }
}

namespace {

// Gives every text of each group the share of its width that the narrowest of the group keeps.
void ShareNarrowest(const std::vector<std::vector<size_t>>& groups, std::vector<double>& kept) {
    for (const std::vector<size_t>& group : groups) {
        double least = 1;
        for (size_t i : group) least = std::min(least, kept[i]);
        for (size_t i : group) kept[i] = least;
    }
}

}  // namespace

void PageComposer::Flush() {
    if (items_.empty()) return;
    const double width = target_.PageWidth();

    std::vector<size_t> texts;
    for (size_t i = 0; i < items_.size(); ++i)
        if (!items_[i].line && !items_[i].fixed) texts.push_back(i);
    // The sheet's scale: what its rows leave room for, and smaller still while a row cannot be
    // condensed within the limits at that size (the whole sheet then scales as one).
    double sheetScale = SheetScale(texts);
    // Never below the smallest size that reads.
    double floor = 0, points = 0;
    for (size_t i : texts) {
        if (items_[i].font.size > 0) floor = std::max(floor, kSmallestPoints / items_[i].font.size);
        points = std::max(points, items_[i].font.size);
    }
    floor = std::min(floor, 1.0);
    sheetScale = std::max(sheetScale, floor);

    std::map<double, std::vector<size_t>> rows;
    for (size_t i : texts) rows[items_[i].y].push_back(i);

    // The horizontal rules, and where their ends go: an end the page put at the edge of a text (a
    // total's rule from the widest figure of its group) stays at that text's edge as it is drawn.
    // The pages compute such an end in single precision, hence the tolerance.
    const double tolerance = 1e-6 * std::max(1.0, width);
    std::vector<size_t> rules;
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].line && std::abs(items_[i].y - items_[i].y2) <= kEpsilon) rules.push_back(i);
    std::vector<double> kept(items_.size(), 1);
    // How far (device units) each text moves sideways at the scale being tried: a column of
    // figures moves as one into free room beside it.
    std::vector<double> shift(items_.size(), 0);
    // The row of each rule: its own, or for the lower stroke of a double rule (one span a few points
    // below another) the upper stroke's, so that the strokes find the same ends.
    std::vector<double> ruleRow(items_.size(), 0);
    {
        double point = 0;
        for (size_t i : texts) point = std::max(point, items_[i].fontInk.unitsPerPoint);
        std::vector<size_t> byY = rules;
        std::stable_sort(byY.begin(), byY.end(),
                         [&](size_t a, size_t b) { return items_[a].y < items_[b].y; });
        for (size_t k = 0; k < byY.size(); ++k) {
            const Item& rule = items_[byY[k]];
            ruleRow[byY[k]] = rule.y;
            for (size_t m = k; m-- > 0;) {
                const Item& above = items_[byY[m]];
                if (rule.y - above.y > 3 * point) break;
                if (rule.y - above.y <= kEpsilon) continue;
                if (std::abs(std::min(rule.x, rule.x2) - std::min(above.x, above.x2)) <= tolerance &&
                    std::abs(std::max(rule.x, rule.x2) - std::max(above.x, above.x2)) <= tolerance) {
                    ruleRow[byY[k]] = ruleRow[byY[m]];
                    break;
                }
            }
        }
    }
    // A heading's rule: a label centred on a point of the rule, on the row just above it (an
    // underline may stop short of its heading's column). Its ends stay where the page put them,
    // whatever figures of the table above share an edge with it.
    auto headingRule = [&](const Item& rule) {
        const double left = std::min(rule.x, rule.x2), right = std::max(rule.x, rule.x2);
        for (size_t i : texts) {
            const Item& it = items_[i];
            const double a = it.placement.anchor;
            if (it.placement.number || a < left || a > right) continue;
            if (std::abs(2 * a - (2 * it.x + it.placement.width)) > 2 * tolerance) continue;  // not centred
            const double depth = it.fontInk.ascent + it.fontInk.inkBelow;
            const double y = ruleRow[static_cast<size_t>(&rule - items_.data())];
            if (y >= it.y + depth / 2 && y <= it.y + depth * 1.5) return true;
        }
        return false;
    };
    auto ruleEnds = [&](const Item& rule, double scale) {
        const double left = std::min(rule.x, rule.x2), right = std::max(rule.x, rule.x2);
        double newLeft = left, newRight = right;
        bool movedLeft = false, movedRight = false;
        if (headingRule(rule)) return std::pair<double, double>{left, right};
        const double y = ruleRow[static_cast<size_t>(&rule - items_.data())];
        for (size_t i : texts) {
            const Item& it = items_[i];
            // The figures of the rule's group stand in the rows above it (or on its own row).
            const double depth = it.fontInk.ascent + it.fontInk.inkBelow;
            if (!it.placement.number || it.y > y + depth || it.y < y - 20 * depth) continue;
            const double a = it.placement.anchor, s = scale * kept[i];
            if (std::abs(it.x - left) <= tolerance) {
                const double l = a - s * (a - it.x) + shift[i];
                newLeft = movedLeft ? std::min(newLeft, l) : l;
                movedLeft = true;
            }
            if (std::abs(it.x + it.placement.width - right) <= tolerance) {
                const double r = a + s * (it.x + it.placement.width - a) + shift[i];
                newRight = movedRight ? std::max(newRight, r) : r;
                movedRight = true;
            }
        }
        return std::pair<double, double>{newLeft, newRight};
    };

    // The worded texts that share their narrowing: the labels of a table, those that begin a row of
    // a block of rows (an indented label too, and a label of the row above or below that begins
    // within an indent of it), and the headings of one row of columns, centred or ended on their
    // columns. The page's header and title stand on their own, and a centred text is never one of
    // the labels it happens to line up with.
    auto worded = [&](size_t i) {
        const Item& it = items_[i];
        return !it.Figure() && !it.placement.standalone;
    };
    auto isLabel = [&](size_t i) { return worded(i) && items_[i].placement.align == TextAlign::Left; };
    auto isHeading = [&](size_t i) { return worded(i) && items_[i].placement.align != TextAlign::Left; };
    std::vector<std::vector<size_t>> labelTables;
    {
        // The sheet's row pitch: the most usual step from one row of texts to the next.
        std::map<long long, int> steps;
        for (auto at = rows.begin(); at != rows.end() && std::next(at) != rows.end(); ++at)
            ++steps[std::llround((std::next(at)->first - at->first) / tolerance)];
        long long pitch = 0;
        int seen = 0;
        for (const auto& [step, count] : steps)
            if (count > seen) pitch = step, seen = count;
        const double reach = 1.5 * static_cast<double>(pitch) * tolerance + tolerance;
        double point = 0;
        for (size_t i : texts) point = std::max(point, items_[i].fontInk.unitsPerPoint);
        const double indent = kLabelIndent * point + tolerance;
        // The texts that pass keep, joined where joins says two of them, a row or so apart, go
        // together; one set of members per group.
        auto groupNear = [&](auto keep, auto joins) {
            std::vector<size_t> picked;
            for (size_t i : texts)
                if (keep(i)) picked.push_back(i);
            std::stable_sort(picked.begin(), picked.end(),
                             [&](size_t i, size_t j) { return items_[i].y < items_[j].y; });
            JoinedSets sets(picked.size());
            for (size_t k = 0; k < picked.size(); ++k) {
                const Item& a = items_[picked[k]];
                for (size_t m = k + 1; m < picked.size(); ++m) {
                    const Item& b = items_[picked[m]];
                    if (b.y - a.y > reach) break;
                    if (joins(a, b)) sets.Join(k, m);
                }
            }
            return sets.Gather(picked);
        };
        auto labelGroups = groupNear(isLabel, [&](const Item& a, const Item& b) {
            return b.y - a.y > kEpsilon && std::abs(b.x - a.x) <= indent;
        });
        for (auto& [first, members] : labelGroups) labelTables.push_back(std::move(members));
        // The headings of one row of columns, and the lines of one heading (centred or ended on one
        // point, a row below the other), print alike.
        auto headingGroups = groupNear(isHeading, [&](const Item& a, const Item& b) {
            const bool sameRow = b.y - a.y <= kEpsilon;
            const bool nextLine = b.placement.align == a.placement.align &&
                                  std::abs(b.placement.anchor - a.placement.anchor) <= tolerance;
            return sameRow || nextLine;
        });
        for (auto& [first, members] : headingGroups)
            if (members.size() > 1) labelTables.push_back(std::move(members));
    }
    // The columns of figures at the sheet's scale: the figures whose widths overlap, one above
    // another (a figure in brackets stands a bracket further right than the others of its column).
    std::vector<size_t> figures;
    for (size_t i : texts)
        if (items_[i].Figure()) figures.push_back(i);
    auto span = [&](size_t i, double scale) {
        const Item& it = items_[i];
        const double a = it.placement.anchor;
        return std::pair<double, double>{a - scale * (a - it.x), a + scale * (it.x + it.placement.width - a)};
    };
    auto figureColumns = [&](double scale) {
        std::stable_sort(figures.begin(), figures.end(),
                         [&](size_t i, size_t j) { return span(i, scale).first < span(j, scale).first; });
        std::vector<std::vector<size_t>> columns;
        double right = 0;
        for (size_t i : figures) {
            const auto [l, r] = span(i, scale);
            if (columns.empty() || l >= right - kEpsilon) columns.emplace_back();
            right = columns.back().empty() ? r : std::max(right, r);
            columns.back().push_back(i);
        }
        return columns;
    };
    // The tables of figures at the sheet's scale: the columns that share a row, and the columns
    // those share a row with. Its columns keep one narrowing, so that none looks smaller than its
    // neighbours.
    auto figureTables = [&](double scale) {
        const std::vector<std::vector<size_t>> columns = figureColumns(scale);
        JoinedSets table(columns.size());
        std::map<double, size_t> rowColumn;
        for (size_t c = 0; c < columns.size(); ++c) {
            for (size_t i : columns[c]) {
                const auto [at, fresh] = rowColumn.try_emplace(items_[i].y, c);
                if (!fresh) table.Join(at->second, c);
            }
        }
        std::vector<size_t> ids(columns.size());
        std::iota(ids.begin(), ids.end(), size_t{0});
        std::vector<std::vector<size_t>> tables;
        for (const auto& [first, members] : table.Gather(ids)) {
            tables.emplace_back();
            for (size_t c : members)
                tables.back().insert(tables.back().end(), columns[c].begin(), columns[c].end());
        }
        return tables;
    };

    // A column of figures with free room beside it moves into it, as one column and by at most two
    // of its blanks, until its figures stand two blanks from the neighbouring figures of their rows;
    // what free room cannot give is left to narrowing. Columns of one row push one another along
    // as far as the room allows. The room is what the nearest other text of each of the column's
    // rows (a blank from it) and the sheet's edges leave; a column with a figure that makes one
    // with a text beside it stays. Sets shift for the scale f.
    auto spreadColumns = [&](double f) {
        std::fill(shift.begin(), shift.end(), 0.0);
        // A column here: each figure with the nearest figure above it whose width it shares, so
        // long as no row then holds two figures of one column (two tables one above the other
        // that share some width do not make their columns one).
        std::vector<size_t> byY = figures;
        std::sort(byY.begin(), byY.end(), [&](size_t i, size_t j) {
            return items_[i].y != items_[j].y ? items_[i].y < items_[j].y : i < j;
        });
        JoinedSets stacked(byY.size());
        std::vector<std::vector<double>> heights(byY.size());
        for (size_t k = 0; k < byY.size(); ++k) heights[k] = {items_[byY[k]].y};
        for (size_t k = 0; k < byY.size(); ++k) {
            const auto [l, r] = span(byY[k], f);
            const double y = items_[byY[k]].y;
            // The figure above that shares most of its width, on the nearest row that has one.
            size_t best = k;
            double most = 0, row = 0;
            for (size_t m = k; m-- > 0;) {
                const double above = items_[byY[m]].y;
                if (above >= y - kEpsilon) continue;
                if (best != k && above < row - kEpsilon) break;
                const auto [al, ar] = span(byY[m], f);
                const double shared = std::min(r, ar) - std::max(l, al);
                if (shared <= kEpsilon || shared <= most) continue;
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
        constexpr size_t kNone = static_cast<size_t>(-1);
        std::vector<size_t> columnOf(items_.size(), kNone);
        for (size_t c = 0; c < columns.size(); ++c)
            for (size_t i : columns[c]) columnOf[i] = c;
        auto composed = [&](size_t i) {
            const Item& it = items_[i];
            const auto [l, r] = span(i, f);
            return ComposedText{l, r - l, it.placement.anchor, it.placement.number, 1, it.text, isHeading(i)};
        };
        // How far each column may move left (least) and right (most), and the least distance each
        // pair of neighbouring figures in two columns must move apart (negative: may come closer).
        std::vector<double> least(columns.size(), -1e300), most(columns.size(), 1e300);
        struct Apart {
            size_t left, right;
            double by;
        };
        std::vector<Apart> apart;
        for (const auto& [y, members] : rows) {
            std::vector<size_t> line = members;
            std::stable_sort(line.begin(), line.end(),
                             [&](size_t i, size_t j) { return span(i, f).first < span(j, f).first; });
            double gap = 0;
            for (size_t i : line) gap = std::max(gap, f * items_[i].blank);
            for (size_t k = 0; k < line.size(); ++k) {
                const size_t c = columnOf[line[k]];
                if (c == kNone) continue;
                const ComposedText t = composed(line[k]);
                least[c] = std::max(least[c], -t.Left());
                most[c] = std::min(most[c], width - t.Right());
                for (size_t m = 0; m < line.size(); ++m) {
                    if (m == k || columnOf[line[m]] == c) continue;
                    const ComposedText n = composed(line[m]);
                    if (JoinedOnPurpose(t, n)) {
                        least[c] = most[c] = 0;
                        continue;
                    }
                    if (columnOf[line[m]] != kNone) {
                        if (m == k + 1)
                            apart.push_back(
                                {c, columnOf[line[m]], t.Right() + GapBetween(t, n, gap) - n.Left()});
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
        for (int pass = 0; pass < 64; ++pass) {
            bool moved = false;
            for (const Apart& p : apart) {
                double need = p.by - (at[p.right] - at[p.left]);
                if (need <= tolerance) continue;
                // Each side gives half, and the other what one cannot.
                const double right = most[p.right] - at[p.right], left = at[p.left] - least[p.left];
                double r = std::min(need / 2, right), l = std::min(need / 2, left);
                r += std::min(need - r - l, right - r);
                l += std::min(need - r - l, left - l);
                if (r + l <= tolerance) continue;
                at[p.right] += r;
                at[p.left] -= l;
                moved = true;
            }
            if (!moved) break;
        }
        for (size_t c = 0; c < columns.size(); ++c)
            for (size_t i : columns[c]) shift[i] = at[c];
    };

    // The share of its width (after the sheet's scale) each text keeps, and of its height: a text
    // is only narrowed, down to the stretch floor, and a row that needs more makes the whole sheet
    // smaller, so that no text prints smaller at a larger chosen size and the figures of a sheet
    // grow no further than its labels can. Only a sheet at the smallest size that reads makes a
    // label narrowed past the floor smaller as well (lastResort).
    std::vector<double> height(items_.size(), 1);
    std::vector<ComposedText> row;
    // Composes the sheet at the scale f with the columns moved as shift says: whether its rows fit
    // within the limits.
    auto composeAt = [&](double f, bool lastResort) {
        bool fits = true;
        std::fill(kept.begin(), kept.end(), 1.0);
        // The narrowest a text may become: the stretch floor, past which only a sheet at the
        // smallest size that reads makes its texts smaller.
        auto smallestAt = [&](size_t i) {
            return lastResort ? std::min(1.0, kStretchFloor * SmallestSizeShare(f * items_[i].font.size))
                              : kStretchFloor;
        };
        // A column's heading that does not fit beside the next heading, or over the next heading's
        // rule, at the stretch floor prints smaller before the whole sheet does, down to the
        // smallest size that reads beside the sheet's other texts.
        auto headingLeast = [&](size_t i) {
            return std::min(smallestAt(i), kStretchFloor * SmallestSizeShare(f * items_[i].font.size));
        };
        for (const auto& [y, members] : rows) {
            row.clear();
            double gap = 0, smallest = 1;
            for (size_t i : members) {
                const Item& it = items_[i];
                const double a = it.placement.anchor;
                row.push_back({a - f * (a - it.x) + shift[i], f * it.placement.width, a + shift[i],
                               it.placement.number, 1, it.text, isHeading(i),
                               isHeading(i) ? headingLeast(i) : 0.0});
                gap = std::max(gap, f * it.blank);
                smallest = std::min(smallest, smallestAt(i));
            }
            ComposeRow(row, width, gap, smallest);
            fits = fits && RowFits(row, width, gap);
            for (size_t k = 0; k < members.size(); ++k) kept[members[k]] = row[k].scale;
        }
        // The figures of a table keep one narrowing, that of its most narrowed figure, so that a
        // column's figures line up as one column does and no column looks smaller than the next.
        ShareNarrowest(figureTables(f), kept);
        // A label that a rule beside it (just above or below its glyphs) would run under for part
        // of its width gives way: it ends a blank before the rule begins (or begins a blank after
        // it ends), or, where its alignment lets it, it narrows to lie under the rule whole. The
        // rule belongs to the figures; a heading centred over its own rule is that rule's.
        for (size_t r : rules) {
            const Item& rule = items_[r];
            const auto [start, end] = ruleEnds(rule, f);
            const double centre = (rule.x + rule.x2) / 2;
            for (const auto& [y, members] : rows) {
                for (size_t i : members) {
                    const Item& it = items_[i];
                    if (it.placement.number) continue;
                    const double depth = f * (it.fontInk.ascent + it.fontInk.inkBelow);
                    if (rule.y < it.y - depth / 2 || rule.y > it.y + depth * 1.5) continue;
                    if (std::abs(it.placement.anchor - centre) <= tolerance) continue;
                    const double a = it.placement.anchor;
                    const ComposedText t{
                        a - f * (a - it.x), f * it.placement.width, a, false, kept[i], it.text};
                    // A heading centred over the rule as drawn (within a point) is the rule's too:
                    // a column's underline may stop a column unit short of its heading's end.
                    if (std::abs(t.Left() + t.Right() - (start + end)) <= 1.8 * it.fontInk.unitsPerPoint)
                        continue;
                    const double gap = f * it.blank;
                    const bool overStart = t.Left() < start - tolerance && t.Right() > start + tolerance;
                    const bool overEnd = t.Left() < end - tolerance && t.Right() > end + tolerance;
                    if (!overStart && !overEnd) continue;
                    // The scales that clear the label of the rule's ends (0: that side of the label
                    // cannot move), the least narrowing first.
                    auto reach = [&](bool leftSide, double edge) {
                        const double s = ScaleToReach(t, leftSide, edge);
                        return s > 1e8 ? 0.0 : s;
                    };
                    // Clear of the rule by a blank, which past the stretch floor is one of the
                    // label's printed size.
                    auto clear = [&](bool leftSide, double edge) {
                        const double s = reach(leftSide, leftSide ? edge + gap : edge - gap);
                        if (s >= kStretchFloor) return s;
                        const double side = leftSide ? t.anchor - t.x : t.x + t.width - t.anchor;
                        const double room = leftSide ? t.anchor - edge : edge - t.anchor;
                        return side > kEpsilon && room > 0 ? room / (side + gap / kStretchFloor) : 0.0;
                    };
                    double best = 0;
                    if (overStart && !overEnd)
                        best = std::max(clear(false, start), reach(true, start));
                    else if (overEnd && !overStart)
                        best = std::max(clear(true, end), reach(false, end));
                    else
                        best = std::min(reach(true, start), reach(false, end));
                    // A heading need shrink no further than to where it no longer reaches over the
                    // rule's end (as at a smaller size, where it stood clear of it), nor to where
                    // its glyphs have drawn away from a rule below it.
                    if (isHeading(i)) {
                        if (overStart && !overEnd) best = std::max(best, reach(false, start) * (1 - 1e-9));
                        if (overEnd && !overStart) best = std::max(best, reach(true, end) * (1 - 1e-9));
                        if (rule.y > it.y)
                            best =
                                std::max(best, kStretchFloor * (rule.y - it.y) / (1.5 * depth) * (1 - 1e-9));
                    }
                    best = std::min(best, kept[i]);
                    const double smallest =
                        isHeading(i) && headingRule(rule) ? headingLeast(i) : smallestAt(i);
                    if (best < smallest - kEpsilon) fits = false;
                    kept[i] = std::min(kept[i], std::max(best, smallest));
                }
            }
        }
        // The labels of a table, and the headings of a row of columns, keep one size and one
        // narrowing: those the one that needs most needs, so that none reads smaller than its
        // neighbours.
        for (size_t i : texts) height[i] = std::min(1.0, kept[i] / kStretchFloor);
        for (const std::vector<size_t>& table : labelTables) {
            double least = 1, narrowest = 1;
            for (size_t i : table) {
                least = std::min(least, height[i]);
                narrowest = std::min(narrowest, kept[i]);
            }
            for (size_t i : table) {
                height[i] = least;
                kept[i] = narrowest;
            }
        }
        return fits;
    };
    // Composes the sheet at the scale f with the columns where the page put them, or, when the sheet
    // does not fit so, with its columns moved into the free room beside them.
    auto compose = [&](double f, bool lastResort) {
        std::fill(shift.begin(), shift.end(), 0.0);
        if (composeAt(f, lastResort)) return true;
        spreadColumns(f);
        return composeAt(f, lastResort);
    };
    // The sheet prints at the largest size that fits: what its rows leave room for, or else the
    // largest below it, on a grid of sizes the same whatever the chosen size, so that a larger
    // chosen size never prints the sheet smaller than a smaller one does. Leaves the sheet composed
    // at the size it gives.
    auto settle = [&](double start) {
        double scale = start;
        if (!compose(scale, false) && scale > floor && points > 0) {
            const auto step = [&](long k) { return std::max(floor, k * kSizeStep / points); };
            long lo = std::lround(std::floor(floor * points / kSizeStep));
            long hi = std::max(lo, std::lround(std::ceil(scale * points / kSizeStep)) - 1);
            while (lo < hi) {
                const long mid = lo + (hi - lo + 1) / 2;
                if (compose(step(mid), false))
                    lo = mid;
                else
                    hi = mid - 1;
            }
            scale = step(lo);
            if (!compose(scale, false) && scale <= floor + kEpsilon) compose(scale, true);
        } else if (scale <= floor + kEpsilon && !compose(scale, false)) {
            compose(scale, true);
        }
        return scale;
    };
    sheetScale = settle(sheetScale);
    for (size_t r : rules) {
        Item& it = items_[r];
        const auto [left, right] = ruleEnds(it, sheetScale);
        if (it.x <= it.x2) {
            it.x = left;
            it.x2 = right;
        } else {
            it.x = right;
            it.x2 = left;
        }
    }
    for (size_t i : texts) {
        Item& it = items_[i];
        const double s = kept[i];
        const double a = it.placement.anchor;
        const double xs = sheetScale * s;
        it.x = a - xs * (a - it.x) + shift[i];
        it.xScale = xs;
        it.yScale = sheetScale * height[i];
        // The sheet's scale moves the baseline up with the size, so that a row keeps its place in
        // the grid; a text condensed further keeps the baseline of its row.
        const double baseline = it.y + sheetScale * it.fontInk.ascent;
        it.y = baseline - it.fontInk.ascent;
        it.top = baseline - it.yScale * it.ink.inkAbove;
        it.bottom = baseline + it.yScale * it.ink.inkBelow;
    }
    // Rules are kept apart where they finally lie: moving a row of rules off the glyphs can bring
    // it beside another.
    PlaceRules(texts);
    SeparateRules(rules, texts, sheetScale);

    for (const Item& it : items_) {
        if (it.line) {
            target_.DrawLine(it.x, it.y, it.x2, it.y2);
            continue;
        }
        SetTargetFont(it.font);
        target_.NoteText(it.placement);
        if (it.xScale == 1 && it.yScale == 1)
            target_.DrawText(it.x, it.y, it.text);
        else
            target_.DrawScaledText(it.x, it.y, it.text, it.xScale, it.yScale);
    }
    items_.clear();
    SetTargetFont(font_);
}

}  // namespace tlx
