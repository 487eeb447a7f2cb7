// One sheet being composed: its texts, rows and rules, grouped into the tables of labels and of
// figures and the columns the stages work on, and what the stages decide for each text at the
// scale tried (its share of the chosen size): how far it is narrowed, how much smaller it prints,
// how far its column moves.
#pragma once

#include <cstddef>
#include <map>
#include <utility>
#include <vector>

#include "printing/sheet_item.h"
#include "printing/size_search.h"

namespace tlx {

// How far (points) a label may begin right of the label above or below it and still be one of
// its table's, indented under it: more, and it begins a table of its own.
inline constexpr double kLabelIndent = 28.8;

class ComposedSheet {
  public:
    // Gathers the sheet's texts (those the composer may condense), its rows and its horizontal
    // rules from items, on a page width wide.
    ComposedSheet(std::vector<SheetItem>& items, double width);
    const std::vector<size_t>& Texts() const { return texts_; }
    const std::vector<size_t>& Rules() const { return rules_; }
    // Of each rule: the first stroke of its double rule, or itself.
    const std::vector<size_t>& FirstStrokes() const { return firstStroke_; }
    // The smallest scale that reads, and the chosen size in points (the largest of the sheet).
    double Floor() const { return floor_; }
    double Points() const { return points_; }
    // The share of the chosen size at which the sheet's rows leave room for their texts, at most
    // ceiling.
    double RowRoomScale(double ceiling) const;
    // Chooses the sheet's scale (its share of the chosen size) with the size search and leaves
    // the sheet composed at it.
    double Settle();
    // Composes the sheet at the scale f: whether its rows fit within the limits.
    bool Compose(double f, bool lastResort);
    // Composes the sheet at the scale f, its figures no wider than widest (shares of the chosen
    // size in the order of SheetPrint's texts; none: as wide as they fit), and tells what it
    // prints there. Later compositions keep to widest too.
    SheetPrint Print(double f, const std::vector<double>* widest);
    // Places the texts and rules where the sheet composed at the scale f puts them.
    void Apply(double f);

  private:
    // What a text is: worded texts share their narrowing with their table; labels begin rows,
    // headings stand over columns, titles keep their shape.
    bool IsWorded(size_t i) const;
    bool IsLabel(size_t i) const;
    bool IsHeading(size_t i) const;
    bool IsTitle(size_t i) const;
    // Which rules are the strokes of one double rule.
    void FindDoubleRules();
    // The row a rule belongs to: that of the first stroke of its double rule.
    double RuleRow(size_t r) const { return items_[firstStroke_[r]].y; }
    // The worded texts that share their size and narrowing.
    void GroupLabels();
    bool HeadingRule(const SheetItem& rule) const;
    // What the stages ask of each rule at every scale, worked out once: whether it is a heading's
    // own, the figures whose edges its ends follow, and the texts it may run beside.
    struct RuleTexts {
        bool heading = false;
        std::vector<size_t> left, right, beside;
    };
    void FindRuleTexts();
    std::pair<double, double> RuleEnds(const SheetItem& rule, double scale) const;
    std::pair<double, double> Span(size_t i, double scale) const;
    std::vector<std::vector<size_t>> FigureColumns(double scale);
    std::vector<std::vector<size_t>> FigureTables(double scale);
    std::vector<std::vector<size_t>> StackColumns(double f) const;
    void SpreadColumns(double f);
    double SmallestAt(size_t i, double f, bool lastResort) const;
    double HeadingLeast(size_t i, double f, bool lastResort) const;
    bool ComposeRows(double f, bool lastResort);
    double ClearOfRule(size_t i, const SheetItem& rule, std::pair<double, double> ends, double f) const;
    bool GiveWayToRules(double f, bool lastResort);
    void ShareLabelSizes();
    bool ComposeAt(double f, bool lastResort);
    double NarrowestFigure(double f) const;
    // The texts a SheetPrint tells of: those with something to print.
    bool Printed(size_t i) const;

    std::vector<SheetItem>& items_;
    double width_, tolerance_;
    double floor_ = 0, points_ = 0;
    std::vector<size_t> texts_, rules_, figures_;
    std::vector<size_t> worded_;  // the texts with something to print that are not figures
    std::map<double, std::vector<size_t>> rows_;
    std::vector<std::vector<size_t>> labelTables_;
    std::vector<bool> inTable_;        // of each text: one of several that share their narrowing
    std::vector<size_t> firstStroke_;  // of each rule, as FirstStrokes tells
    std::vector<double> kept_, shift_, height_;
    std::vector<double> widest_;  // of each text: the widest it may print (share of the chosen size)
    std::vector<double> keptAsPlaced_, heightAsPlaced_;  // the sheet composed with no column moved
    std::map<size_t, RuleTexts> ruleTexts_;              // by rule
};

}  // namespace tlx
