// The page composer: texts that would run into their neighbour or past the edge are condensed
// about their alignment point, labels before values, and the sheet reaches the printer whole.
#include "printing/page_composer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "printing/composed_sheet.h"
#include "printing/recording_device.h"
#include "printing/row_condensing.h"
#include "printing/size_search.h"

namespace tlx {
namespace {

constexpr double kWidth = 800;
constexpr double kGap = 2;

struct RowCase {
    const char* what;
    std::vector<ComposedText> row;  // x, width, anchor, number
    std::vector<double> scales;     // expected; < 0: condensed, any amount
};

ComposedText Label(double x, double w, double anchor) {
    return {x, w, anchor, false, 1, "label"};
}
ComposedText Number(double x, double w, double anchor) {
    return {x, w, anchor, true, 1, "1.0"};
}

TEST(ComposeRowTest, CondensesOnlyWhatCollidesAndKeepsAlignmentPoints) {
    const RowCase cases[] = {
        {"room enough", {Label(10, 100, 10), Number(150, 40, 190)}, {1, 1}},
        {"texts closer than the gap are drawn apart", {Label(10, 100, 10), Number(111, 40, 151)}, {-1, 1}},
        {"a label gives way to the number on its right",
         {Label(10, 300, 10), Number(250, 50, 300)},
         {(250 - kGap - 10) / 300.0, 1}},
        {"a bracket hung on an amount stays", {Number(300, 80, 380), {380, 5, 380, false, 1, ")"}}, {1, 1}},
        {"a worded label ending where a figure begins is drawn apart",
         {Label(10, 100, 10), Number(110, 40, 150)},
         {(110 - kGap - 10) / 100.0, 1}},
        {"a label and a value ending on one tab: the label alone cannot make room",
         {Label(300, 80, 300), Number(340, 40, 380)},
         {kSmallestScale, -1}},
        {"a label gives way to the number on its left",
         {Number(100, 60, 160), Label(150, 100, 250)},
         {1, -1}},
        {"of two right-aligned numbers the right one narrows to two blanks; the left one cannot move its end",
         {Number(300, 80, 380), Number(370, 80, 450)},
         {1, (450 - 380 - 2 * kGap) / 80.0}},
        {"two decimal-aligned values share the narrowing",
         {Number(300, 80, 340), Number(370, 80, 410)},
         {(410 - 340 - 2 * kGap) / 80.0, (410 - 340 - 2 * kGap) / 80.0}},
        {"two figures that touch read as one number: drawn two blanks apart",
         {Number(300, 80, 380), Number(380, 80, 460)},
         {1, (460 - 380 - 2 * kGap) / 80.0}},
        {"two labels ending at their tabs: the second narrows",
         {Label(100, 60, 160), Label(140, 60, 200)},
         {1, -1}},
        {"a label past the right edge", {Label(700, 150, 700)}, {100 / 150.0}},
        {"a centred title wider than the sheet", {Label(-100, 1000, 400)}, {0.8}},
        {"the same text printed twice on the spot", {Label(10, 50, 10), Label(10, 50, 10)}, {1, 1}},
    };
    for (const RowCase& c : cases) {
        std::vector<ComposedText> row = c.row;
        ComposeRow(row, kWidth, kGap);
        ASSERT_EQ(row.size(), c.scales.size()) << c.what;
        for (size_t i = 0; i < row.size(); ++i) {
            if (c.scales[i] < 0) {
                EXPECT_LT(row[i].scale, 1) << c.what << ", text " << i;
            } else {
                EXPECT_NEAR(row[i].scale, c.scales[i], 1e-9) << c.what << ", text " << i;
            }
            EXPECT_GE(row[i].Left(), -1e-9) << c.what;
            EXPECT_LE(row[i].Right(), kWidth + 1e-9) << c.what;
            // The alignment point stays where the page put it.
            EXPECT_GE(c.row[i].anchor, row[i].Left() - 1e-9) << c.what;
            EXPECT_LE(c.row[i].anchor, row[i].Right() + 1e-9) << c.what;
        }
        for (size_t i = 0; i < row.size(); ++i) {
            for (size_t j = 0; j < row.size(); ++j) {
                if (i != j && row[i].x < row[j].x && !JoinedOnPurpose(c.row[i], c.row[j])) {
                    EXPECT_LE(row[i].Right() + kGap, row[j].Left() + 1e-9) << c.what;
                }
            }
        }
    }
}

TEST(ComposeRowTest, NumbersNarrowOnlyWhenTheLabelsCannotMakeRoom) {
    // A crowded row of a narrow sheet: a label between two right-aligned values.
    std::vector<ComposedText> row = {Number(0, 78, 78), Label(80, 100, 80), Number(150, 90, 240)};
    ComposeRow(row, 300, kGap);
    EXPECT_EQ(row[0].scale, 1);
    EXPECT_EQ(row[2].scale, 1);
    EXPECT_NEAR(row[1].scale, (150 - kGap - 80) / 100.0, 1e-9);
    EXPECT_NEAR(row[1].Left(), 80, 1e-9);  // the label keeps its start

    // Here the label cannot shrink below the smallest scale, so the value beside it narrows too.
    row = {Label(0, 100, 0), Number(50, 50, 100)};
    ComposeRow(row, 300, kGap);
    EXPECT_NEAR(row[0].scale, kSmallestScale, 1e-12);
    EXPECT_NEAR(row[1].scale, (100 - kSmallestScale * 100 - kGap) / 50, 1e-12);

    // A value is only ever narrowed, never below the stretch floor: made smaller, it would stand
    // at another size than the figures of its table. What is left is the sheet's to solve.
    row = {Label(0, 100, 0), Number(40, 60, 100)};
    ComposeRow(row, 300, kGap);
    EXPECT_NEAR(row[1].scale, kStretchFloor, 1e-12);
    EXPECT_GT(row[0].Right() + kGap, row[1].Left());
}

// The size search, over sheets of one figure and one label described by what they print at each
// printed size: from 8 to 14 points a larger chosen size never prints the figure narrower nor
// either text lower than a smaller chosen size; where the rows leave no more room the sheet prints
// as at the last size that fitted; at the smallest that reads when it fits nowhere.
TEST(ChooseSheetScaleTest, ALargerChosenSizeNeverPrintsTheSheetLowerOrNarrower) {
    struct Printed {
        bool fits;
        double figureWidth, labelHeight;  // points
    };
    const struct {
        const char* what;
        std::function<Printed(double)> at;  // what the sheet prints at a printed size
        double largest;                     // the size it prints at, chosen 14 points
        double widest;                      // its figure's width then
        bool walks;                         // whether the search walks sizes one by one
        double atNine = 0;                  // the size it prints at, chosen 9 points (0: any)
    } cases[] = {
        {"room at every size",
         [](double s) {
             return Printed{true, s, s};
         },
         14, 14, false},
        {"rows that fit up to 11.63 points",
         [](double s) {
             return Printed{s <= 11.63, s, s};
         },
         11.6, 11.6, false},
        {"rows that fit up to 9 points",
         [](double s) {
             return Printed{s <= 9, s, s};
         },
         9, 9, false},
        {"rows that fit at no size",
         [](double s) {
             return Printed{false, s, s};
         },
         6.5, 6.5, false},
        // Above 11.6 points the figures must narrow to 0.83 to fit, up to 11.7: the sheet stays
        // at 11.6, as near the largest size as matters.
        {"figures narrowed past 11.6 points",
         [](double s) {
             return Printed{s <= 11.7 + 1e-9, s <= 11.6 + 1e-9 ? s : 0.83 * s, s};
         },
         11.6, 11.6, true},
        // Above 11 points the figures must narrow to 0.83 to fit, up to 11.7: stopping at 11 would
        // leave the sheet smaller than the report's others, so they print at every size no wider
        // than at any larger size up to 11.7 points, the largest size its rows fit.
        {"figures narrowed past 11 points",
         [](double s) {
             return Printed{s <= 11.7 + 1e-9, s <= 11 + 1e-9 ? s : 0.83 * s, s};
         },
         11.7, 0.83 * 11.7, true},
        // Narrowing a little at a time, the figures print at each size as wide as they fit, never
        // wider than at a larger size: the sheet grows.
        {"figures narrowing a hair per step",
         [](double s) {
             return Printed{s <= 10, s <= 9 ? s : 9 + (s - 9) * 0.9, s};
         },
         10, 9.9, true},
        // From 9 to 11 points the figures narrow by half a percent at each step of the grid, each
        // step within a hair of the one below but drawing further from the widest they printed:
        // the sheet takes the sizes only while they stay within a hair of that widest, and prints
        // whole again from 11 points.
        {"figures narrowing a little at each step",
         [](double s) {
             const bool narrowing = s > 9 + 1e-9 && s < 11 - 1e-9;
             return Printed{s <= 12 + 1e-9, narrowing ? 9 * std::pow(0.995, (s - 9) / kSizeStep) : s, s};
         },
         12, 12, true},
        // Past 9.5 points the figures narrow, until at 11 a column moves into free room and they
        // print whole again: the sizes between are passed over.
        {"figures whole again past a narrow stretch",
         [](double s) {
             return Printed{s <= 12.2 + 1e-9, s <= 9.5 || s >= 11 ? s : 8.5, s};
         },
         12.2, 12.2, true},
        // Narrow from 8 to 9.5 points only: whole at the size halving tries first, 10.25 points.
        {"figures whole again past a narrow stretch that halving passes over",
         [](double s) {
             return Printed{s <= 13 + 1e-9, s <= 8 || s >= 9.5 ? s : 7.5, s};
         },
         13, 13, true},
        // The figures narrow fast as the sheet grows: they print no wider at any size than at the
        // largest size the rows leave room for, 10.5 points, rather than the sheet stopping at 9.3.
        {"a crowded sheet",
         [](double s) {
             return Printed{s <= 10.5 + 1e-9, s <= 9 ? s : 9 - (s - 9) * 0.3, s};
         },
         10.5, 8.55, true},
        // Past 7.5 points the figures narrow fast, as their columns run out of free room, down to
        // the stretch floor at 8.44 points, and widen again with the sheet above it up to 9.4, the
        // largest size its rows leave room for. Chosen 9 points, the sheet prints at 9, its
        // figures no wider than at 9.4 nor in the dip between, rather than stopping below the dip.
        {"figures narrowing through a dip and widening above it",
         [](double s) {
             return Printed{s <= 9.4 + 1e-9, s <= 7.5 ? s : std::max(0.8 * s, 7.5 - 0.8 * (s - 7.5)), s};
         },
         9.4, 0.8 * 9.4, true, 9},
        // Crowded above 10.5 points, and whole below it but for a dip from 9.25 to 9.55 points,
        // where the figures narrow to 8 points: chosen below the dip, they print no wider than in
        // it, or 9 points chosen would print them wider than 9.5 points chosen.
        {"figures whole between a dip and a crowded stretch",
         [](double s) {
             const bool dip = s > 9.2 && s < 9.6;
             return Printed{s <= 11 + 1e-9, dip ? 8 : s <= 10.5 + 1e-9 ? s : 0.85 * s, s};
         },
         11, 0.85 * 11, true, 9},
        // Past 10 points a label prints smaller (narrowed past the stretch floor).
        {"a label smaller past 10 points",
         [](double s) {
             return Printed{s <= 13, s, s <= 10 ? s : 9.5};
         },
         10, 10, true},
    };
    for (const auto& c : cases) {
        std::vector<std::pair<double, Printed>> prints;  // chosen size, what it printed
        for (double chosen = 8; chosen <= 14 + 1e-9; chosen += 0.5) {
            const double floor = kSmallestPoints / chosen;
            int tried = 0;
            std::vector<double> widest;
            auto printAt = [&](double f, const std::vector<double>* held) {
                const Printed p = c.at(f * chosen);
                const double width = std::min(p.figureWidth / chosen, held ? (*held)[0] : 1e9);
                return SheetPrint{f, p.fits, {f, p.labelHeight / chosen}, {width, -1}};
            };
            const double scale = ChooseSheetScale(
                {floor, 1, kLargestPoints / chosen}, chosen,
                [&](double f, const std::vector<double>* held) {
                    ++tried;
                    return printAt(f, held);
                },
                widest);
            const double printed = scale * chosen;
            EXPECT_LE(scale, 1) << c.what << " at " << chosen;
            EXPECT_GE(scale, floor - 1e-12) << c.what << " at " << chosen;
            const SheetPrint sheet = printAt(scale, widest.empty() ? nullptr : &widest);
            const Printed p{sheet.fits, sheet.widths[0] * chosen, sheet.heights[1] * chosen};
            EXPECT_TRUE(p.fits || scale == floor) << c.what << " at " << chosen;
            for (const auto& [smaller, q] : prints) {
                EXPECT_GE(p.labelHeight, q.labelHeight - 1e-9)
                    << c.what << ": " << chosen << " after " << smaller;
                EXPECT_GE(p.figureWidth, kNarrowerShare * q.figureWidth - 1e-9)
                    << c.what << ": " << chosen << " after " << smaller;
            }
            if (!c.walks) {
                EXPECT_LE(tried, 14) << c.what << ": a sheet whole wherever it fits is found by halving";
            }
            prints.push_back({chosen, p});
            if (chosen == 9 && c.atNine > 0) {
                EXPECT_NEAR(printed, c.atNine, 1e-9) << c.what;
            }
            if (chosen == 14) {
                EXPECT_NEAR(printed, c.largest, 1e-9) << c.what;
                EXPECT_NEAR(p.figureWidth, c.widest, 1e-9) << c.what;
            }
        }
    }
}

// One question, one answer: a text placed as a value is a figure, and so is one that reads as a
// number in the system's formats.
TEST(IsFigureTest, PlacedAsAValueOrReadingAsANumber) {
    const struct {
        bool placed;
        const char* text;
        bool figure;
    } cases[] = {
        {true, "n/a", true},      {false, "(12.5)", true}, {false, "4.5%", true},
        {false, "$1,234", true},  {false, "-", false},     {false, ")", false},
        {false, "Bank 3", false}, {false, "", false},      {false, " 7 ", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsFigure(c.placed, c.text), c.figure) << c.text;
        EXPECT_EQ((ComposedText{0, 10, 0, c.placed, 1, c.text}).Figure(), c.figure) << c.text;
    }
    // Two texts that read as figures keep two blanks apart whether or not the page placed them as
    // values; a figure and a label one.
    EXPECT_EQ(GapBetween({0, 10, 0, false, 1, "12"}, {20, 10, 20, false, 1, "(3)"}, kGap), 2 * kGap);
    EXPECT_EQ(GapBetween({0, 10, 0, false, 1, "12"}, {20, 10, 20, false, 1, "Loans"}, kGap), kGap);
}

class PageComposerTest : public ::testing::Test {
  protected:
    RecordingDevice rec;  // 800 by 7000 units, 10 units a character
    PageComposer composer{rec};
    PrintFont plain, bold;

    void SetUp() override {
        plain.name = bold.name = "Times New Roman";
        bold.bold = true;
        composer.BeginDocument();
    }
    void Label(double x, double y, const std::string& s) {
        composer.PlaceText(x, y, s, TextPlacement{x, composer.TextWidth(s), false});
    }
    void RightNumber(double end, double y, const std::string& s) {
        const double w = composer.TextWidth(s);
        composer.PlaceText(end - w, y, s, TextPlacement{end, w, true});
    }
};

TEST_F(PageComposerTest, SheetReachesThePrinterWholeWithItsFontsAndRules) {
    composer.SetFont(bold);
    Label(50, 100, "Heading");
    composer.SetFont(plain);
    Label(50, 200, "Syndicated loans available");  // 260 units, into the value at 300
    RightNumber(340, 200, "118.0");
    composer.DrawLine(250, 500, 340, 500);
    EXPECT_TRUE(rec.current.texts.empty()) << "nothing is drawn before the sheet is complete";
    composer.NewPage();
    Label(50, 100, "Second sheet");
    composer.EndDocument();

    ASSERT_EQ(rec.documents.size(), 1u);
    const auto& doc = rec.documents[0];
    EXPECT_EQ(doc.sheets, 2);
    ASSERT_EQ(doc.texts.size(), 4u);
    EXPECT_EQ(doc.texts[0].text, "Heading");
    EXPECT_TRUE(doc.texts[0].font.bold);
    EXPECT_FALSE(doc.texts[1].font.bold);
    EXPECT_EQ(doc.texts[3].sheet, 2);
    // The label narrowed about its start and left a gap; the value is as the page placed it.
    const auto& label = doc.texts[1];
    const auto& value = doc.texts[2];
    EXPECT_EQ(label.x, 50);
    EXPECT_LT(label.xScale, 1);
    EXPECT_EQ(label.yScale, 1);                              // within the stretch floor: only narrowed
    EXPECT_NEAR(label.x + label.width, value.x - 10, 1e-9);  // a blank apart
    EXPECT_EQ(value.x, 290);
    EXPECT_EQ(value.xScale, 1);
    ASSERT_EQ(doc.lines.size(), 1u);
    EXPECT_EQ(doc.lines[0].x1, 250);
    EXPECT_FALSE(rec.Font().bold);  // the pages' font again after the sheet
}

// A label that needs more than the stretch floor's narrowing makes the whole sheet smaller, the
// figures beside it too: made smaller alone, it would print smaller the larger the chosen size.
TEST_F(PageComposerTest, BelowTheStretchFloorTheSheetIsMadeSmaller) {
    Label(0, 100, std::string(60, 'W'));  // 600 units
    RightNumber(400, 100, "1.0");         // starts at 370
    composer.EndDocument();
    const auto& t = rec.documents[0].texts;
    ASSERT_EQ(t.size(), 2u);
    EXPECT_LT(t[0].yScale, 1);
    EXPECT_EQ(t[1].yScale, t[0].yScale);  // one size for the sheet
    EXPECT_GE(t[0].xScale / t[0].yScale, kStretchFloor - 1e-9);
    EXPECT_LE(t[0].x + t[0].width + 10 * t[0].yScale, t[1].x + 1e-6);  // a blank before the figure
    EXPECT_GT(t[0].yScale, 0.7);  // at the largest size it fits at, not the smallest
}

// The recording device's rows are 10.8 points apart (a Letter sheet's grid); its glyphs reach
// 0.73 of the size above the baseline and 0.22 below (digits 0.02).
TEST_F(PageComposerTest, RowsTooCloseForTheSizePrintTheSheetAtTheSizeTheyAllow) {
    PrintFont big = plain;
    big.size = 14;
    composer.SetFont(big);
    Label(50, 1000, "Total (gross) resources");
    RightNumber(700, 1000, "6236.897");
    Label(50, 1100, "Liabilities");
    composer.EndDocument();
    const auto& texts = rec.documents[0].texts;
    ASSERT_EQ(texts.size(), 3u);
    const double point = 7000 / 756.0;
    const double expected = (10.8 - kRuleRoom) / (0.95 * 14);
    for (const auto& t : texts) {
        EXPECT_NEAR(t.yScale, expected, 1e-9) << t.text;
        EXPECT_NEAR(t.xScale, expected, 1e-9) << t.text;
    }
    // The baseline rises with the size, so the row keeps its place in the grid.
    EXPECT_NEAR(texts[0].y + 0.89 * 14 * point, 1000 + expected * 0.89 * 14 * point, 1e-6);
    EXPECT_NEAR(texts[0].inkBottom + kRuleRoom * point, texts[2].inkTop, 1e-6);
    // A right-aligned value keeps its end.
    EXPECT_NEAR(texts[1].x + texts[1].width, 700, 1e-9);
    // The rows lie one grid row apart, as a bank page's do: the size the options dialog tells the
    // teacher such pages print at in this face is the size they print at.
    EXPECT_NEAR(LargestGridRowSize(0.95), expected * 14, 1e-9);

    // At 10 points the rows hold the texts as they are.
    PrintFont ten = plain;
    composer.BeginDocument();
    composer.SetFont(ten);
    Label(50, 1000, "Total resources");
    Label(50, 1100, "Liabilities");
    composer.EndDocument();
    for (const auto& t : rec.documents[1].texts) EXPECT_EQ(t.yScale, 1) << t.text;
}

TEST_F(PageComposerTest, RulesMoveOffTheGlyphsTheyWouldStrike) {
    composer.SetFont(plain);
    RightNumber(300, 1000, "(12.500)");  // brackets reach below the baseline, past the next row's top
    RightNumber(600, 1000, "12.500");    // digits do not
    composer.DrawLine(200, 1100, 300, 1100);
    composer.DrawLine(500, 1100, 600, 1100);
    // A double rule moves as one.
    composer.DrawLine(220, 1100, 300, 1100);
    composer.DrawLine(220, 1115, 300, 1115);
    composer.DrawLine(500, 1300, 600, 1300);  // another row, clear of every glyph
    composer.EndDocument();
    const auto& doc = rec.documents[0];
    const double point = 7000 / 756.0;
    const double below = doc.texts[0].inkBottom + kRuleRoom * point / 2;
    ASSERT_EQ(doc.lines.size(), 5u);
    EXPECT_EQ(doc.lines[4].y1, 1300);  // where the page drew it
    EXPECT_GT(doc.lines[0].y1, doc.texts[0].inkBottom);
    EXPECT_NEAR(doc.lines[0].y1, below, 0.02 * point);
    EXPECT_EQ(doc.lines[1].y1, doc.lines[0].y1);  // clear of the digits, but one row with the other
    EXPECT_NEAR(doc.lines[3].y1 - doc.lines[2].y1, 15, 1e-9);
    EXPECT_GT(doc.lines[2].y1, doc.texts[0].inkBottom);
}

// A figure that does not fit narrows its whole table alike (the columns that share its rows, and
// those sharing rows with them), so that no column looks smaller than its neighbours; a table of
// its own, on other rows and in another column, stays as it is.
TEST_F(PageComposerTest, AFigureThatDoesNotFitNarrowsItsTableAsOne) {
    RightNumber(395, 1000, "123.45");
    RightNumber(480, 1000, "98765.43");  // closer than a blank to the value on its left: it narrows
    RightNumber(480, 1100, "6.78");      // its column below narrows alike
    RightNumber(600, 1100, "9.10");      // another column of the table
    RightNumber(600, 1200, "1.00");
    RightNumber(150, 3000, "4.56");  // another table
    // Labels on either side leave the columns no free room to move into.
    Label(20, 1000, std::string(30, 'x'));
    Label(490, 1000, "x");
    composer.EndDocument();
    const auto& t = rec.documents[0].texts;
    EXPECT_LT(t[1].xScale, t[1].yScale);
    EXPECT_GE(t[1].xScale, kStretchFloor * t[1].yScale);
    for (size_t i : {0, 2, 3, 4}) {
        EXPECT_EQ(t[i].xScale, t[1].xScale) << t[i].text;
        EXPECT_EQ(t[i].yScale, t[1].yScale) << t[i].text;  // narrowed, at the size of the others
    }
    EXPECT_EQ(t[5].xScale, t[5].yScale);
}

// The labels of a table (a block of rows, an indented label too) print at one narrowing: the one
// the longest label needs, so that no label reads smaller than its neighbours. A label of another
// table, a title centred where the labels begin, and the page's header take none of it.
TEST_F(PageComposerTest, TheLabelsOfATableShareTheNarrowingTheLongestNeeds) {
    Label(0, 1000, std::string(37, 'W'));  // 370 units before a value starting at 370
    RightNumber(400, 1000, "1.0");
    Label(0, 1100, "Short");
    Label(50, 1200, std::string(30, 'W'));  // indented, 300 units: fits unnarrowed
    RightNumber(400, 1200, "2.0");
    Label(500, 1100, "Elsewhere");  // another table
    const std::string title = "Centred";
    // Centred on the indented label's start, on the row below the table.
    composer.PlaceText(15, 1300, title,
                       TextPlacement{50, composer.TextWidth(title), false, TextAlign::Centre});
    composer.PlaceText(0, 900, "Header",
                       TextPlacement{0, composer.TextWidth("Header"), false, TextAlign::Left, true});
    composer.EndDocument();
    const auto& t = rec.documents[0].texts;
    ASSERT_EQ(t.size(), 8u);
    EXPECT_LT(t[0].xScale, 1);
    EXPECT_LE(t[0].x + t[0].width + 10 * t[0].yScale, t[1].x + 1e-6);
    for (size_t i : {2u, 3u}) {
        EXPECT_EQ(t[i].yScale, t[0].yScale) << t[i].text;
        EXPECT_EQ(t[i].xScale, t[0].xScale) << t[i].text << " is narrowed as the longest label is";
    }
    for (size_t i : {5u, 6u, 7u}) EXPECT_EQ(t[i].xScale, t[i].yScale) << t[i].text << " is not narrowed";
}

// Two headings of a row keep two blanks between their glyphs, the blanks they carry counted in;
// one blank would read as the break between two words of one heading.
TEST(ComposeRowTest, HeadingsKeepTwoBlanksApart) {
    // Two centred headings 5 units apart; blanks are 10 units.
    std::vector<ComposedText> row = {{0, 100, 50, false, 1, "Start of qtr", true},
                                     {105, 100, 155, false, 1, "At present", true}};
    ComposeRow(row, 800, 10);
    EXPECT_NEAR(row[1].Left() - row[0].Right(), 20, 1e-6);
    // A heading's own leading blank counts: one more blank between them is enough.
    row = {{0, 100, 50, false, 1, "High", true}, {105, 100, 155, false, 1, " Medium", true}};
    ComposeRow(row, 800, 10);
    EXPECT_NEAR(row[1].Left() - row[0].Right() + 10 * row[1].scale, 20, 1e-3);
    // A label beside a heading keeps one blank.
    row = {{0, 100, 0, false, 1, "Label", false}, {105, 100, 155, false, 1, "Heading", true}};
    ComposeRow(row, 800, 10);
    EXPECT_NEAR(row[1].Left() - row[0].Right(), 10, 1e-6);
}

// Two texts of neighbouring rows that share width only at the chosen size (a long label of one
// column and the next column's label half a row lower) stand side by side once the sheet is
// smaller: the sheet prints at the size at which they do, not at the smallest.
// Rules of one row that would come closer than two blanks of the sheet's figures draw in the ends
// that face each other, so that two columns' rules never read as one; a rule with room beside it
// stays as the page drew it.
TEST_F(PageComposerTest, RulesOfARowKeepTwoBlanksApart) {
    RightNumber(700, 3000, "1.00");  // the sheet's figures: a blank is 10 units
    composer.DrawLine(100, 1100, 200, 1100);
    composer.DrawLine(205, 1100, 300, 1100);
    composer.DrawLine(400, 1100, 500, 1100);
    composer.EndDocument();
    const auto& l = rec.documents[0].lines;
    ASSERT_EQ(l.size(), 3u);
    EXPECT_NEAR(l[1].x1 - l[0].x2, 20, 1e-9);
    // The ends that face each other draw in, each by half of what is missing.
    EXPECT_EQ(l[0].x1, 100);
    EXPECT_EQ(l[1].x2, 300);
    EXPECT_NEAR(l[0].x2, 192.5, 1e-9);
    EXPECT_EQ(l[2].x1, 400);
    EXPECT_EQ(l[2].x2, 500);
}

// The two strokes of a double rule draw in alike when only one of them comes close to a neighbour's
// rule: otherwise they would read as two rules.
TEST_F(PageComposerTest, TheStrokesOfADoubleRuleDrawInAlike) {
    RightNumber(700, 3000, "1.00");
    composer.DrawLine(100, 1100, 200, 1100);
    composer.DrawLine(100, 1115, 200, 1115);
    composer.DrawLine(205, 1115, 300, 1115);
    composer.EndDocument();
    const auto& l = rec.documents[0].lines;
    ASSERT_EQ(l.size(), 3u);
    EXPECT_LT(l[0].x2, 200);
    EXPECT_EQ(l[0].x1, l[1].x1);
    EXPECT_EQ(l[0].x2, l[1].x2);
    EXPECT_GE(l[2].x1 - l[1].x2, 20 - 1e-9);
}

// The pages compute a rule's end at a text's edge in single precision, so the strokes of one double
// rule may end a hair apart: they still read as one double rule, drawing in alike beside a
// neighbour's rule and moving off a glyph together, the same distance apart.
TEST_F(PageComposerTest, TheStrokesOfADoubleRuleEndingAHairApartStayOneRule) {
    const double end = 200.1, endInSingle = static_cast<float>(end);
    ASSERT_GT(std::abs(endInSingle - end), kTouching);
    composer.SetFont(plain);
    composer.DrawLine(100, 1100, end, 1100);
    composer.DrawLine(100, 1115, endInSingle, 1115);
    composer.DrawLine(205, 1115, 300, 1115);  // a neighbour's rule beside the lower stroke only
    RightNumber(600.1, 2000, "(12.500)");     // its bracket reaches below the next row's top
    composer.DrawLine(520, 2100, 600.1, 2100);
    composer.DrawLine(520, 2115, static_cast<float>(600.1), 2115);
    composer.EndDocument();
    const auto& l = rec.documents[0].lines;
    ASSERT_EQ(l.size(), 5u);
    EXPECT_LT(l[0].x2, 200) << "drawn in beside the neighbour";
    EXPECT_NEAR(l[0].x2, l[1].x2, 1e-4) << "the strokes end alike";
    EXPECT_GT(l[3].y1, rec.documents[0].texts[0].inkBottom) << "moved below the bracket";
    EXPECT_NEAR(l[4].y1 - l[3].y1, 15, 1e-9) << "the strokes move together";
}

// A rule under a heading wider than itself draws in alike at both ends, so that the heading stays
// centred over it.
TEST_F(PageComposerTest, ARuleUnderAWiderHeadingDrawsInAtBothEnds) {
    RightNumber(700, 3000, "1.00");
    const double w = composer.TextWidth("Heading");  // 70 units, centred on 250: 215 .. 285
    composer.PlaceText(250 - w / 2, 1000, "Heading", TextPlacement{250, w, false, TextAlign::Centre});
    composer.DrawLine(100, 1100, 200, 1100);
    composer.DrawLine(220, 1100, 280, 1100);  // the heading's underline, 5 units short at each end
    composer.EndDocument();
    const auto& l = rec.documents[0].lines;
    ASSERT_EQ(l.size(), 2u);
    EXPECT_GE(l[1].x1 - l[0].x2, 20 - 1e-9);
    EXPECT_NEAR(l[1].x1 + l[1].x2, 500, 1e-9);
}

// Two headings too wide for their columns even at the stretch floor print smaller alone, two of
// their own blanks apart, before the whole sheet does: the sheet's figures keep their size.
TEST_F(PageComposerTest, HeadingsThatDoNotFitPrintSmallerBeforeTheSheetDoes) {
    auto heading = [&](double centre, double y, const std::string& s) {
        const double w = composer.TextWidth(s);
        composer.PlaceText(centre - w / 2, y, s, TextPlacement{centre, w, false, TextAlign::Centre});
    };
    heading(200, 1000, "Average for all");  // 150 units about 200, 100 from the next heading
    heading(300, 1000, "Next heading");
    RightNumber(600, 1100, "123.45");
    composer.EndDocument();
    const auto& t = rec.documents[0].texts;
    ASSERT_EQ(t.size(), 3u);
    EXPECT_LT(t[0].yScale, 1);
    EXPECT_EQ(t[1].yScale, t[0].yScale);
    EXPECT_EQ(t[1].xScale, t[0].xScale);
    EXPECT_GE(t[0].xScale, kStretchFloor * t[0].yScale - 1e-9);
    EXPECT_GE(t[0].yScale, kSmallestSize - 1e-9);
    EXPECT_GE(t[1].x - (t[0].x + t[0].width), 2 * 10 * t[0].yScale - 1e-6);
    EXPECT_EQ(t[2].yScale, 1) << "the figures keep the sheet's size";
    EXPECT_EQ(t[2].xScale, 1);
}

// The lines of a heading print alike: a line that has room takes the narrowing of the line that
// has to give way to its neighbour.
TEST_F(PageComposerTest, TheLinesOfAHeadingNarrowAlike) {
    auto heading = [&](double centre, double y, const std::string& s) {
        const double w = composer.TextWidth(s);
        composer.PlaceText(centre - w / 2, y, s, TextPlacement{centre, w, false, TextAlign::Centre});
    };
    heading(200, 1000, "Average for all");  // runs into the heading beside it
    heading(330, 1000, "Next heading");
    heading(200, 1100, "TLX");  // the second line of the first heading
    composer.EndDocument();
    const auto& t = rec.documents[0].texts;
    ASSERT_EQ(t.size(), 3u);
    EXPECT_LT(t[0].xScale, 1);
    EXPECT_EQ(t[2].xScale, t[0].xScale);
    EXPECT_EQ(t[2].yScale, t[0].yScale);
}

TEST_F(PageComposerTest, TextsSideBySideAtTheSheetsSizeNeedNoRoomUpAndDown) {
    PrintFont big = plain;
    big.size = 14;
    composer.SetFont(big);
    Label(50, 1000, std::string(53, 'x'));  // 530 units, 50 .. 580
    Label(500, 1050, "Heading");            // half a row lower, from 500
    composer.EndDocument();
    const auto& t = rec.documents[0].texts;
    ASSERT_EQ(t.size(), 2u);
    // At the scale f the label ends at 50 + 530 f, clear of 500 from f = 450 / 530 on; the rows'
    // room alone would allow a third.
    EXPECT_NEAR(t[0].yScale, 450 / 530.0, 1e-9);
    EXPECT_EQ(t[1].yScale, t[0].yScale);
}

// A sheet that does not fit at what its rows leave room for prints at a size on a grid of points
// that does not depend on the chosen size, so a larger chosen size never prints it smaller.
TEST_F(PageComposerTest, ALargerChosenSizeNeverPrintsTheSheetSmaller) {
    double last = 0;
    for (int size = 8; size <= 14; ++size) {
        RecordingDevice device("Recorder", 800, 7000, size);  // characters as wide as the size
        PageComposer sheet(device);
        PrintFont font = plain;
        font.size = size;
        sheet.BeginDocument();
        sheet.SetFont(font);
        const std::string label(40, 'W');
        sheet.PlaceText(0, 1000, label, TextPlacement{0, sheet.TextWidth(label), false});
        const std::string value = "12345.67";
        const double w = sheet.TextWidth(value);
        sheet.PlaceText(380 - w, 1000, value, TextPlacement{380, w, true});
        sheet.EndDocument();
        double printed = 0;
        for (const auto& t : device.documents[0].texts) printed = std::max(printed, t.yScale * size);
        EXPECT_GE(printed, last - 1e-9) << size << " points chosen";
        last = printed;
    }
    EXPECT_LT(last, 14);
}

TEST_F(PageComposerTest, AFigureTooWideForTheLimitsStepsTheWholeSheetDown) {
    RightNumber(400, 1000, "123.45");
    RightNumber(460, 1000, "-13954.35%");  // 100 units where 40 are free: more than narrowing gives
    RightNumber(400, 1100, "6.78");
    RightNumber(460, 1100, "9.10");
    // Labels on either side leave the columns no free room to move into.
    Label(20, 1000, std::string(32, 'x'));
    Label(470, 1000, "x");
    composer.EndDocument();
    const auto& t = rec.documents[0].texts;
    const double size = t[0].yScale;
    EXPECT_LT(size, 1);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(t[i].yScale, size) << t[i].text << ": the figures keep one size";
        EXPECT_GE(t[i].xScale, kStretchFloor * t[i].yScale - 1e-9) << t[i].text;
    }
    EXPECT_LE(t[0].x + t[0].width + 2 * 10 * size, t[1].x + 1e-6);
}

// A column of figures with free room beside it moves into it as one column, rather than the whole
// sheet printing smaller: the figures keep two blanks and their size.
TEST_F(PageComposerTest, AColumnMovesIntoFreeRoomBeforeTheSheetShrinks) {
    RightNumber(400, 1000, "123.45");
    RightNumber(460, 1000, "-139.54");  // 70 units where 40 are free: fits once moved two blanks
    RightNumber(400, 1100, "6.78");
    RightNumber(460, 1100, "9.10");
    Label(20, 1000, std::string(32, 'x'));  // the first column cannot move left
    composer.EndDocument();
    const auto& t = rec.documents[0].texts;
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(t[i].yScale, 1) << t[i].text;
        EXPECT_GE(t[i].xScale, kStretchFloor - 1e-9) << t[i].text;
    }
    // The second column moved right as one: its figures still end on one edge.
    EXPECT_GT(t[1].x + t[1].width, 460);
    EXPECT_NEAR(t[1].x + t[1].width, t[3].x + t[3].width, 1e-9);
    EXPECT_LE(t[0].x + t[0].width + 20, t[1].x + 1e-6);
    EXPECT_EQ(t[0].x + t[0].width, 400);
}

// The rules of one row move together, and a rule from the widest figure of its group keeps to
// that figure's edge when the sheet prints smaller; a label beside the rule ends before it.
TEST_F(PageComposerTest, RulesOfOneRowMoveTogetherAndKeepClearOfLabels) {
    PrintFont big = plain;
    big.size = 14;
    composer.SetFont(big);
    RightNumber(300, 1000, "(12.500)");  // reaches below the next row's top at any size
    RightNumber(600, 1000, "12.500");
    Label(20, 1000, std::string(18, 'x'));  // ends at 200, before the figure on its row
    // A total's double rules in two columns, from the left edges of the figures above.
    const double left1 = 300 - composer.TextWidth("(12.500)"), left2 = 600 - composer.TextWidth("12.500");
    composer.DrawLine(left1, 1100, 300, 1100);
    composer.DrawLine(left1, 1115, 300, 1115);
    composer.DrawLine(left2, 1100, 600, 1100);
    composer.DrawLine(left2, 1115, 600, 1115);
    Label(20, 1100, std::string(32, 'y'));  // the total's label below, into the rule's start
    composer.EndDocument();
    const auto& doc = rec.documents[0];
    ASSERT_EQ(doc.lines.size(), 4u);
    EXPECT_GT(doc.lines[0].y1, 1100) << "moved below the bracket";
    EXPECT_EQ(doc.lines[0].y1, doc.lines[2].y1) << "the row's rules at one height";
    EXPECT_EQ(doc.lines[1].y1, doc.lines[3].y1);
    const auto& figure = doc.texts[0];
    EXPECT_NEAR(doc.lines[0].x1, figure.x, 1e-9) << "the rule starts where its figure does";
    for (const auto& t : doc.texts) {
        if (t.text[0] != 'x' && t.text[0] != 'y') continue;
        EXPECT_LE(t.x + t.width, doc.lines[0].x1 + 1e-9) << t.text << " ends before the rule";
    }
}

TEST_F(PageComposerTest, ARowTooCrowdedForTheLimitsScalesTheWholeSheet) {
    Label(0, 1000, std::string(55, 'W'));  // 550 units before a value at 300
    RightNumber(330, 1000, "1.0");
    Label(0, 2000, "Elsewhere");
    composer.EndDocument();
    const auto& t = rec.documents[0].texts;
    EXPECT_LT(t[2].yScale, 1);
    for (const auto& x : t) {
        EXPECT_GE(x.yScale, t[2].yScale * kSmallestSize - 1e-9) << x.text;
        EXPECT_GE(x.xScale, kStretchFloor * x.yScale - 1e-9) << x.text;
    }
    EXPECT_LE(t[0].x + t[0].width + 10 * t[2].yScale, t[1].x + 1e-6);  // a blank of the sheet's size apart
}

// A row of large labels that does not fit even when the sheet is at its smallest size that reads
// (6.5 points for its 10-point text): the labels are then made smaller than the sheet's size as well
// as narrowed, rather than left running into each other.
TEST_F(PageComposerTest, LabelsThatDoNotFitAtTheSmallestSheetPrintSmallerThanTheSheet) {
    PrintFont big = plain;
    big.size = 20;
    composer.SetFont(big);
    // 500 units from 0, and a label from 220: at the sheet's scale f the first needs to end a
    // blank (10 f) before 220, which narrowing to the stretch floor (400 f) allows only for
    // f <= 220 / 410, below the floor of 6.5 / 10.
    Label(0, 1000, std::string(50, 'W'));
    Label(220, 1000, "Reserve");
    composer.SetFont(plain);
    Label(600, 3000, "Elsewhere");
    composer.EndDocument();
    const auto& t = rec.documents[0].texts;
    ASSERT_EQ(t.size(), 3u);
    const double sheet = kSmallestPoints / 10;
    EXPECT_NEAR(t[2].yScale, sheet, 1e-9) << "the sheet at its smallest size";
    // The long label keeps (220 - 10 f) / 500 f of its width; a fifth of its narrowing (the stretch
    // floor's share) is made by the face, the rest by a smaller size.
    const double kept = (220 - 10 * sheet) / (500 * sheet);
    EXPECT_NEAR(t[0].xScale, sheet * kept, 1e-9);
    EXPECT_NEAR(t[0].yScale, sheet * kept / kStretchFloor, 1e-9);
    EXPECT_LT(t[0].yScale, sheet) << "smaller than full height";
    EXPECT_GE(t[0].yScale, sheet * kSmallestSize - 1e-9);
    for (size_t i = 0; i < t.size(); ++i)
        for (size_t j = i + 1; j < t.size(); ++j) {
            const auto &a = t[i], &b = t[j];
            const bool apartUpAndDown = a.inkBottom <= b.inkTop || b.inkBottom <= a.inkTop;
            const bool apartSideways = a.x + a.width <= b.x + 1e-9 || b.x + b.width <= a.x + 1e-9;
            EXPECT_TRUE(apartUpAndDown || apartSideways) << a.text << " overlaps " << b.text;
        }
}

TEST_F(PageComposerTest, AnAbortedJobPrintsNoneOfTheSheetItHeld) {
    Label(50, 100, "Half a page");
    composer.AbortDocument();
    ASSERT_EQ(rec.documents.size(), 1u);
    EXPECT_TRUE(rec.documents[0].aborted);
    EXPECT_TRUE(rec.documents[0].texts.empty());
    EXPECT_EQ(rec.documents[0].sheets, 0);
}

}  // namespace
}  // namespace tlx

namespace tlx {
namespace {

// A column that narrowing alone cannot keep two blanks from its neighbour moves into free room, no
// further than two of its blanks, and narrows for the rest.
TEST_F(PageComposerTest, AColumnMovesTwoBlanksAtMostAndNarrowsForTheRest) {
    // 70 units where 60 are free once the column moves two blanks (20 units): it moves no further
    // and narrows to the 60 units; moved four blanks, it would stand under the next column's heading.
    RightNumber(400, 1000, "123.45");
    RightNumber(460, 1000, "-139.54");
    RightNumber(400, 1100, "6.78");
    RightNumber(460, 1100, "9.10");
    Label(20, 1000, std::string(32, 'x'));  // the first column cannot move left
    composer.EndDocument();
    const auto& t = rec.documents[0].texts;
    ASSERT_EQ(t.size(), 5u);
    EXPECT_EQ(t[1].yScale, 1);
    EXPECT_NEAR(t[1].x + t[1].width, 480, 1e-9) << "moved two blanks";
    EXPECT_NEAR(t[3].x + t[3].width, 480, 1e-9) << "as one column";
    EXPECT_NEAR(t[1].xScale, 60 / 70.0, 1e-9) << "narrowed for the rest";
    EXPECT_NEAR(t[1].x - (t[0].x + t[0].width), 20, 1e-9) << "two blanks from its neighbour";
}

// A column that fits where the page put it only narrowed, but whole once moved into the free room
// beside it, moves: its figures keep their width, as at a smaller size, where they fit whole.
TEST_F(PageComposerTest, AColumnMovesRatherThanNarrowsWhenMovingKeepsItWhole) {
    RightNumber(400, 1000, "123.45");
    RightNumber(480, 1000, "-139.54");  // 70 units where 60 are free: fits narrowed to 0.86
    RightNumber(400, 1100, "6.78");
    RightNumber(480, 1100, "9.10");
    Label(20, 1000, std::string(32, 'x'));  // the first column cannot move left
    composer.EndDocument();
    const auto& t = rec.documents[0].texts;
    ASSERT_EQ(t.size(), 5u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(t[i].yScale, 1) << t[i].text;
        EXPECT_EQ(t[i].xScale, 1) << t[i].text;
    }
    EXPECT_NEAR(t[1].x - (t[0].x + t[0].width), 20, 1e-9) << "two blanks from its neighbour";
    EXPECT_NEAR(t[1].x + t[1].width, t[3].x + t[3].width, 1e-9) << "as one column";
}

// Two tables one above the other, the lower one under headings of its own: a column of the lower
// table that shares some width with one of the upper table moves by its own rows. Moved as one,
// the upper column would have to move right and the lower one left, and both tables would narrow.
TEST_F(PageComposerTest, ATableUnderItsOwnHeadingsMovesItsColumnsApartFromTheTableAbove) {
    RightNumber(400, 1000, "123.45");
    RightNumber(460, 1000, "-139.54");  // 30 units short of two blanks: the columns move apart
    Label(400, 1200, "Heads");          // the lower table's heading
    RightNumber(450, 1300, "77.77");    // under the upper table's second column
    RightNumber(500, 1300, "88.888");   // 30 units short again
    composer.EndDocument();
    const auto& t = rec.documents[0].texts;
    ASSERT_EQ(t.size(), 5u);
    for (size_t i : {0, 1, 3, 4}) {
        EXPECT_EQ(t[i].yScale, 1) << t[i].text;
        EXPECT_EQ(t[i].xScale, 1) << t[i].text;
    }
    EXPECT_GT(t[1].x + t[1].width, 460) << "the upper table's second column moved right";
    EXPECT_LT(t[3].x + t[3].width, 450) << "the lower table's first column moved left";
    EXPECT_GE(t[1].x - (t[0].x + t[0].width), 20 - 1e-9);
    EXPECT_GE(t[4].x - (t[3].x + t[3].width), 20 - 1e-9);
}

// The room a sheet's rows leave at a larger size than the chosen one (the largest a report can be
// chosen at, which the size search weighs every sheet against) counts rows that lie further apart
// than the texts reach at the chosen size: at 8 points two labels one grid row (10.8 points) apart
// are clear of each other, at 14 they are not.
TEST(ComposedSheetTest, RowsLeaveRoomAtALargerSizeAsTheirTextsReachThere) {
    RecordingDevice rec;  // 7000 units high: 756 points
    PrintFont small;
    small.name = "Times New Roman";
    small.size = 8;
    rec.SetFont(small);
    std::vector<SheetItem> items;
    for (double y : {1000.0, 1100.0}) {  // 100 units: 10.8 points
        SheetItem& it = items.emplace_back();
        it.x = 50;
        it.y = y;
        it.text = "Liabilities";
        it.font = small;
        it.placement = TextPlacement{50, rec.TextWidth(it.text), false};
        it.blank = rec.TextWidth(" ");
        it.fontInk = rec.Extents();
        it.ink = rec.TextInk(it.text);
    }
    ComposedSheet sheet(items, 800);
    EXPECT_EQ(sheet.RowRoomScale(1), 1) << "clear of each other at 8 points";
    // The glyphs reach 0.95 of the size from top to bottom, and a rule's room lies between rows.
    EXPECT_NEAR(sheet.RowRoomScale(kLargestPoints / 8), (10.8 - kRuleRoom) / (0.95 * 8), 1e-9);
}

// A page's header that runs into its neighbour prints smaller, never narrower.
TEST_F(PageComposerTest, ATitleThatMustGiveWayPrintsSmallerNotNarrower) {
    const std::string left(40, 'T'), right(40, 'P');
    composer.PlaceText(0, 100, left,
                       TextPlacement{0, composer.TextWidth(left), false, TextAlign::Left, true});
    composer.PlaceText(790 - 400, 100, right,
                       TextPlacement{790, composer.TextWidth(right), false, TextAlign::Right, true});
    composer.EndDocument();
    const auto& t = rec.documents[0].texts;
    ASSERT_EQ(t.size(), 2u);
    for (const auto& text : t) {
        EXPECT_LT(text.xScale, 1);
        EXPECT_DOUBLE_EQ(text.xScale, text.yScale) << "a title keeps its shape";
    }
    EXPECT_LE(t[0].x + t[0].width + 10 * t[0].yScale, t[1].x + 1e-6);
}

// Whether a text prints at the chosen size, neither smaller nor narrowed.
bool AtChosenSize(const RecordingDevice::Text& t) {
    return t.xScale == 1 && t.yScale == 1;
}

// Two figures of one row under one figure of the row above stand in two columns, however much
// width each shares with it: too close together, they move apart as two columns, and the figure
// above moves with the one it stands over, rather than the three narrowing as one column.
TEST_F(PageComposerTest, TwoFiguresOfARowUnderOneAboveMoveApartAsTwoColumns) {
    RightNumber(400, 1000, "-1234567.89");  // 290 .. 400
    RightNumber(340, 1100, "12.34");        // 290 .. 340
    RightNumber(395, 1100, "56.78");        // 345 .. 395: 15 units short of two blanks
    composer.EndDocument();
    const auto& t = rec.documents[0].texts;
    ASSERT_EQ(t.size(), 3u);
    for (const auto& text : t) EXPECT_TRUE(AtChosenSize(text)) << text.text;
    EXPECT_NEAR(t[2].x - (t[1].x + t[1].width), 20, 1e-9) << "two blanks apart";
    EXPECT_NEAR(t[2].x + t[2].width, 395 + 7.5, 1e-9) << "each column moves half the way";
    EXPECT_NEAR(t[0].x + t[0].width, 400 - 7.5, 1e-9) << "the figure above moves with its column";
}

// The two strokes of a double rule end alike on a sheet printed smaller, even where a figure of
// the row below lies nearer the lower stroke than the upper one: that figure is not the rule's.
TEST_F(PageComposerTest, TheStrokesOfADoubleRuleEndAlikeAboveAFigureBelow) {
    RightNumber(400, 1000, "123.45");  // 340 .. 400: the rule ends with it
    composer.DrawLine(330, 1090, 400, 1090);
    composer.DrawLine(330, 1105, 400, 1105);
    RightNumber(370, 1200, "12.3");         // 330 .. 370, a row below the upper stroke's reach
    Label(0, 3000, std::string(110, 'W'));  // too wide for the sheet at its chosen size
    composer.EndDocument();
    const auto& doc = rec.documents[0];
    ASSERT_LT(doc.texts[0].yScale, 1);
    ASSERT_EQ(doc.lines.size(), 2u);
    EXPECT_EQ(doc.lines[0].x1, doc.lines[1].x1);
    EXPECT_EQ(doc.lines[0].x2, doc.lines[1].x2);
    EXPECT_EQ(doc.lines[0].x1, 330) << "no figure's edge to follow";
}

// Texts of neighbouring rows that only touch at the chosen size, to a hair the pages' arithmetic
// leaves, stand side by side there: the sheet prints at the chosen size.
TEST_F(PageComposerTest, TextsThatTouchToAHairKeepTheChosenSize) {
    const std::string label(45, 'x');
    composer.PlaceText(50.0001, 1000, label, TextPlacement{50.0001, composer.TextWidth(label), false});
    Label(500, 1050, "Heading");  // half a row lower, from where the label ends
    composer.EndDocument();
    const auto& t = rec.documents[0].texts;
    ASSERT_EQ(t.size(), 2u);
    for (const auto& text : t) EXPECT_TRUE(AtChosenSize(text)) << text.text;
}

}  // namespace
}  // namespace tlx
