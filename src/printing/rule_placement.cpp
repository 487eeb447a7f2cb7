// Placing a composed sheet's rules off the glyphs and apart from one another.
#include "printing/rule_placement.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "printing/push_apart.h"
#include "printing/sheet_limits.h"

namespace tlx {

namespace {

// How far each end of each group of rule strokes may draw in.
struct RuleLimits {
    // By double rule (its first stroke): how far its left and right end may draw in.
    std::map<size_t, std::pair<double, double>> may;
    // The double rules under a wider label, whose ends draw in alike.
    std::set<size_t> centred;
};

// The glyphs of a composed sheet as its rules see them: which a rule at a height would strike or
// run under for part of their width.
class Glyphs {
  public:
    Glyphs(const std::vector<SheetItem>& items, const std::vector<size_t>& texts)
        : items_(items), texts_(texts), byTop_(texts) {
        std::stable_sort(byTop_.begin(), byTop_.end(),
                         [&](size_t i, size_t j) { return items_[i].top < items_[j].top; });
        for (size_t i : texts) tallest_ = std::max(tallest_, items_[i].bottom - items_[i].top);
        point_ = UnitsPerPoint(items, texts);
        margin_ = kRuleRoom * point_ / 2;
    }
    double Point() const { return point_; }
    double Margin() const { return margin_; }
    // The texts that share some width with [x1, x2] and whose ink comes within a margin of y.
    bool Struck(double x1, double x2, double y, std::vector<const SheetItem*>* hits) const {
        const double lo = y - tallest_ - margin_;
        auto it = std::lower_bound(byTop_.begin(), byTop_.end(), lo,
                                   [&](size_t i, double v) { return items_[i].top < v; });
        bool any = false;
        for (; it != byTop_.end() && items_[*it].top < y + margin_; ++it) {
            const SheetItem& t = items_[*it];
            if (t.bottom + margin_ <= y) continue;
            const double l = t.x, r = t.Right();
            if (r <= std::min(x1, x2) + kTouching || l >= std::max(x1, x2) - kTouching) continue;
            any = true;
            if (hits) hits->push_back(&t);
        }
        return any;
    }
    // Whether a rule, moved by shift, would come to lie near a label of which it runs under a part.
    bool Beside(const std::vector<size_t>& rules, double shift) const {
        for (size_t r : rules) {
            const SheetItem& rule = items_[r];
            const double y = rule.y + shift;
            const double x1 = rule.LineLeft(), x2 = rule.LineRight();
            for (size_t i : texts_) {
                const SheetItem& t = items_[i];
                if (!t.LabelBeside(y)) continue;
                const double l = t.x, rr = t.Right();
                if ((l < x1 - kTouching && rr > x1 + kTouching) ||
                    (l < x2 - kTouching && rr > x2 + kTouching))
                    return true;
            }
        }
        return false;
    }

  private:
    const std::vector<SheetItem>& items_;
    const std::vector<size_t>& texts_;
    std::vector<size_t> byTop_;
    double tallest_ = 0, point_ = 0, margin_ = 0;
};

// The rules of a composed sheet as they are placed and kept apart.
class RulePlacer {
  public:
    explicit RulePlacer(std::vector<SheetItem>& items) : items_(items) {}
    RuleLimits DrawInLimits(const std::vector<size_t>& rules, const std::vector<size_t>& texts,
                            const std::vector<size_t>& firstStrokes) const;
    void SeparateRules(const std::vector<size_t>& rules, const std::vector<size_t>& texts,
                       const std::vector<size_t>& firstStrokes, double sheetScale);
    void PlaceRules(const std::vector<size_t>& texts, const std::vector<size_t>& firstStrokes);
    // Moves the rules of one row together to the nearest place where none strikes a glyph; false
    // when there is none.
    bool PlaceRuleRow(const std::vector<size_t>& rules, const Glyphs& glyphs);

  private:
    std::vector<SheetItem>& items_;
};

// How far each end of a rule may draw in, by the group of its strokes (a double rule draws in as
// one): a rule keeps at least half its length, a label just above or below it that it spans whole
// it still spans whole, and one that reaches past it stays about centred on it.
RuleLimits RulePlacer::DrawInLimits(const std::vector<size_t>& rules, const std::vector<size_t>& texts,
                                    const std::vector<size_t>& firstStrokes) const {
    RuleLimits limits;
    // The strokes of a double rule draw in alike, or they would read as two rules.
    for (size_t r : rules) {
        const size_t group = firstStrokes[r];
        const double l = items_[r].LineLeft(), rr = items_[r].LineRight(), y = items_[r].y;
        double mayLeft = (rr - l) / 4, mayRight = mayLeft;
        for (size_t i : texts) {
            const SheetItem& t = items_[i];
            if (!t.LabelBeside(y)) continue;
            const double tl = t.x, tr = t.Right();
            if (tr <= l + kTouching || tl >= rr - kTouching) continue;
            if (tl < l - kTouching || tr > rr + kTouching) {
                // A label wider than the rule (a heading over its underline) stays centred on it:
                // the rule draws in alike at both ends.
                limits.centred.insert(group);
                continue;
            }
            mayLeft = std::max(0.0, std::min(mayLeft, tl - l));
            mayRight = std::max(0.0, std::min(mayRight, rr - tr));
        }
        const auto [at, fresh] = limits.may.try_emplace(group, mayLeft, mayRight);
        if (!fresh) at->second = {std::min(at->second.first, mayLeft), std::min(at->second.second, mayRight)};
    }
    return limits;
}

void RulePlacer::SeparateRules(const std::vector<size_t>& rules, const std::vector<size_t>& texts,
                               const std::vector<size_t>& firstStrokes, double sheetScale) {
    // Two blanks of the sheet's figures, as the figures themselves keep.
    double figureBlank = 0, anyBlank = 0;
    for (size_t i : texts) {
        const SheetItem& it = items_[i];
        if (it.text.empty()) continue;
        anyBlank = std::max(anyBlank, sheetScale * it.blank);
        if (it.Figure()) figureBlank = std::max(figureBlank, sheetScale * it.blank);
    }
    const double room = 2 * (figureBlank > 0 ? figureBlank : anyBlank);
    if (room <= 0) return;
    const RuleLimits limits = DrawInLimits(rules, texts, firstStrokes);
    std::map<size_t, std::pair<double, double>> in;
    for (size_t r : rules) in[firstStrokes[r]] = {0, 0};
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
        std::stable_sort(row.begin(), row.end(),
                         [&](size_t a, size_t b) { return items_[a].LineLeft() < items_[b].LineLeft(); });
        for (size_t k = 0; k + 1 < row.size(); ++k) {
            const double gap = items_[row[k + 1]].LineLeft() - items_[row[k]].LineRight();
            if (gap < -kTouching || gap >= room) continue;  // a rule over another is one rule drawn twice
            facing.push_back({firstStrokes[row[k]], firstStrokes[row[k + 1]], gap});
        }
    }
    // How far an end may still draw in; a centred rule's ends draw in alike.
    auto roomAt = [&](size_t g, bool rightEnd) {
        const auto [mayLeft, mayRight] = limits.may.at(g);
        const auto [inLeft, inRight] = in[g];
        if (limits.centred.count(g)) return std::min(mayLeft, mayRight) - std::max(inLeft, inRight);
        return rightEnd ? mayRight - inRight : mayLeft - inLeft;
    };
    PushApart(
        facing, 8, kTouching,
        [&](const Facing& p) { return room - (p.gap + in[p.left].second + in[p.right].first); },
        [&](const Facing& p) { return std::pair(roomAt(p.left, true), roomAt(p.right, false)); },
        [&](const Facing& p, double left, double right) {
            in[p.left].second += left;
            in[p.right].first += right;
        });
    for (size_t g : limits.centred) {
        auto& [l, rr] = in[g];
        l = rr = std::max(l, rr);
    }
    for (size_t r : rules) {
        const auto [l, rr] = in[firstStrokes[r]];
        SheetItem& it = items_[r];
        if (it.x <= it.x2) {
            it.x += l;
            it.x2 -= rr;
        } else {
            it.x -= rr;
            it.x2 += l;
        }
    }
}

bool RulePlacer::PlaceRuleRow(const std::vector<size_t>& rules, const Glyphs& glyphs) {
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
        std::vector<const SheetItem*> hits;
        const SheetItem& l = items_[i];
        glyphs.Struck(l.x, l.x2, l.y, &hits);
        for (int round = 0; round < 2; ++round) {
            for (const SheetItem* t : hits) {
                shifts.push_back(t->bottom + margin * 1.01 - l.y);
                shifts.push_back(t->top - margin * 1.01 - l.y);
            }
            // A text beside the first ones may stand in the way of the new place.
            if (round == 0) {
                std::vector<const SheetItem*> more;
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

void RulePlacer::PlaceRules(const std::vector<size_t>& texts, const std::vector<size_t>& firstStrokes) {
    const Glyphs glyphs(items_, texts);
    const double point = glyphs.Point();
    if (point <= 0) return;
    // The rules of one row move as one: every rule the page drew at one height, with the other
    // strokes of its double rules. Rules of a row that lay at different heights would read as a
    // smudge where they meet.
    std::vector<size_t> lines;
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].line && std::abs(items_[i].y - items_[i].y2) <= kTouching) lines.push_back(i);
    std::stable_sort(lines.begin(), lines.end(),
                     [&](size_t i, size_t j) { return items_[i].y < items_[j].y; });
    JoinedSets group(lines.size());
    for (size_t k = 0; k < lines.size(); ++k) {
        for (size_t m = k + 1; m < lines.size(); ++m) {
            const SheetItem& a = items_[lines[k]];
            const SheetItem& b = items_[lines[m]];
            if (b.y - a.y > 3 * point) break;
            const bool sameRow = b.y - a.y <= kTouching;
            if (sameRow || firstStrokes[lines[k]] == firstStrokes[lines[m]]) group.Join(k, m);
        }
    }
    for (const auto& [first, row] : group.Gather(lines)) {
        if (PlaceRuleRow(row, glyphs)) continue;
        // No one place suits the whole row: each rule (a double rule as one) finds its own, which
        // is better than a rule through a figure.
        std::map<size_t, std::vector<size_t>> strokes;
        for (size_t i : row) strokes[firstStrokes[i]].push_back(i);
        for (const auto& [top, stroke] : strokes) PlaceRuleRow(stroke, glyphs);
    }
}

}  // namespace

void PlaceRules(std::vector<SheetItem>& items, const std::vector<size_t>& texts,
                const std::vector<size_t>& firstStrokes) {
    RulePlacer(items).PlaceRules(texts, firstStrokes);
}

void SeparateRules(std::vector<SheetItem>& items, const std::vector<size_t>& rules,
                   const std::vector<size_t>& texts, const std::vector<size_t>& firstStrokes,
                   double sheetScale) {
    RulePlacer(items).SeparateRules(rules, texts, firstStrokes, sheetScale);
}

}  // namespace tlx
