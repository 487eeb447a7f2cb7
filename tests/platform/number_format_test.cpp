// Every pattern of the decision form pinned with zero, negatives, halves and grouping.
#include "platform/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/developer_sheet.h"
#include "support/decimal_comma.h"

namespace tlx {
namespace {

struct Case {
    const char* pattern;
    double value;
    const char* expected;
};

TEST(NumberFormatTest, PatternsOfTheDecisionForm) {
    const Case cases[] = {
        // "#0.00": at least one integer digit, two decimals.
        {"#0.00", 0, "0.00"},
        {"#0.00", 7.5, "7.50"},
        {"#0.00", 0.125, "0.13"},
        {"#0.00", -0.125, "-0.13"},
        {"#0.00", -0.5, "-0.50"},
        {"#0.00", 12345.678, "12345.68"},
        {"#0.00", 9.995, "10.00"},
        {"#0.00", -0.004, "0.00"},
        // "###,###,##0": whole numbers grouped by thousands.
        {"###,###,##0", 0, "0"},
        {"###,###,##0", 999, "999"},
        {"###,###,##0", 1000, "1,000"},
        {"###,###,##0", 1234567, "1,234,567"},
        {"###,###,##0", 123456789, "123,456,789"},
        {"###,###,##0", 1234567890, "1,234,567,890"},
        {"###,###,##0", -1234, "-1,234"},
        {"###,###,##0", 2.5, "3"},
        {"###,###,##0", -2.5, "-3"},
        {"###,###,##0", 999.5, "1,000"},
        {"###,###,##0", -0.4, "0"},
        // "0"
        {"0", 0, "0"},
        {"0", 4, "4"},
        {"0", 0.5, "1"},
        {"0", 1.5, "2"},
        {"0", -1.5, "-2"},
        {"0", 12345, "12345"},
        // "0.0"
        {"0.0", 0, "0.0"},
        {"0.0", 2.3, "2.3"},
        {"0.0", 4.45, "4.5"},
        {"0.0", -4.45, "-4.5"},
        {"0.0", 0.04, "0.0"},
        {"0.0", 1234.56, "1234.6"},
        // "##0.000"
        {"##0.000", 0, "0.000"},
        {"##0.000", 1.5, "1.500"},
        {"##0.000", 0.0005, "0.001"},
        {"##0.000", -9.9995, "-10.000"},
        {"##0.000", 1234.5, "1234.500"},
        // "#0"
        {"#0", 0, "0"},
        {"#0", 45, "45"},
        {"#0", 44.5, "45"},
        {"#0", -44.5, "-45"},
        {"#0", 0.4, "0"},
        // "#": a zero shows nothing.
        {"#", 0, ""},
        {"#", 0.4, ""},
        {"#", -0.4, ""},
        {"#", 0.5, "1"},
        {"#", 25, "25"},
        {"#", -25.5, "-26"},
        {"#", 1234, "1234"},
        // "0.00"
        {"0.00", 0, "0.00"},
        {"0.00", 1.005, "1.01"},
        {"0.00", -1.005, "-1.01"},
        {"0.00", 9.99, "9.99"},
        {"0.00", 0.001, "0.00"},
        // "###,##0.000"
        {"###,##0.000", 0, "0.000"},
        {"###,##0.000", 12.3456, "12.346"},
        {"###,##0.000", 1234.5, "1,234.500"},
        {"###,##0.000", -99999, "-99,999.000"},
        {"###,##0.000", 0.0125, "0.013"},
        {"###,##0.000", 999999.9996, "1,000,000.000"},
        // The remark patterns (the box pattern without its first character).
        {"0.00", 8, "8.00"},
        {"##,###,##0", 999, "999"},
        {"##,###,##0", 12345, "12,345"},
        // Large and tiny magnitudes come out as plain digits.
        {"0", 1e20, "100000000000000000000"},
        {"0.00", 1e-20, "0.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatNumber(c.value, c.pattern), c.expected) << c.pattern << " " << c.value;
}

// A single is rounded on the decimal text it was typed as, not on its binary expansion.
TEST(NumberFormatTest, SinglesRoundAsTyped) {
    EXPECT_EQ(FormatNumber(Single(0.145), "0.00"), "0.15");  // 0.14499999582... as a float
    EXPECT_EQ(FormatNumber(Single(-0.145), "0.00"), "-0.15");
    EXPECT_EQ(FormatNumber(Single(9.85), "#0.00"), "9.85");
    EXPECT_EQ(FormatNumber(Single(0.0985) * 100.0, "#0.00"), "9.85");
    EXPECT_EQ(FormatNumber(Single(7.125), "#0.00"), "7.13");
    EXPECT_EQ(FormatNumber(Single(4.45), "0.0"), "4.5");
    EXPECT_EQ(FormatNumber(Single(2.2), "0.0"), "2.2");
    EXPECT_EQ(FormatNumber(Single(0.0), "#"), "");
}

TEST(NumberFormatTest, NonFiniteValuesAreNamed) {
    EXPECT_EQ(FormatNumber(std::numeric_limits<double>::quiet_NaN(), "0.00"), "NaN");
    EXPECT_EQ(FormatNumber(HUGE_VAL, "#"), "Infinity");
    EXPECT_EQ(FormatNumber(-HUGE_VAL, "###,##0.000"), "-Infinity");
}

// A figure is written with the point whatever number locale the C library was left in (the
// desktop's, which may write 1,5).
TEST(NumberFormatTest, FiguresKeepThePointUnderADecimalComma) {
    test::DecimalCommaNumbers comma;
    ASSERT_TRUE(comma.Active()) << comma.Problem();
    EXPECT_EQ(FormatReportNumber(1234.5f, ""), "1234.5");
    EXPECT_EQ(FormatReportNumber(0.05f, ""), "0.05");
    EXPECT_EQ(FormatReportNumber(-7.900001f, ""), "-7.900001");
    EXPECT_EQ(FormatReportNumber(2.25, ""), "2.25");
    EXPECT_EQ(FormatReportNumber(12.5f, "##0.000"), "12.500");
    EXPECT_EQ(DumpNumber(1.5, "0.00"), "1.50");
    EXPECT_EQ(DumpNumber(-0.25, "00.000"), "-00.250");
}

TEST(NumberFormatTest, UnknownPatternIsRefused) {
    for (const char* p : {"", "0.0,0", "0%", "abc", ".", "0.0.0"})
        EXPECT_THROW(FormatNumber(1.0, p), FormatPatternError) << p;
}

}  // namespace
}  // namespace tlx
