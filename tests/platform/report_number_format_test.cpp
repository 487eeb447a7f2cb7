// Every pattern of the report pages pinned with zero, negatives, halves, percent and literals.
#include <gtest/gtest.h>

#include "platform/number_format.h"

namespace tlx {
namespace {

struct Case {
    const char* pattern;
    float value;
    const char* expected;
};

TEST(ReportNumberFormatTest, PatternsOfTheReportPages) {
    const Case cases[] = {
        // The amount pattern: brackets for negatives, no integer digit below 1.
        {"#####.000;(#####.000)", 12.5f, "12.500"},
        {"#####.000;(#####.000)", -12.5f, "(12.500)"},
        {"#####.000;(#####.000)", 0.0f, ".000"},
        {"#####.000;(#####.000)", 0.4f, ".400"},
        {"#####.000;(#####.000)", -0.0001f, "(.000)"},
        {"#####.000;(#####.000)", 1234567.0f, "1234567.000"},
        {"####.00;(####.00)", -3.456f, "(3.46)"},
        {"#0.00", 3.14159f, "3.14"},
        {"#0.00", 0.5f, "0.50"},
        {"#0.00", -2.345f, "-2.35"},
        {"0.00", -0.0001f, "-0.00"},
        {"##0.00%", 0.1234f, "12.34%"},
        {"#0.00%", 0.00125f, "0.13%"},
        {"#0.00%", -0.05f, "-5.00%"},
        {"##.0%", 0.0f, ".0%"},
        {"###,###,##0", 1234.0f, "1,234"},
        {"###,###,##0", 0.0f, "0"},
        {"###,###,##0", -1234567.0f, "-1,234,567"},
        {"$###0.00", 12.5f, "$12.50"},
        {"$###0.00", -12.5f, "-$12.50"},
        {"###0.", 12.4f, "12."},
        {"#0.", 0.0f, "0."},
        {"0.#", 5.0f, "5."},
        {"0.#", 5.25f, "5.3"},
        {"#.#", 0.0f, "."},
        {"###", 0.0f, ""},
        {"###", 1234.0f, "1234"},
        {" 0", 5.0f, "5"},
        {"0", 2.5f, "3"},
        {"0", -2.5f, "-3"},
        {"#.000", 0.5f, ".500"},
        {".00", 12.5f, "12.50"},
        {"###.000", 0.5f, ".500"},
        {"0.0000", 0.12345f, "0.1235"},
        {"0.000000", 0.0f, "0.000000"},
        {"##0", 7.0f, "7"},
        // The export pattern and the quarter of file names.
        {"0.000", -12.5f, "-12.500"},
        {"0.", 12.4f, "12."},
        {"0-0", 23.0f, "2-3"},
        {"0-0", 44.0f, "4-4"},
        {"0-0", 5.0f, "0-5"},
        // A pattern without placeholders shows its literal characters.
        {"abc", 5.0f, "abc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatReportNumber(c.value, c.pattern), c.expected)
            << "pattern \"" << c.pattern << "\" value " << c.value;
}

TEST(ReportNumberFormatTest, ValueTakenAsItsShortestDecimal) {
    // 1.005 held in single precision is shown as typed, rounding the half up.
    EXPECT_EQ(FormatReportNumber(1.005f, "0.00"), "1.01");
    EXPECT_EQ(FormatReportNumber(2.3f, "0.0"), "2.3");
    EXPECT_EQ(FormatReportNumber(0.1234, "0.000"), "0.123");
}

TEST(ReportNumberFormatTest, EmptyPatternIsTheGeneralForm) {
    const Case cases[] = {
        {"", 5.25f, "5.25"}, {"", 5.0f, "5"},     {"", 0.0f, "0"},
        {"", 0.05f, "0.05"}, {"", -12.0f, "-12"}, {"", 1234567.0f, "1234567"},
        {"", 0.1f, "0.1"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatReportNumber(c.value, c.pattern), c.expected) << c.value;
    // Rates of the decision echo: 100 times a stored rate, rounded to single, shown to the seven
    // digits a single holds.
    EXPECT_EQ(FormatReportNumber(Single(100 * double(Single(0.0525))), ""), "5.25");
    EXPECT_EQ(FormatReportNumber(Single(100 * double(Single(0.079))), ""), "7.900001");
    EXPECT_EQ(FormatReportNumber(12345678.0f, ""), "12345680");
    EXPECT_EQ(FormatReportNumber(0.1, ""), "0.1");
    EXPECT_EQ(FormatReportNumber(-0.0f, ""), "0");
}

}  // namespace
}  // namespace tlx
