// The text of a quarter's label: year.quarter with one decimal for every quarter of the tables,
// nothing outside them, and the rounding of a value between labels.
#include "state/period_tables.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tlx {
namespace {

TEST(QuarterLabelTextTest, EveryQuarterOfTheTablesReadsAsYearDotQuarter) {
    auto model = std::make_unique<ModelState>();
    InitPeriodTables(*model);
    // Most labels are a little below their decimal (2.1 is 2.0999999): cut off, they would read 2.0.
    for (int c = -1; c <= 25; ++c)
        EXPECT_EQ(CycleLabelText(*model, c),
                  std::to_string(model->gcycleyear(c)) + "." + std::to_string(model->gcyclequarter(c)))
            << c;
    const struct {
        int cycle;
        const char* text;
    } pinned[] = {{-1, "0.3"}, {0, "0.4"},  {1, "1.1"}, {5, "2.1"}, {7, "2.3"},
                  {17, "5.1"}, {25, "7.1"}, {-2, ""},   {26, ""},   {40, ""}};
    for (const auto& p : pinned) EXPECT_EQ(CycleLabelText(*model, p.cycle), p.text) << p.cycle;
}

// A quarter written by hand into a setting need not be a label: it is rounded half away from zero
// on the value itself.
TEST(QuarterLabelTextTest, AValueBetweenLabelsIsRoundedToOneDecimal) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {2.25, "2.3"}, {2.35f, "2.3"}, {-0.25, "-0.3"}, {-0.04, "0.0"},
        {6, "6.0"},    {5.1f, "5.1"},  {44.44, "44.4"},
    };
    for (const auto& c : cases) EXPECT_EQ(QuarterLabelText(c.value), c.text) << c.value;
}

}  // namespace
}  // namespace tlx
