// Every bank and instructor page of the end-to-end fixture games, printed through the print run
// at the report font sizes: no two texts of a row run into each other and none passes the
// printable edge, no glyphs of two rows overlap, no rule strikes a glyph and no text is narrowed or
// made smaller past the limits, figures of a sheet share one size, labels keep a blank from the
// next text on their line, rules of a row lie at one height clear of labels not theirs, the labels
// of a table share one size and the figures of a column one narrowing, and a larger chosen size
// never prints a sheet smaller, by the recording device's own measures (characters as wide as the
// size and face ask).
#include <gtest/gtest.h>

#include <map>

#include "printing/recording_device.h"
#include "printing/size_search.h"
#include "report_print_rig.h"

namespace tlx {
namespace {

class ReportLayoutTest : public ::testing::TestWithParam<test::PrintGameCase> {};

// The average width of a character of the face, as a share of its size (the recording device
// measures every character alike): the wide faces take more room.
double CharShare(const std::string& font) {
    if (font == "DejaVu Sans") return 0.6;
    if (font == "C059") return 0.55;
    if (font == "DejaVu Sans Mono" || font == "Nimbus Mono PS") return 0.6;
    if (font == "URW Bookman") return 0.6;
    return 0.5;
}

// A case's reports as the recording device drew them.
struct RecordedRun {
    std::vector<test::SheetText> texts;
    std::vector<test::SheetLine> lines;
    int condensed = 0, sheets = 0;
    double charWidth = 0;
};

RecordedRun Record(const test::PrintGameCase& c) {
    RecordedRun run;
    // Letter paper's printable width is 576 points over 800 units.
    run.charWidth = c.fontSize * CharShare(c.font) * 800 / 576;
    RecordingDevice device("Recorder", 800, 7000, run.charWidth);
    RegistryStore registry;
    test::PrintGameReports(c, device, registry);
    for (size_t d = 0; d < device.documents.size(); ++d) {
        for (const RecordingDevice::Text& t : device.documents[d].texts) {
            run.texts.push_back({static_cast<int>(d), t.sheet, t.y, t.x, t.width, t.text, t.inkTop,
                                 t.inkBottom, t.xScale, t.yScale, t.font.size, run.charWidth, t.placement});
            run.condensed += t.xScale < 1;
        }
        for (const RecordingDevice::Line& l : device.documents[d].lines)
            run.lines.push_back({static_cast<int>(d), l.sheet, l.x1, l.x2, l.y1});
        run.sheets += device.documents[d].sheets;
    }
    return run;
}

TEST_P(ReportLayoutTest, NoTextRunsIntoAnotherOrOffTheSheet) {
    const test::PrintGameCase c = GetParam();
    const RecordedRun run = Record(c);
    // The eight banks' eleven pages and the seven instructor pages were all printed.
    EXPECT_GE(run.sheets, 8 * 11 + 7);
    // Texts of a row are a blank apart at least (a blank is a character here).
    EXPECT_EQ(test::LayoutFaults(run.texts, 800, run.charWidth * 0.999), "") << test::CaseName(c);
    // A rule is drawn about 0.72 points wide; the grid has 70 rows.
    const double point = 7000 / 756.0;
    const test::SheetFaults faults =
        test::FindSheetFaults(run.texts, run.lines, 0.36 * point, point, 7000 / 70.0, run.charWidth, 800);
    EXPECT_TRUE(faults.Clean()) << test::CaseName(c) << ": " << test::Describe(faults);
    // How small the smallest text of a sheet prints beside the others' is the Qt layout test's to
    // check: here every character is as wide as the widest of a face, so the sizes tell little of a
    // real face.
    if (c.fontSize >= 12) {
        EXPECT_GT(run.condensed, 0) << "large sizes print smaller or condensed";
    }
}

// A larger chosen size never prints a sheet, nor any text of it, smaller or narrower than a
// smaller chosen size does; no title is narrowed and no text drawn twice at any size.
class ReportSizeOrderTest : public ::testing::TestWithParam<test::PrintGameCase> {};

TEST_P(ReportSizeOrderTest, LargerSizeNeverPrintsSmaller) {
    std::map<double, test::SheetSizes> sizes;
    std::map<double, std::vector<test::SheetText>> texts;
    for (double size : test::kSizeOrderSizes) {
        test::PrintGameCase c = GetParam();
        c.fontSize = size;
        texts[size] = Record(c).texts;
        sizes[size] = test::PrintedSheetSizes(texts[size]);
    }
    EXPECT_EQ(test::SmallerAtLarger(sizes), "") << test::CaseName(GetParam());
    // Nor any text of a sheet.
    EXPECT_EQ(test::TextsSmallerAtLarger(texts), "") << test::CaseName(GetParam());
    const test::SizeOrderCounts counts = test::CountSizeOrder(texts, 7000 / 756.0);
    EXPECT_TRUE(counts.Clean()) << test::CaseName(GetParam()) << ": " << counts.Describe();
}

INSTANTIATE_TEST_SUITE_P(FixtureGames, ReportSizeOrderTest, ::testing::ValuesIn(test::SizeOrderCases()),
                         [](const ::testing::TestParamInfo<test::PrintGameCase>& c) {
                             return test::CaseTag(c.param);
                         });

INSTANTIATE_TEST_SUITE_P(FixtureGames, ReportLayoutTest, ::testing::ValuesIn(test::LayoutCases()),
                         [](const ::testing::TestParamInfo<test::PrintGameCase>& c) {
                             return test::CaseTag(c.param);
                         });

}  // namespace
}  // namespace tlx
