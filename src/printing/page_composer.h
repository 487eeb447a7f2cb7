// The page composer between the report pages and the printer: it holds a sheet's texts and rules
// until the sheet is complete, then prints the sheet at the largest size its rows leave room for
// at which no text prints lower, nor any figure narrower, than at a smaller chosen size,
// condenses any text that would run into its neighbour on the row or past the printable edge (a
// figure is only narrowed, so the figures of the sheet keep one size, and a column of figures
// keeps one narrowing; the labels of a table keep one size; a column of figures that fits only
// narrowed where the page put it moves into free room beside it, when that leaves it wider; the
// headings of columns too narrow for them print smaller alone; a text that cannot be condensed
// enough makes the whole sheet smaller), lets a label give way to a rule beside it that is not its
// own, moves the rules of a row together off the glyphs they would strike, keeps neighbouring rules
// apart, and draws the sheet.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "printing/print_device.h"

namespace tlx {

// A sheet prints at the chosen size, or at the largest size its rows leave room for when that is
// smaller (a bank page's rows are too close for 14 points). How far a text may then be condensed:
// down to kStretchFloor of its width the face is only narrowed; below it the text is also made
// smaller, never below kSmallestSize of the sheet's size nor below kSmallestPoints, so that it
// still reads as one of the sheet's texts.
inline constexpr double kStretchFloor = 0.8;
inline constexpr double kSmallestSize = 0.7;
inline constexpr double kSmallestPoints = 6.5;
// The narrowest a text may become in all, as a share of its width at the sheet's size.
inline constexpr double kSmallestScale = kStretchFloor * kSmallestSize;
// The smallest share of a sheet's size (points) a text on it may be printed at.
double SmallestSizeShare(double points);
// How far (points) a label may begin right of the label above or below it and still be one of
// its table's, indented under it: more, and it begins a table of its own.
inline constexpr double kLabelIndent = 28.8;
// The sizes a sheet that does not fit at what its rows leave room for is tried at lie this many
// points apart.
inline constexpr double kSizeStep = 0.05;
// White kept between the glyphs of two rows, in points: room for a rule between them. A rule keeps
// half of it from the glyphs above and below.
inline constexpr double kRuleRoom = 1.0;

// The largest size (points) at which texts of a face whose glyphs reach inkPerPoint of the size
// from top to bottom fit rows rowPitch points apart with a rule between them.
double LargestFittingSize(double rowPitch, double inkPerPoint);

// The largest size a report can be chosen at (points).
inline constexpr double kLargestPoints = 14;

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

// The size search: the scale a sheet prints at. The sizes tried are the floor, a grid of printed
// sizes kSizeStep apart up to highest (the same whatever the chosen size) and top. Walking up them,
// a size is taken when the rows fit there and no text prints lower, and no figure narrower, than at
// any size taken below it: so a larger chosen size, which walks the same sizes further, never
// prints a sheet lower or narrower than a smaller one does, and where the rows leave no more room
// the sheet prints as at the last size that fitted. A sheet is crowded when, near the largest size
// its rows leave room for at any chosen size (kWidthBeforeSize of it), its figures print narrower
// than whole: were they to keep the width they print at below, the sheet would stop well short of
// that size and read smaller than the report's other sheets. Its figures then print at every size
// no wider than there, and the walk, so held, takes the sizes as the rows fit. Floor when the sheet
// fits at no size. Leaves the widest the figures may print in widest (empty: as wide as they fit).
double ChooseSheetScale(const SheetSizes& sizes, double points, const SheetComposer& compose,
                        std::vector<double>& widest);

// Whether a text is a figure: placed as a value, or reading as one: digits with the points,
// commas, signs, brackets, percent and dollar signs of the number formats ("(12.5)", "4.5%", a
// bank's number printed as a label).
bool IsFigure(bool placedAsValue, std::string_view text);

// One text of a row as the composer sees it: where the page put it (device units) and how it is
// aligned; scale is what the composer chose (1: drawn as placed).
struct ComposedText {
    double x = 0, width = 0, anchor = 0;
    bool number = false;
    double scale = 1;
    std::string_view text;
    // A column's heading: two headings side by side keep two blanks apart, as one blank between
    // them would read as the break between two words of one heading.
    bool heading = false;
    // The narrowest a heading may become beside another heading (0: the row's smallest).
    double least = 0;
    double Left() const { return anchor - scale * (anchor - x); }
    double Right() const { return anchor + scale * (x + width - anchor); }
    bool Figure() const { return IsFigure(number, text); }
};

// Whether two texts of a row, as the page placed them, make one on purpose: one starts exactly
// where the other ends (a closing bracket hung on an amount), or one ends exactly where the other
// ends with the same last characters (a bracket printed over an amount's own). A worded label and
// a figure never do, nor two figures (touching, they read as one number). Such pairs stay as they
// are.
bool JoinedOnPurpose(const ComposedText& a, const ComposedText& b);

// The room kept between two texts of a row whose texts keep gap apart: two figures keep twice it
// (one blank reads as the break inside a number), and two headings keep twice it between their
// glyphs, the blanks at their ends counted in.
double GapBetween(const ComposedText& a, const ComposedText& b, double gap);

// Condenses the texts of one row, all of them lying on one line of a sheet pageWidth wide, so
// that none runs into another (GapBetween apart) or past either edge. A text keeps its alignment point;
// labels give way before values; no text is made narrower than smallest.
void ComposeRow(std::vector<ComposedText>& row, double pageWidth, double gap,
                double smallest = kSmallestScale);

class PageComposer : public PrintDevice {
  public:
    explicit PageComposer(PrintDevice& target) : target_(target) {}

    std::string DeviceName() const override { return target_.DeviceName(); }
    void BeginDocument() override;
    void SetJobTitle(const std::string& title) override { target_.SetJobTitle(title); }
    void NewPage() override;
    void EndDocument() override;
    void EndDocumentLater() override;
    std::vector<std::string> FinishDocuments() override { return target_.FinishDocuments(); }
    void AbortDocument() override;
    double PageWidth() const override { return target_.PageWidth(); }
    double PageHeight() const override { return target_.PageHeight(); }
    void SetFont(const PrintFont& font) override;
    PrintFont Font() const override { return font_; }
    double TextWidth(const std::string& text) override { return target_.TextWidth(text); }
    void DrawText(double x, double y, const std::string& text) override;
    void DrawScaledText(double x, double y, const std::string& text, double xScale, double yScale) override;
    void PlaceText(double x, double y, const std::string& text, const TextPlacement& placement) override;
    void DrawLine(double x1, double y1, double x2, double y2) override;
    void PumpEvents() override { target_.PumpEvents(); }
    std::string Error() const override { return target_.Error(); }

  private:
    struct Item {
        bool line = false;
        double x = 0, y = 0, x2 = 0, y2 = 0;  // a text's position, or a rule's two ends
        std::string text;
        PrintFont font;
        TextPlacement placement;
        double blank = 0;          // width of a blank in the text's font
        FontExtents fontInk, ink;  // of the text's font, and of its own glyphs
        double xScale = 1, yScale = 1;
        double top = 0, bottom = 0;  // ink as drawn
        bool fixed = false;          // drawn as given, not composed
        // The right end of the text as drawn.
        double Right() const { return x + placement.width * xScale; }
        bool figure = false;  // IsFigure of its placement and text, as held
        bool Figure() const { return figure; }
        // Whether this is a label (a text not placed as a figure) whose glyphs, as drawn, come
        // within half their height of a rule at ruleY.
        bool LabelBeside(double ruleY) const {
            if (Figure() || text.empty()) return false;
            const double near = (bottom - top) / 2;
            return ruleY >= top - near && ruleY <= bottom + near;
        }
    };
    class Sheet;
    // Holds a text of the sheet in the current font, to be composed with its row.
    Item& HoldText(double x, double y, const std::string& text);
    // Composes the sheet held so far and draws it on the target: gathers its texts, chooses its
    // size, narrows and moves what collides, places its rules and writes it.
    void Flush();
    // Chooses the sheet's scale (its share of the chosen size) and leaves it composed at it.
    double SettleSheet(Sheet& sheet) const;
    // Draws the composed sheet on the target and lets it go.
    void WriteSheet();
    // The share of the chosen size at which the sheet's rows leave room for their texts, at most
    // ceiling.
    double SheetScale(const std::vector<size_t>& texts, double ceiling) const;
    // How far each end of each group of rule strokes may draw in.
    struct RuleLimits {
        std::vector<size_t> group;  // of each rule: the first stroke of its double rule, or itself
        std::map<size_t, std::pair<double, double>> may;  // by group: left and right end
        std::set<size_t> centred;  // groups under a wider label, whose ends draw in alike
    };
    RuleLimits DrawInLimits(const std::vector<size_t>& rules, const std::vector<size_t>& texts) const;
    // Draws in the facing ends of rules of one row that would come closer than two blanks of the
    // sheet's figures, so that they do not read as one rule; the strokes of a double rule alike.
    void SeparateRules(const std::vector<size_t>& rules, const std::vector<size_t>& texts, double sheetScale);
    class Glyphs;
    // Moves each rule (a double rule as one) to the nearest place where it strikes no glyph.
    void PlaceRules(const std::vector<size_t>& texts);
    // Moves the rules of one row together to the nearest place where none strikes a glyph; false
    // when there is none.
    bool PlaceRuleRow(const std::vector<size_t>& rules, const Glyphs& glyphs);
    void SetTargetFont(const PrintFont& font);

    PrintDevice& target_;
    PrintFont font_;
    std::vector<Item> items_;
};

}  // namespace tlx
