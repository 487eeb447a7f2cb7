// What a sheet holds as its stages see it: its rows, the tables of its labels and headings, its
// double rules and the texts beside its rules, and its columns and tables of figures.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <numeric>

#include "printing/composed_sheet.h"
#include "printing/sheet_limits.h"

namespace tlx {

void ComposedSheet::FindRuleTexts() {
    // No stage tries a scale above the one at which the sheet prints at the largest size.
    const double most = points_ > 0 ? std::max(1.0, kLargestPoints / points_) : 1.0;
    for (size_t r : rules_) {
        const SheetItem& rule = items_[r];
        RuleTexts& t = ruleTexts_[r];
        t.heading = HeadingRule(rule);
        const double left = rule.LineLeft(), right = rule.LineRight();
        for (size_t i : texts_) {
            const SheetItem& it = items_[i];
            const double depth = it.fontInk.ascent + it.fontInk.inkBelow;
            // As RuleEnds and ClearOfRule ask, at any scale up to the most.
            if (it.Figure() && it.y <= RuleRow(r) + depth && it.y >= RuleRow(r) - 20 * depth) {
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
bool ComposedSheet::IsWorded(size_t i) const {
    return !items_[i].Figure() && !items_[i].placement.standalone;
}

bool ComposedSheet::IsLabel(size_t i) const {
    return IsWorded(i) && items_[i].placement.align == TextAlign::Left;
}

bool ComposedSheet::IsHeading(size_t i) const {
    return IsWorded(i) && items_[i].placement.align != TextAlign::Left;
}

// A title: the page's header or title, or a worded text centred or ended on a point alone on its
// row and not a line of a heading. It keeps its shape: where it must give way it prints smaller,
// never narrower.
bool ComposedSheet::IsTitle(size_t i) const {
    const SheetItem& it = items_[i];
    if (it.placement.standalone) return true;
    if (it.Figure() || it.placement.align == TextAlign::Left || inTable_[i]) return false;
    const std::vector<size_t>& row = rows_.at(it.y);
    return std::count_if(row.begin(), row.end(), [&](size_t k) { return !items_[k].text.empty(); }) == 1;
}

// A double rule: rules of one span (to the tolerance of the pages' single-precision ends) drawn at
// most three points apart, or at one height (a rule drawn twice is one rule). Every stage takes
// its strokes as one: they belong to the row of the first, move off the glyphs together and draw
// in alike.
void ComposedSheet::FindDoubleRules() {
    const double point = UnitsPerPoint(items_, texts_);
    std::vector<size_t> byY = rules_;
    std::stable_sort(byY.begin(), byY.end(), [&](size_t a, size_t b) { return items_[a].y < items_[b].y; });
    for (size_t k = 0; k < byY.size(); ++k) {
        const SheetItem& rule = items_[byY[k]];
        firstStroke_[byY[k]] = byY[k];
        for (size_t m = k; m-- > 0;) {
            const SheetItem& above = items_[byY[m]];
            if (rule.y - above.y > 3 * point) break;
            if (std::abs(rule.LineLeft() - above.LineLeft()) <= tolerance_ &&
                std::abs(rule.LineRight() - above.LineRight()) <= tolerance_) {
                firstStroke_[byY[k]] = firstStroke_[byY[m]];
                break;
            }
        }
    }
}

// The labels of a table: those that begin a row of a block of rows (an indented label too, and a
// label of the row above or below that begins within an indent of it); and the headings of one row
// of columns and the lines of one heading, centred or ended on one point. A centred text is never
// one of the labels it happens to line up with.
void ComposedSheet::GroupLabels() {
    // The sheet's row pitch: the most usual step from one row of texts to the next.
    std::map<long long, int> steps;
    for (auto at = rows_.begin(); at != rows_.end() && std::next(at) != rows_.end(); ++at)
        ++steps[std::llround((std::next(at)->first - at->first) / tolerance_)];
    long long pitch = 0;
    int seen = 0;
    for (const auto& [step, count] : steps)
        if (count > seen) pitch = step, seen = count;
    const double reach = 1.5 * static_cast<double>(pitch) * tolerance_ + tolerance_;
    const double indent = kLabelIndent * UnitsPerPoint(items_, texts_) + tolerance_;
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
            const SheetItem& a = items_[picked[k]];
            for (size_t m = k + 1; m < picked.size(); ++m) {
                const SheetItem& b = items_[picked[m]];
                if (b.y - a.y > reach) break;
                if (joins(a, b)) sets.Join(k, m);
            }
        }
        return sets.Gather(picked);
    };
    auto labelGroups = groupNear([&](size_t i) { return IsLabel(i); },
                                 [&](const SheetItem& a, const SheetItem& b) {
                                     return b.y - a.y > kTouching && std::abs(b.x - a.x) <= indent;
                                 });
    for (auto& [first, members] : labelGroups) labelTables_.push_back(std::move(members));
    auto headingGroups = groupNear([&](size_t i) { return IsHeading(i); },
                                   [&](const SheetItem& a, const SheetItem& b) {
                                       const bool sameRow = b.y - a.y <= kTouching;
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
bool ComposedSheet::HeadingRule(const SheetItem& rule) const {
    const double left = rule.LineLeft(), right = rule.LineRight();
    for (size_t i : texts_) {
        const SheetItem& it = items_[i];
        const double a = it.placement.anchor;
        if (it.Figure() || a < left || a > right) continue;
        if (std::abs(2 * a - (2 * it.x + it.placement.width)) > 2 * tolerance_) continue;  // not centred
        const double depth = it.fontInk.ascent + it.fontInk.inkBelow;
        const double y = RuleRow(static_cast<size_t>(&rule - items_.data()));
        if (y >= it.y + depth / 2 && y <= it.y + depth * 1.5) return true;
    }
    return false;
}

// A text's left and right ends at the scale, shrunk about its anchor.
std::pair<double, double> ComposedSheet::Span(size_t i, double scale) const {
    const SheetItem& it = items_[i];
    const double a = it.placement.anchor;
    return {a - scale * (a - it.x), a + scale * (it.x + it.placement.width - a)};
}

// The columns of figures at the scale: the figures whose widths overlap, one above another (a
// figure in brackets stands a bracket further right than the others of its column).
std::vector<std::vector<size_t>> ComposedSheet::FigureColumns(double scale) {
    std::stable_sort(figures_.begin(), figures_.end(),
                     [&](size_t i, size_t j) { return Span(i, scale).first < Span(j, scale).first; });
    std::vector<std::vector<size_t>> columns;
    double right = 0;
    for (size_t i : figures_) {
        const auto [l, r] = Span(i, scale);
        if (columns.empty() || l >= right - kTouching) columns.emplace_back();
        right = columns.back().empty() ? r : std::max(right, r);
        columns.back().push_back(i);
    }
    return columns;
}

// The tables of figures at the scale: the columns that share a row, and the columns those share a
// row with. Its columns keep one narrowing, so that none looks smaller than its neighbours.
std::vector<std::vector<size_t>> ComposedSheet::FigureTables(double scale) {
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

}  // namespace tlx
