// Condensing of colliding texts on a sheet before it reaches the printer.
#include "printing/page_composer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <numeric>
#include <set>

namespace tlx {

namespace {

// Device units below which two edges count as touching (far below a printer's dot).
constexpr double kEpsilon = 1e-6;
// What ClearOfRule answers for a text that need not give way to a rule.
constexpr double kNotBeside = 2;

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
    scale = std::max(scale, t.Figure() ? std::max(smallest, kStretchFloor) : smallest);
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
    if (a.Figure() == b.Figure() && aReach > kEpsilon && bReach > kEpsilon) {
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
    it.figure = IsFigure(placement.number, text);
    it.blank = target_.TextWidth(" ");
    it.fontInk = target_.Extents();
    it.ink = target_.TextInk(text);
}

PageComposer::Item& PageComposer::HoldText(double x, double y, const std::string& text) {
    Item& it = items_.emplace_back();
    it.x = x;
    it.y = y;
    it.text = text;
    it.figure = IsFigure(false, text);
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

double PageComposer::SheetScale(const std::vector<size_t>& texts, double ceiling) const {
    // Two texts of different rows that share some width must not reach into each other: the ink
    // of the upper one ends, and that of the lower one begins, a rule's room apart. The baseline
    // of a text at the share f of its size lies f x ascent below its top.
    std::vector<size_t> byTop = texts;
    std::stable_sort(byTop.begin(), byTop.end(),
                     [&](size_t i, size_t j) { return items_[i].y < items_[j].y; });
    double deepest = 0;  // the most any text reaches below its top, so pairs further apart fit
    for (size_t i : byTop) deepest = std::max(deepest, items_[i].fontInk.ascent + items_[i].fontInk.inkBelow);
    double f = ceiling;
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
            if (apart >= ceiling - kEpsilon) continue;  // side by side at the ceiling
            f = std::min(f, std::max(rows, apart));
        }
    }
    return std::min(f, ceiling);
}

// How far each end of a rule may draw in, by the group of its strokes (a double rule draws in as
// one): a rule keeps at least half its length, a label just above or below it that it spans whole
// it still spans whole, and one that reaches past it stays about centred on it.
PageComposer::RuleLimits PageComposer::DrawInLimits(const std::vector<size_t>& rules,
                                                    const std::vector<size_t>& texts) const {
    RuleLimits limits;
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
    limits.group.assign(items_.size(), 0);
    for (size_t k = 0; k < byHeight.size(); ++k) {
        const size_t r = byHeight[k];
        limits.group[r] = byHeight[strokes.Root(k)];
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
                limits.centred.insert(limits.group[r]);
                continue;
            }
            mayLeft = std::max(0.0, std::min(mayLeft, tl - l));
            mayRight = std::max(0.0, std::min(mayRight, rr - tr));
        }
        const auto [at, fresh] = limits.may.try_emplace(limits.group[r], mayLeft, mayRight);
        if (!fresh) at->second = {std::min(at->second.first, mayLeft), std::min(at->second.second, mayRight)};
    }
    return limits;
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
    const RuleLimits limits = DrawInLimits(rules, texts);
    std::map<size_t, std::pair<double, double>> in;
    for (size_t r : rules) in[limits.group[r]] = {0, 0};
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
            facing.push_back({limits.group[row[k]], limits.group[row[k + 1]], gap});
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
                const auto [mayLeft, mayRight] = limits.may.at(g);
                const auto [inLeft, inRight] = in[g];
                if (limits.centred.count(g)) return std::min(mayLeft, mayRight) - std::max(inLeft, inRight);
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
    for (size_t g : limits.centred) {
        auto& [l, rr] = in[g];
        l = rr = std::max(l, rr);
    }
    for (size_t r : rules) {
        const auto [l, rr] = in[limits.group[r]];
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

// The glyphs of a composed sheet as its rules see them: which a rule at a height would strike or
// run under for part of their width.
class PageComposer::Glyphs {
  public:
    Glyphs(const std::vector<Item>& items, const std::vector<size_t>& texts)
        : items_(items), texts_(texts), byTop_(texts) {
        std::stable_sort(byTop_.begin(), byTop_.end(),
                         [&](size_t i, size_t j) { return items_[i].top < items_[j].top; });
        for (size_t i : texts) {
            tallest_ = std::max(tallest_, items_[i].bottom - items_[i].top);
            point_ = std::max(point_, items_[i].fontInk.unitsPerPoint);
        }
        margin_ = kRuleRoom * point_ / 2;
    }
    double Point() const { return point_; }
    double Margin() const { return margin_; }
    // The texts that share some width with [x1, x2] and whose ink comes within a margin of y.
    bool Struck(double x1, double x2, double y, std::vector<const Item*>* hits) const {
        const double lo = y - tallest_ - margin_;
        auto it = std::lower_bound(byTop_.begin(), byTop_.end(), lo,
                                   [&](size_t i, double v) { return items_[i].top < v; });
        bool any = false;
        for (; it != byTop_.end() && items_[*it].top < y + margin_; ++it) {
            const Item& t = items_[*it];
            if (t.bottom + margin_ <= y) continue;
            const double l = t.x, r = t.Right();
            if (r <= std::min(x1, x2) + kEpsilon || l >= std::max(x1, x2) - kEpsilon) continue;
            any = true;
            if (hits) hits->push_back(&t);
        }
        return any;
    }
    // Whether a rule, moved by shift, would come to lie near a label of which it runs under a part.
    bool Beside(const std::vector<size_t>& rules, double shift) const {
        for (size_t r : rules) {
            const Item& rule = items_[r];
            const double y = rule.y + shift;
            const double x1 = std::min(rule.x, rule.x2), x2 = std::max(rule.x, rule.x2);
            for (size_t i : texts_) {
                const Item& t = items_[i];
                if (!t.LabelBeside(y)) continue;
                const double l = t.x, rr = t.Right();
                if ((l < x1 - kEpsilon && rr > x1 + kEpsilon) || (l < x2 - kEpsilon && rr > x2 + kEpsilon))
                    return true;
            }
        }
        return false;
    }

  private:
    const std::vector<Item>& items_;
    const std::vector<size_t>& texts_;
    std::vector<size_t> byTop_;
    double tallest_ = 0, point_ = 0, margin_ = 0;
};

bool PageComposer::PlaceRuleRow(const std::vector<size_t>& rules, const Glyphs& glyphs) {
    auto clear = [&](double shift) {
        for (size_t i : rules)
            if (glyphs.Struck(items_[i].x, items_[i].x2, items_[i].y + shift, nullptr)) return false;
        return true;
    };
    if (clear(0)) return true;
    // The nearest shift that puts the rules just below or just above a glyph they would strike.
    const double margin = glyphs.Margin();
    std::vector<double> shifts;
    for (size_t i : rules) {
        std::vector<const Item*> hits;
        const Item& l = items_[i];
        glyphs.Struck(l.x, l.x2, l.y, &hits);
        for (int round = 0; round < 2; ++round) {
            for (const Item* t : hits) {
                shifts.push_back(t->bottom + margin * 1.01 - l.y);
                shifts.push_back(t->top - margin * 1.01 - l.y);
            }
            // A text beside the first ones may stand in the way of the new place.
            if (round == 0) {
                std::vector<const Item*> more;
                for (double s : shifts) glyphs.Struck(l.x, l.x2, l.y + s, &more);
                hits = std::move(more);
            }
        }
    }
    std::sort(shifts.begin(), shifts.end(), [](double a, double b) { return std::abs(a) < std::abs(b); });
    // A rule moved off glyphs rather does not come to lie near a label of which it would run under
    // a part (a rule spans a label whole or stays clear of it); where every place that clears the
    // glyphs does, the nearest of them serves.
    for (int pass = 0; pass < 2; ++pass) {
        for (double s : shifts) {
            if (!clear(s) || (pass == 0 && glyphs.Beside(rules, s))) continue;
            for (size_t i : rules) {
                items_[i].y += s;
                items_[i].y2 += s;
            }
            return true;
        }
    }
    return false;
}

void PageComposer::PlaceRules(const std::vector<size_t>& texts) {
    const Glyphs glyphs(items_, texts);
    const double point = glyphs.Point();
    if (point <= 0) return;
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
    for (const auto& [first, row] : group.Gather(lines)) {
        if (PlaceRuleRow(row, glyphs)) continue;
        // No one place suits the whole row: each rule (a double rule as one) finds its own, which
        // is better than a rule through a figure.
        std::map<std::pair<double, double>, std::vector<size_t>> strokes;
        for (size_t i : row) strokes[{items_[i].x, items_[i].x2}].push_back(i);
        for (const auto& [span, stroke] : strokes) PlaceRuleRow(stroke, glyphs);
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

// One walk of the size search up the sizes it tries (ascending).
class SizeWalk {
  public:
    SizeWalk(const std::vector<double>& sizes, const SheetComposer& compose,
             const std::vector<double>* widest)
        : sizes_(sizes), compose_(compose), widest_(widest) {}

    // Starts the walk, among the sizes below end: false when the sheet does not fit at the first.
    bool Start(size_t end) {
        held_ = At(0);
        if (!held_.fits) return false;
        // Up to where the sheet first prints less than whole, every size is taken (each whole
        // size is higher and wider than the ones below it): found by halving, as walking is slow.
        if (held_.Whole(widest_)) {
            size_t hi = std::min(end, sizes_.size());  // past the sizes known whole
            while (taken_ + 1 < hi) {
                const size_t mid = taken_ + (hi - taken_) / 2;
                const SheetPrint& p = At(mid);
                if (p.fits && p.Whole(widest_)) {
                    taken_ = mid;
                    held_ = p;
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
        held_ = At(k);
        next_ = k + 1;
    }
    // Whether the walk, where it stands, would take what the sheet prints at size k.
    bool Takes(size_t k) {
        const SheetPrint& p = At(k);
        return p.fits && p.NoLowerNoNarrower(held_, kNarrowerShare);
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
    // The size taken at a chosen size whose rows leave room up to limit: limit itself when the walk
    // would take it, else the last size taken below it.
    double TakenAt(double limit) {
        if (sizes_[taken_] >= limit) {  // among the sizes the walk started with, all whole
            const SheetPrint p = compose_(limit, widest_);
            if (p.fits && p.Whole(widest_)) return limit;
            // Not whole below a whole size: the sizes passed over need not be whole either, and
            // a walk among the sizes below the limit finds what it takes.
            size_t end = 0;
            while (end < sizes_.size() && sizes_[end] < limit) ++end;
            SizeWalk below(sizes_, compose_, widest_);
            if (!below.Start(end)) return sizes_[0];
            return below.TakenAt(limit);
        }
        for (; next_ < sizes_.size() && sizes_[next_] <= limit; ++next_) {
            if (!At(next_).fits) return sizes_[taken_];  // the rows leave no more room
            if (!Takes(next_)) continue;
            taken_ = next_;
            held_.Hold(At(taken_));
        }
        const SheetPrint p = compose_(limit, widest_);
        return p.fits && p.NoLowerNoNarrower(held_, kNarrowerShare) ? limit : sizes_[taken_];
    }

    // What the sheet prints at size k, composed once.
    const SheetPrint& Prints(size_t k) { return At(k); }

  private:
    const SheetPrint& At(size_t k) {
        auto [at, fresh] = prints_.try_emplace(k);
        if (fresh) at->second = compose_(sizes_[k], widest_);
        return at->second;
    }

    const std::vector<double>& sizes_;
    const SheetComposer& compose_;
    const std::vector<double>* widest_;
    std::map<size_t, SheetPrint> prints_;
    SheetPrint held_;  // the highest and widest each text printed at the sizes taken
    size_t taken_ = 0, next_ = 1;
};

}  // namespace

double ChooseSheetScale(const SheetSizes& range, double points, const SheetComposer& compose,
                        std::vector<double>& widest) {
    widest.clear();
    const double floor = range.floor, top = std::max(range.top, floor);
    const double highest = std::max(range.highest, top);
    if (top <= floor || points <= 0) return top;
    // The sizes walked: the floor, the grid of printed sizes above it, the highest; the same
    // printed sizes whatever the chosen size.
    std::vector<double> sizes{floor};
    for (long k = std::lround(std::floor(floor * points / kSizeStep)) + 1;; ++k) {
        const double f = static_cast<double>(k) * kSizeStep / points;
        if (f >= highest * (1 - 1e-12)) break;
        if (f > floor * (1 + 1e-12)) sizes.push_back(f);
    }
    sizes.push_back(highest);
    // The first size within kWidthBeforeSize of the one given.
    auto near = [&](size_t largest) {
        size_t k = 0;
        while (k < largest && sizes[k] < kWidthBeforeSize * sizes[largest] * (1 - 1e-12)) ++k;
        return k;
    };
    // Where the sheet comes within kWidthBeforeSize of the largest size at which its rows fit:
    // when its figures print narrower there than whole, the sheet is crowded, and they print at
    // every size no wider than there; else as wide as they fit.
    SizeWalk free(sizes, compose, nullptr);
    const size_t nearest = near(free.LargestFitting());
    const SheetPrint& atNear = free.Prints(nearest);
    if (!atNear.fits) return floor;  // the rows fit at no size
    if (!atNear.Whole()) widest = atNear.widths;
    // Whole at the top (as wide as the figures are held to), the sheet is higher and wider there
    // than at any size below it; else the walk finds where it stops, from where the sheet prints
    // whole (held so) at the nearest size.
    const std::vector<double>* held = widest.empty() ? nullptr : &widest;
    const SheetPrint atTop = compose(top, held);
    if (atTop.fits && atTop.Whole(held)) return top;
    SizeWalk narrowed(sizes, compose, held);
    SizeWalk& walk = held ? narrowed : free;  // free has composed some of the sizes already
    if (atNear.Whole(held))
        walk.StartAt(nearest);
    else if (!walk.Start(sizes.size()))
        return floor;
    return walk.TakenAt(top);
}

// One sheet being composed: its texts, rows and rules, and what the stages decide for each text
// at the scale tried (its share of the chosen size): how far it is narrowed, how much smaller it
// prints, how far its column moves.
class PageComposer::Sheet {
  public:
    Sheet(std::vector<Item>& items, double width);
    const std::vector<size_t>& Texts() const { return texts_; }
    const std::vector<size_t>& Rules() const { return rules_; }
    // The smallest scale that reads, and the chosen size in points (the largest of the sheet).
    double Floor() const { return floor_; }
    double Points() const { return points_; }
    // Composes the sheet at the scale f: whether its rows fit within the limits.
    bool Compose(double f, bool lastResort);
    // Composes the sheet at the scale f, its figures no wider than widest (shares of the chosen
    // size in the order of SheetPrint's texts; none: as wide as they fit), and tells what it
    // prints there. Later compositions keep to widest too.
    SheetPrint Print(double f, const std::vector<double>* widest);
    // Places the texts and rules where the sheet composed at the scale f puts them.
    void Apply(double f);

  private:
    bool IsWorded(size_t i) const;
    bool IsLabel(size_t i) const;
    bool IsHeading(size_t i) const;
    bool IsTitle(size_t i) const;
    // The lower stroke of a double rule takes the row of the upper one.
    void FindRuleRows();
    // The worded texts that share their size and narrowing.
    void GroupLabels();
    bool HeadingRule(const Item& rule) const;
    // What the stages ask of each rule at every scale, worked out once: whether it is a heading's
    // own, the figures whose edges its ends follow, and the texts it may run beside.
    struct RuleTexts {
        bool heading = false;
        std::vector<size_t> left, right, beside;
    };
    void FindRuleTexts();
    std::pair<double, double> RuleEnds(const Item& rule, double scale) const;
    std::pair<double, double> Span(size_t i, double scale) const;
    std::vector<std::vector<size_t>> FigureColumns(double scale);
    std::vector<std::vector<size_t>> FigureTables(double scale);
    std::vector<std::vector<size_t>> StackColumns(double f) const;
    void SpreadColumns(double f);
    double SmallestAt(size_t i, double f, bool lastResort) const;
    double HeadingLeast(size_t i, double f, bool lastResort) const;
    bool ComposeRows(double f, bool lastResort);
    double ClearOfRule(size_t i, const Item& rule, std::pair<double, double> ends, double f) const;
    bool GiveWayToRules(double f, bool lastResort);
    void ShareLabelSizes();
    bool ComposeAt(double f, bool lastResort);
    double NarrowestFigure(double f) const;
    // The texts a SheetPrint tells of: those with something to print.
    bool Printed(size_t i) const;

    std::vector<Item>& items_;
    double width_, tolerance_;
    double floor_ = 0, points_ = 0;
    std::vector<size_t> texts_, rules_, figures_;
    std::map<double, std::vector<size_t>> rows_;
    std::vector<std::vector<size_t>> labelTables_;
    std::vector<bool> inTable_;  // of each text: one of several that share their narrowing
    std::vector<double> ruleRow_, kept_, shift_, height_;
    std::vector<double> widest_;  // of each text: the widest it may print (share of the chosen size)
    std::vector<double> keptAsPlaced_, heightAsPlaced_;  // the sheet composed with no column moved
    std::map<size_t, RuleTexts> ruleTexts_;              // by rule
};

// Gathers the sheet's texts (those the composer may condense), its rows and its horizontal rules.
PageComposer::Sheet::Sheet(std::vector<Item>& items, double width)
    : items_(items),
      width_(width),
      // The pages compute an end of a rule at a text's edge in single precision.
      tolerance_(1e-6 * std::max(1.0, width)),
      ruleRow_(items.size(), 0),
      kept_(items.size(), 1),
      shift_(items.size(), 0),
      height_(items.size(), 1),
      widest_(items.size(), std::numeric_limits<double>::infinity()) {
    for (size_t i = 0; i < items_.size(); ++i) {
        const Item& it = items_[i];
        if (it.line && std::abs(it.y - it.y2) <= kEpsilon) rules_.push_back(i);
        if (it.line || it.fixed) continue;
        texts_.push_back(i);
        rows_[it.y].push_back(i);
        if (it.Figure()) figures_.push_back(i);
        // Never below the smallest size that reads.
        if (it.font.size > 0) floor_ = std::max(floor_, kSmallestPoints / it.font.size);
        points_ = std::max(points_, it.font.size);
    }
    floor_ = std::min(floor_, 1.0);
    FindRuleRows();
    GroupLabels();
    FindRuleTexts();
}

void PageComposer::Sheet::FindRuleTexts() {
    // No stage tries a scale above the one at which the sheet prints at the largest size.
    const double most = points_ > 0 ? std::max(1.0, kLargestPoints / points_) : 1.0;
    for (size_t r : rules_) {
        const Item& rule = items_[r];
        RuleTexts& t = ruleTexts_[r];
        t.heading = HeadingRule(rule);
        const double left = std::min(rule.x, rule.x2), right = std::max(rule.x, rule.x2);
        for (size_t i : texts_) {
            const Item& it = items_[i];
            const double depth = it.fontInk.ascent + it.fontInk.inkBelow;
            // As RuleEnds and ClearOfRule ask, at any scale up to the most.
            if (it.Figure() && it.y <= ruleRow_[r] + depth && it.y >= ruleRow_[r] - 20 * depth) {
                if (std::abs(it.x - left) <= tolerance_) t.left.push_back(i);
                if (std::abs(it.x + it.placement.width - right) <= tolerance_) t.right.push_back(i);
            }
            if (rule.y >= it.y - most * depth / 2 && rule.y <= it.y + most * depth * 1.5)
                t.beside.push_back(i);
        }
    }
}

// A worded text shares its narrowing with the texts of its table; the page's header and title stand
// on their own.
bool PageComposer::Sheet::IsWorded(size_t i) const {
    return !items_[i].Figure() && !items_[i].placement.standalone;
}

bool PageComposer::Sheet::IsLabel(size_t i) const {
    return IsWorded(i) && items_[i].placement.align == TextAlign::Left;
}

bool PageComposer::Sheet::IsHeading(size_t i) const {
    return IsWorded(i) && items_[i].placement.align != TextAlign::Left;
}

// A title: the page's header or title, or a worded text centred or ended on a point alone on its
// row and not a line of a heading. It keeps its shape: where it must give way it prints smaller,
// never narrower.
bool PageComposer::Sheet::IsTitle(size_t i) const {
    const Item& it = items_[i];
    if (it.placement.standalone) return true;
    if (it.Figure() || it.placement.align == TextAlign::Left || inTable_[i]) return false;
    const std::vector<size_t>& row = rows_.at(it.y);
    return std::count_if(row.begin(), row.end(), [&](size_t k) { return !items_[k].text.empty(); }) == 1;
}

void PageComposer::Sheet::FindRuleRows() {
    double point = 0;
    for (size_t i : texts_) point = std::max(point, items_[i].fontInk.unitsPerPoint);
    std::vector<size_t> byY = rules_;
    std::stable_sort(byY.begin(), byY.end(), [&](size_t a, size_t b) { return items_[a].y < items_[b].y; });
    for (size_t k = 0; k < byY.size(); ++k) {
        const Item& rule = items_[byY[k]];
        ruleRow_[byY[k]] = rule.y;
        for (size_t m = k; m-- > 0;) {
            const Item& above = items_[byY[m]];
            if (rule.y - above.y > 3 * point) break;
            if (rule.y - above.y <= kEpsilon) continue;
            if (std::abs(std::min(rule.x, rule.x2) - std::min(above.x, above.x2)) <= tolerance_ &&
                std::abs(std::max(rule.x, rule.x2) - std::max(above.x, above.x2)) <= tolerance_) {
                ruleRow_[byY[k]] = ruleRow_[byY[m]];
                break;
            }
        }
    }
}

// The labels of a table: those that begin a row of a block of rows (an indented label too, and a
// label of the row above or below that begins within an indent of it); and the headings of one row
// of columns and the lines of one heading, centred or ended on one point. A centred text is never
// one of the labels it happens to line up with.
void PageComposer::Sheet::GroupLabels() {
    // The sheet's row pitch: the most usual step from one row of texts to the next.
    std::map<long long, int> steps;
    for (auto at = rows_.begin(); at != rows_.end() && std::next(at) != rows_.end(); ++at)
        ++steps[std::llround((std::next(at)->first - at->first) / tolerance_)];
    long long pitch = 0;
    int seen = 0;
    for (const auto& [step, count] : steps)
        if (count > seen) pitch = step, seen = count;
    const double reach = 1.5 * static_cast<double>(pitch) * tolerance_ + tolerance_;
    double point = 0;
    for (size_t i : texts_) point = std::max(point, items_[i].fontInk.unitsPerPoint);
    const double indent = kLabelIndent * point + tolerance_;
    // The texts that pass keep, joined where joins says two of them, a row or so apart, go
    // together; one set of members per group.
    auto groupNear = [&](auto keep, auto joins) {
        std::vector<size_t> picked;
        for (size_t i : texts_)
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
    auto labelGroups = groupNear(
        [&](size_t i) { return IsLabel(i); },
        [&](const Item& a, const Item& b) { return b.y - a.y > kEpsilon && std::abs(b.x - a.x) <= indent; });
    for (auto& [first, members] : labelGroups) labelTables_.push_back(std::move(members));
    auto headingGroups = groupNear([&](size_t i) { return IsHeading(i); },
                                   [&](const Item& a, const Item& b) {
                                       const bool sameRow = b.y - a.y <= kEpsilon;
                                       const bool nextLine =
                                           b.placement.align == a.placement.align &&
                                           std::abs(b.placement.anchor - a.placement.anchor) <= tolerance_;
                                       return sameRow || nextLine;
                                   });
    for (auto& [first, members] : headingGroups)
        if (members.size() > 1) labelTables_.push_back(std::move(members));
    inTable_.assign(items_.size(), false);
    for (const std::vector<size_t>& table : labelTables_)
        if (table.size() > 1)
            for (size_t i : table) inTable_[i] = true;
}

// A heading's rule: a label centred on a point of the rule, on the row just above it (an underline
// may stop short of its heading's column). Its ends stay where the page put them, whatever figures
// of the table above share an edge with it.
bool PageComposer::Sheet::HeadingRule(const Item& rule) const {
    const double left = std::min(rule.x, rule.x2), right = std::max(rule.x, rule.x2);
    for (size_t i : texts_) {
        const Item& it = items_[i];
        const double a = it.placement.anchor;
        if (it.Figure() || a < left || a > right) continue;
        if (std::abs(2 * a - (2 * it.x + it.placement.width)) > 2 * tolerance_) continue;  // not centred
        const double depth = it.fontInk.ascent + it.fontInk.inkBelow;
        const double y = ruleRow_[static_cast<size_t>(&rule - items_.data())];
        if (y >= it.y + depth / 2 && y <= it.y + depth * 1.5) return true;
    }
    return false;
}

// Where the ends of a rule go at the scale: an end the page put at the edge of a figure (a total's
// rule from the widest figure of its group) stays at that figure's edge as it is drawn.
std::pair<double, double> PageComposer::Sheet::RuleEnds(const Item& rule, double scale) const {
    const double left = std::min(rule.x, rule.x2), right = std::max(rule.x, rule.x2);
    double newLeft = left, newRight = right;
    bool movedLeft = false, movedRight = false;
    const RuleTexts& texts = ruleTexts_.at(static_cast<size_t>(&rule - items_.data()));
    if (texts.heading) return {left, right};
    // The figures of the rule's group stand in the rows above it (or on its own row).
    for (size_t i : texts.left) {
        const Item& it = items_[i];
        const double a = it.placement.anchor, s = scale * kept_[i];
        const double l = a - s * (a - it.x) + shift_[i];
        newLeft = movedLeft ? std::min(newLeft, l) : l;
        movedLeft = true;
    }
    for (size_t i : texts.right) {
        const Item& it = items_[i];
        const double a = it.placement.anchor, s = scale * kept_[i];
        const double r = a + s * (it.x + it.placement.width - a) + shift_[i];
        newRight = movedRight ? std::max(newRight, r) : r;
        movedRight = true;
    }
    return {newLeft, newRight};
}

// A text's left and right ends at the scale, shrunk about its anchor.
std::pair<double, double> PageComposer::Sheet::Span(size_t i, double scale) const {
    const Item& it = items_[i];
    const double a = it.placement.anchor;
    return {a - scale * (a - it.x), a + scale * (it.x + it.placement.width - a)};
}

// The columns of figures at the scale: the figures whose widths overlap, one above another (a
// figure in brackets stands a bracket further right than the others of its column).
std::vector<std::vector<size_t>> PageComposer::Sheet::FigureColumns(double scale) {
    std::stable_sort(figures_.begin(), figures_.end(),
                     [&](size_t i, size_t j) { return Span(i, scale).first < Span(j, scale).first; });
    std::vector<std::vector<size_t>> columns;
    double right = 0;
    for (size_t i : figures_) {
        const auto [l, r] = Span(i, scale);
        if (columns.empty() || l >= right - kEpsilon) columns.emplace_back();
        right = columns.back().empty() ? r : std::max(right, r);
        columns.back().push_back(i);
    }
    return columns;
}

// The tables of figures at the scale: the columns that share a row, and the columns those share a
// row with. Its columns keep one narrowing, so that none looks smaller than its neighbours.
std::vector<std::vector<size_t>> PageComposer::Sheet::FigureTables(double scale) {
    const std::vector<std::vector<size_t>> columns = FigureColumns(scale);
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
}

// The columns that move as one at the scale f: each figure with the nearest figure above it whose
// width it shares, so long as no row then holds two figures of one column (two tables one above
// the other that share some width do not make their columns one).
std::vector<std::vector<size_t>> PageComposer::Sheet::StackColumns(double f) const {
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
        // The figure above that shares most of its width, on the nearest row that has one.
        size_t best = k;
        double most = 0, row = 0;
        for (size_t m = k; m-- > 0;) {
            const double above = items_[byY[m]].y;
            if (above >= y - kEpsilon) continue;
            if (best != k && above < row - kEpsilon) break;
            const auto [al, ar] = Span(byY[m], f);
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
    return columns;
}

// A column of figures with free room beside it moves into it, as one column and by at most two of
// its blanks, until its figures stand two blanks from the neighbouring figures of their rows; what
// free room cannot give is left to narrowing. Columns of one row push one another along as far as
// the room allows. The room is what the nearest other text of each of the column's rows (a blank
// from it) and the sheet's edges leave; a column with a figure that makes one with a text beside
// it stays. Sets the shifts for the scale f.
void PageComposer::Sheet::SpreadColumns(double f) {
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
    for (int pass = 0; pass < 64; ++pass) {
        bool moved = false;
        for (const Apart& p : apart) {
            double need = p.by - (at[p.right] - at[p.left]);
            if (need <= tolerance_) continue;
            // Each side gives half, and the other what one cannot.
            const double right = most[p.right] - at[p.right], left = at[p.left] - least[p.left];
            double r = std::min(need / 2, right), l = std::min(need / 2, left);
            r += std::min(need - r - l, right - r);
            l += std::min(need - r - l, left - l);
            if (r + l <= tolerance_) continue;
            at[p.right] += r;
            at[p.left] -= l;
            moved = true;
        }
        if (!moved) break;
    }
    for (size_t c = 0; c < columns.size(); ++c)
        for (size_t i : columns[c]) shift_[i] = at[c];
}

// The narrowest a text may become: the stretch floor, past which only a sheet at the smallest size
// that reads makes its texts smaller.
double PageComposer::Sheet::SmallestAt(size_t i, double f, bool lastResort) const {
    return lastResort ? std::min(1.0, kStretchFloor * SmallestSizeShare(f * items_[i].font.size))
                      : kStretchFloor;
}

// A column's heading that does not fit beside the next heading, or over the next heading's rule,
// at the stretch floor prints smaller before the whole sheet does, down to the smallest size that
// reads beside the sheet's other texts.
double PageComposer::Sheet::HeadingLeast(size_t i, double f, bool lastResort) const {
    return std::min(SmallestAt(i, f, lastResort), kStretchFloor * SmallestSizeShare(f * items_[i].font.size));
}

// Condenses each row at the scale f so that no text runs into its neighbour or past the edges; the
// figures of a table keep one narrowing, that of its most narrowed figure, so that a column's
// figures line up as one column does and no column looks smaller than the next. Whether every row
// fits within the limits.
bool PageComposer::Sheet::ComposeRows(double f, bool lastResort) {
    bool fits = true;
    std::vector<ComposedText> row;
    for (const auto& [y, members] : rows_) {
        row.clear();
        double gap = 0, smallest = 1;
        for (size_t i : members) {
            const Item& it = items_[i];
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

// The narrowing (share of its width at the scale f) at which label i, beside the rule, gives way
// to it: it ends a blank before the rule begins (or begins a blank after it ends), or, where its
// alignment lets it, it narrows to lie under the rule whole; kNotBeside when the rule is the
// label's own or does not run under it. The rule belongs to the figures; a heading centred over its own rule
// is that rule's.
double PageComposer::Sheet::ClearOfRule(size_t i, const Item& rule, std::pair<double, double> ends,
                                        double f) const {
    const Item& it = items_[i];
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
        return side > kEpsilon && room > 0 ? room / (side + gap / kStretchFloor) : 0.0;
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
bool PageComposer::Sheet::GiveWayToRules(double f, bool lastResort) {
    bool fits = true;
    for (size_t r : rules_) {
        const Item& rule = items_[r];
        const std::pair<double, double> ends = RuleEnds(rule, f);
        const RuleTexts& texts = ruleTexts_.at(r);
        for (size_t i : texts.beside) {
            const double clear = ClearOfRule(i, rule, ends, f);
            if (clear == kNotBeside) continue;
            const double best = std::min(clear, kept_[i]);
            const double smallest =
                IsHeading(i) && texts.heading ? HeadingLeast(i, f, lastResort) : SmallestAt(i, f, lastResort);
            if (best < smallest - kEpsilon) fits = false;
            kept_[i] = std::min(kept_[i], std::max(best, smallest));
        }
    }
    return fits;
}

// How much smaller each text prints: a text narrowed past the stretch floor prints smaller as well,
// and a title prints smaller rather than narrower. The labels of a table, and the headings of a
// row of columns, keep one size and one narrowing: those the one that needs most needs, so that
// none reads smaller than its neighbours.
void PageComposer::Sheet::ShareLabelSizes() {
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
bool PageComposer::Sheet::ComposeAt(double f, bool lastResort) {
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
bool PageComposer::Sheet::Compose(double f, bool lastResort) {
    std::fill(shift_.begin(), shift_.end(), 0.0);
    const bool fits = ComposeAt(f, lastResort);
    const double narrowest = NarrowestFigure(f);
    if (fits && narrowest >= 1 - kEpsilon) return true;
    keptAsPlaced_ = kept_;
    heightAsPlaced_ = height_;
    SpreadColumns(f);
    const bool spreadFits = ComposeAt(f, lastResort);
    if (!fits || (spreadFits && NarrowestFigure(f) > narrowest + kEpsilon)) return spreadFits;
    std::fill(shift_.begin(), shift_.end(), 0.0);
    kept_.swap(keptAsPlaced_);
    height_.swap(heightAsPlaced_);
    return fits;
}

// The narrowing of the sheet's most narrowed figure as last composed at the scale f, beside the
// width it is held to.
double PageComposer::Sheet::NarrowestFigure(double f) const {
    double least = 1;
    for (size_t i : figures_) least = std::min(least, kept_[i] / std::min(1.0, widest_[i] / f));
    return least;
}

bool PageComposer::Sheet::Printed(size_t i) const {
    return items_[i].text.find_first_not_of(' ') != std::string::npos;
}

SheetPrint PageComposer::Sheet::Print(double f, const std::vector<double>* widest) {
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

void PageComposer::Sheet::Apply(double f) {
    for (size_t r : rules_) {
        Item& it = items_[r];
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
        Item& it = items_[i];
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
double PageComposer::SettleSheet(Sheet& sheet) const {
    SheetSizes sizes;
    sizes.floor = sheet.Floor();
    sizes.top = std::max(SheetScale(sheet.Texts(), 1), sizes.floor);
    if (sheet.Points() > 0)
        sizes.highest = std::max(SheetScale(sheet.Texts(), kLargestPoints / sheet.Points()), sizes.top);
    std::vector<double> widest;
    const double scale = ChooseSheetScale(
        sizes, sheet.Points(), [&](double f, const std::vector<double>* w) { return sheet.Print(f, w); },
        widest);
    if (!sheet.Print(scale, widest.empty() ? nullptr : &widest).fits && scale <= sizes.floor + kEpsilon)
        sheet.Compose(scale, true);
    return scale;
}

void PageComposer::Flush() {
    if (items_.empty()) return;
    Sheet sheet(items_, target_.PageWidth());
    const double scale = SettleSheet(sheet);
    sheet.Apply(scale);
    // Rules are kept apart where they finally lie: moving a row of rules off the glyphs can bring
    // it beside another.
    PlaceRules(sheet.Texts());
    SeparateRules(sheet.Rules(), sheet.Texts(), scale);
    WriteSheet();
}

void PageComposer::WriteSheet() {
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
