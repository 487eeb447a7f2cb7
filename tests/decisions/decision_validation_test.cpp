// Typed decisions: which values sound the tone, what reaches d, the futures rule and number reading.
#include "decisions/decision_validation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>

#include "platform/tone.h"
#include "support/decision_parts.h"

namespace tlx {
namespace {

class DecisionValidationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        parts = test::FirstQuarterParts();
        BuildDecisionTable(parts->model, parts->decisions, parts->edit, boxes);
    }
    // Types text into the row's box and validates it; returns the cancel flag.
    bool Type(int row, const std::string& text, bool cancelIn = false) {
        boxes.DecBox(row) = text;
        bool cancel = cancelIn;
        DecBox_validate(parts->decisions, parts->edit, parts->model.d, boxes, static_cast<int16_t>(row),
                        cancel);
        return cancel;
    }
    std::unique_ptr<test::DecisionParts> parts;
    DecisionBoxes boxes;
    int tones = 0;
    ScopedToneSink sink{[this](int hz, int ms) {
        EXPECT_EQ(hz, 1000);
        EXPECT_EQ(ms, 100);
        ++tones;
    }};
};

struct TypedCase {
    int row;
    const char* text;
    bool tone;
    double stored;  // d(1, decision) afterwards, as single, for a value taken; a refused one leaves d
};

TEST_F(DecisionValidationTest, WhichTypedValuesSoundTheTone) {
    // Economy 1 in 1.1: prime 8.00..9.70, money market at least 5.55.
    // clang-format off
    const TypedCase cases[] = {
        {2, "8", false, 0.08},
        {2, "7.999", true, 0},          // more decimals than the row shows: refused, d keeps 0.08
        {2, "7.998", true, 0},
        {2, "9.7009", true, 0},
        {2, "9.50", false, 0.095},      // trailing zeros are no decimals
        {2, "9.701", true, 0},
        {2, "abc", true, 0},            // no number at all
        {2, " 8.5xyz", true, 0},        // a number followed by more is no number
        {2, " 8.5 ", false, 0.085},     // blanks around it are
        {26, "5.5", true, 0},           // money market: a minimum only
        {26, "50", false, 0.5},
        {27, "10.5", true, 0},          // "q" budget 0..9.999
        {27, "9.9995", true, 0},        // three decimals shown, so three taken
        {27, "9.999", false, 9.999},
        {14, "100", true, 0},           // "i" credit card fee up to 99.99 percent
        {9, "81", true, 0},             // "r" with scale 1: the percent itself
        {9, "80", false, 80},
        {22, "99999", false, 99999},    // new CDs: open in the table, bounded by the model's scale
        {22, "123456", true, 0},
        {22, "-5", true, 0},
        {20, "99", false, 99},          // regular credit: stops where its twin does
        {20, "500", true, 0},
        {17, "100", true, 0},           // commercial credit stops at 99
        {53, "-1", false, -1},          // automatic futures: no effective minimum
        {52, "10000", true, 0},
        {72, "5000", false, 5000},      // maximum limits: up to the model's scale
        {72, "100000", true, 0},
        {26, "99.99", false, 0.9999},   // money market: a minimum, and a rate below 100 percent
        {26, "100", true, 0},
    };
    // clang-format on
    for (const TypedCase& c : cases) {
        tones = 0;
        const int k = parts->decisions.gdecrows(c.row).DecisionNumber;
        const Single before = parts->model.d(1, k);
        const Single valueBefore = parts->decisions.gdecrows(c.row).Value;
        const bool cancel = Type(c.row, c.text);
        SCOPED_TRACE(std::to_string(c.row) + " \"" + c.text + "\"");
        EXPECT_EQ(tones, c.tone ? 1 : 0);
        EXPECT_EQ(cancel, c.tone);
        // A refused value reaches neither the row nor d: both keep the last accepted value.
        EXPECT_EQ(double(parts->model.d(1, k)), c.tone ? double(before) : double(Single(c.stored)));
        if (c.tone) {
            EXPECT_EQ(double(parts->decisions.gdecrows(c.row).Value), double(valueBefore));
        }
    }
}

// Rows of every kind take what their remark or the table names, and no more: codes, whole
// numbers where the row shows whole numbers, 0 for no order or flag, -1 for automatic futures.
TEST_F(DecisionValidationTest, RowsTakeWhatTheirRemarkOrTableNames) {
    // clang-format off
    const TypedCase cases[] = {
        {31, "3", false, 3},          {31, "0", false, 0},        {31, "5", true, 0},   // "0,1,2 or 3"
        {31, "1.5", true, 0},
        {83, "9", false, 9},          {83, "0", false, 0},        {83, "4", true, 0},   // "1,5,8 or 9"
        {57, "2", false, 2},          {57, "3", true, 0},                               // "1 or 2"
        {60, "5", false, 5},          {60, "9", true, 0},                               // "1,2,3,4 or 5"
        {81, "2.1", false, 2.1},      {81, "1.1", true, 0},       {81, "0", false, 0},  // sale maturity
        {81, "6.1", true, 0},
        {11, "4", false, 4},          {11, "-3", true, 0},        {12, "5", true, 0},   // policies 0..4
        {12, "100000000000", true, 0},
        {29, "9", false, 9},          {29, "25", true, 0},        {30, "2.5", true, 0}, // branches
        {34, "99", false, 0.99},      {34, "150", true, 0},                             // officer effort
        {8, "999", false, 999},       {8, "-500", true, 0},                             // "Range 0<->999"
        {17, "2.5", true, 0},                                                           // whole cents
        {14, "-1", true, 0},                                                            // card fee 0..99.99
        {53, "-1", false, -1},        {53, "-2", true, 0},        {53, "-0.5", true, 0},
        {52, "-1", true, 0},
        {55, "9.99", false, 9.99},    {55, "10", true, 0},                              // dividend
    };
    // clang-format on
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + " \"" + c.text + "\"");
        const int k = parts->decisions.gdecrows(c.row).DecisionNumber;
        parts->model.d(1, k) = 0.25;
        tones = 0;
        EXPECT_EQ(Type(c.row, c.text), c.tone);
        EXPECT_EQ(tones, c.tone ? 1 : 0);
        EXPECT_EQ(double(parts->model.d(1, k)), c.tone ? 0.25 : double(Single(c.stored)));
    }
}

// An emptied box is 0, checked as a typed 0: refused where 0 lies outside the row's limits (d
// keeps its value), stored where the row takes 0. Blanks alone are an emptied box too.
TEST_F(DecisionValidationTest, EmptiedBoxIsZero) {
    // clang-format off
    const TypedCase cases[] = {
        {2, "", true, 0},       // prime 8.00..9.70
        {2, "  ", true, 0},
        {26, "", true, 0},      // money market: a minimum only
        {22, "", false, 0},     // new CDs
        {22, "\t", false, 0},
        {34, "", false, 0},     // officer effort, shown as nothing at 0
        {81, "", false, 0},     // sale maturity: 0 is no sale
        {83, "", false, 0},     // sale type: 0 is none
        {53, "", false, 0},     // futures sold
    };
    // clang-format on
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + " \"" + c.text + "\"");
        const int k = parts->decisions.gdecrows(c.row).DecisionNumber;
        parts->model.d(1, k) = 0.25;
        tones = 0;
        EXPECT_EQ(Type(c.row, c.text), c.tone);
        EXPECT_EQ(tones, c.tone ? 1 : 0);
        EXPECT_EQ(double(parts->model.d(1, k)), c.tone ? 0.25 : 0.0);
    }
}

// A number beyond any single is refused and stored nowhere: d never receives an infinity.
TEST_F(DecisionValidationTest, NumberBeyondSingleRangeIsRefusedAndNotStored) {
    Type(22, "40");
    const std::string huge = "1" + std::string(400, '0');
    for (const std::string& text : {std::string("1e39"), "-" + huge, huge}) {
        tones = 0;
        EXPECT_TRUE(Type(22, text)) << text;
        EXPECT_EQ(tones, 1);
        EXPECT_EQ(double(parts->model.d(1, 49)), 40.0);
    }
}

struct RefusalCase {
    int row;
    const char* text;
    const char* why;  // "" when the value is taken
};

// A refused value says why in the row's own terms: its name (led by its heading where the label
// alone is short or repeated) and its limits as the row shows its values. A taken value leaves
// the text alone.
TEST_F(DecisionValidationTest, RefusalSaysWhyInTheRowsTerms) {
    // Economy 1 in 1.1: prime 8.00..9.70, money market at least 5.55.
    // clang-format off
    const RefusalCase cases[] = {
        {2, "25", "Prime Loans Interest Rate must lie within 8.00 and 9.70"},
        {2, "abc", "Prime Loans Interest Rate: \"abc\" is not a number"},
        {2, "9,75", "Prime Loans Interest Rate: \"9,75\" is not a number; use a point for decimals"},
        {2, " 9.7 ", ""},
        {26, "5.5", "Money Market Savings Rate must lie within 5.55 and 99.99"},
        {14, "100", "Credit Card Fee must lie within 0.00 and 99.99"},
        {16, "10", "Commercial Checking, Charge per Item must lie within 0.0 and 9.9"},
        {19, "10", "Regular Checking, Charge per Item must lie within 0.0 and 9.9"},
        {17, "100", "Credit each $100 average balance must be a whole number within 0 and 99"},
        {20, "100", "Credit each $100 minimum balance must be a whole number within 0 and 99"},
        {9, "81", "Sell Current Loans must lie within 0 and 80"},
        {8, "-500", "Sell Old Loans must lie within 0 and 999"},
        {50, "1000", "Syndicated Loans, Bought must lie within 0 and 999"},
        {52, "10000", "Futures Contracts, Bought must lie within 0 and 9,999"},
        {53, "-2", "Futures Contracts, Sold must lie within 0 and 9,999, or -1 for automatic futures"},
        {58, "100", "Stock, Amount must lie within 0 and 99"},
        {86, "100000", "Sale 2, Amount must lie within 0.000 and 99,999.000"},
        {86, "1,500", ""},              // thousands grouped as the row shows them
        {86, "12,345.5", ""},
        {86, "1,234,567.5", "Sale 2, Amount must lie within 0.000 and 99,999.000"},
        {86, "10,5", "Sale 2, Amount: \"10,5\" is not a number; use a point for decimals"},
        {86, "99,99", "Sale 2, Amount: \"99,99\" is not a number; use a point for decimals"},
        {86, "1,23,456", "Sale 2, Amount: \"1,23,456\" is not a number; type it without commas"},
        {27, "1,500", "Business Development Budget: \"1,500\" is not a number; type it without commas, with a point for decimals"},
        {2, "", "Prime Loans Interest Rate must lie within 8.00 and 9.70"},
        {85, "1.1", "Sale 2, Maturity Year and Quarter must be a quarter from 2.1 to 5.4 (year.quarter, quarter 1 to 4), or 0 for no sale"},
        {22, "1e39", "90 Day CD's: \"1e39\" is not a number"},
        {22, "100000", "90 Day CD's must lie within 0 and 99,999"},
        {31, "7", "Expenses and Allocations, Salary Policy must be 0, 1, 2 or 3"},
        {87, "4", "Sale 2, Type must be 1, 5, 8 or 9 (0 for none)"},
        {57, "3", "Stock, Flag must be 1 or 2 (0 for none)"},
        {11, "5", "General Credit Policy must be a whole number within 0 and 4"},
        {31, "3", ""},
    };
    // clang-format on
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + " \"" + c.text + "\"");
        boxes.DecBox(c.row) = c.text;
        bool cancel = false;
        std::string why = "untouched";
        DecBox_validate(parts->decisions, parts->edit, parts->model.d, boxes, static_cast<int16_t>(c.row),
                        cancel, &why);
        EXPECT_EQ(cancel, *c.why != 0);
        EXPECT_EQ(why, *c.why ? std::string(c.why) : std::string("untouched"));
    }
}

// The real-estate rate's limits follow the quarter's market; the message names them as the
// row's remark does.
TEST_F(DecisionValidationTest, RefusalAgreesWithTheRowsRemark) {
    for (int row : {3, 4, 5, 7}) {
        const std::string remark = boxes.DecRem(row);  // "Range a<->b"
        ASSERT_EQ(remark.rfind("Range ", 0), 0u) << row;
        const size_t arrow = remark.find("<->");
        const std::string expected = remark.substr(6, arrow - 6) + " and " + remark.substr(arrow + 3);
        boxes.DecBox(row) = "0";
        bool cancel = false;
        std::string why;
        DecBox_validate(parts->decisions, parts->edit, parts->model.d, boxes, static_cast<int16_t>(row),
                        cancel, &why);
        EXPECT_TRUE(cancel) << row;
        EXPECT_NE(why.find(" must lie within " + expected), std::string::npos) << why;
    }
    EXPECT_EQ(DecisionRowName(parts->decisions, 7), "Real Estate Loans, Interest Rate");
}

struct FuturesCase {
    int row;
    const char* text;
    bool clearsOther;
};

TEST_F(DecisionValidationTest, FuturesBoughtAndSoldExcludeEachOther) {
    const FuturesCase cases[] = {
        {52, "2", true},
        {53, "-1", true},
        {53, "12", true},
        {52, "0", false},
        // Whole contracts only, and no more than the maximum: a refused value clears nothing.
        {52, "1.5", false},
        {52, "0.5", false},
        {53, "-0.5", false},
        {52, "10000", false},
    };
    for (const FuturesCase& c : cases) {
        const int other = c.row == 52 ? 53 : 52;
        parts->decisions.gdecrows(other).Value = 7;
        boxes.DecBox(other) = "7";
        parts->model.d(1, parts->decisions.gdecrows(other).DecisionNumber) = 7;
        Type(c.row, c.text);
        SCOPED_TRACE(std::to_string(c.row) + " \"" + c.text + "\"");
        EXPECT_EQ(boxes.DecBox(other), c.clearsOther ? "0" : "7");
        EXPECT_EQ(double(parts->decisions.gdecrows(other).Value), c.clearsOther ? 0.0 : 7.0);
        // The cleared decision reaches d only when the grid is committed.
        EXPECT_EQ(double(parts->model.d(1, parts->decisions.gdecrows(other).DecisionNumber)), 7.0);
    }
}

TEST_F(DecisionValidationTest, TypedRealEstateRateIsStoredAsItsSingle) {
    Type(7, "9.85");
    const float stored = parts->model.d(1, 9).f();
    unsigned char bytes[4];
    std::memcpy(bytes, &stored, 4);
    EXPECT_EQ(bytes[0], 0x5F);
    EXPECT_EQ(bytes[1], 0xBA);
    EXPECT_EQ(bytes[2], 0xC9);
    EXPECT_EQ(bytes[3], 0x3D);
}

// A zero typed with a sign, or pasted with its line break, is the 0 the box shows: the decision
// file holds the bits of 0, never those of -0, which the form would show as 0 but store otherwise.
TEST_F(DecisionValidationTest, AZeroIsStoredAsTheZeroTheBoxShows) {
    // New CDs (row 22) and futures sold (53) take 0; the value before is 5.
    for (const char* text : {"-0", "-0.00", "+0", "-.0", "0\r\n", " -0 "}) {
        for (int row : {22, 53}) {
            SCOPED_TRACE(std::string(text) + " in row " + std::to_string(row));
            const int k = parts->decisions.gdecrows(row).DecisionNumber;
            ASSERT_FALSE(Type(row, "5"));
            ASSERT_FALSE(Type(row, text));
            const float stored = parts->model.d(1, k).f();
            uint32_t bits = 1;
            std::memcpy(&bits, &stored, 4);
            EXPECT_EQ(bits, 0u);
            EXPECT_FALSE(std::signbit(double(parts->decisions.gdecrows(row).Value)));
        }
    }
}

TEST_F(DecisionValidationTest, HeadingBoxWritesNothing) {
    Type(1, "5");
    for (int k = 0; k <= 125; ++k) EXPECT_EQ(double(parts->model.d(1, k)), 0.0) << k;
    EXPECT_EQ(tones, 0);
}

// The whole text is the number, or there is none: never its leading digits.
TEST(ReadTypedNumberTest, TakesOnlyAWholeNumber) {
    const struct {
        const char* text;
        std::optional<double> value;
        const char* hint;
    } cases[] = {
        {"7.5", 7.5, ""},
        {" 7.5\t", 7.5, ""},
        {"+3", 3, ""},
        {"-1", -1, ""},
        {".5", 0.5, ""},
        {"-.5", -0.5, ""},
        {"12.", 12, ""},
        {"0009.85", 9.85, ""},
        {"9,75", std::nullopt, "use a point for decimals"},
        {"11,75", std::nullopt, "use a point for decimals"},
        {"12,5", std::nullopt, "use a point for decimals"},
        {"1,500", std::nullopt, "type it without commas, with a point for decimals"},
        {"1,234,567", std::nullopt, "type it without commas"},
        {"10.5abc", std::nullopt, ""},
        {"10.60.5", std::nullopt, ""},
        {"abc", std::nullopt, ""},
        {"Range 11.41<->13.31", std::nullopt, ""},
        {"1e3", std::nullopt, ""},
        {"1 000", std::nullopt, ""},
        {"--3", std::nullopt, ""},
        {"+-3", std::nullopt, ""},
        {".", std::nullopt, ""},
        {"-", std::nullopt, ""},
        {"", std::nullopt, ""},
        {"   ", std::nullopt, ""},
        {"a,b", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        std::string hint = "untouched";
        EXPECT_EQ(ReadTypedNumber(c.text, &hint), c.value) << '"' << c.text << '"';
        EXPECT_EQ(hint, c.hint) << '"' << c.text << '"';
    }
}

// A row that shows its figures with thousands grouped takes them back so: digit groups of three
// after a first group of one to three digits, before the point. Any other comma is no number, with
// the hint a row without grouping gives.
TEST(ReadTypedNumberTest, TakesThousandsGroupedAsTheRowShowsThem) {
    const struct {
        const char* text;
        std::optional<double> value;
        const char* hint;
    } cases[] = {
        {"99,998", 99998, ""},
        {"1,234,567.5", 1234567.5, ""},
        {"12,345.500", 12345.5, ""},
        {"-1,000", -1000, ""},
        {"+1,000", 1000, ""},
        {" 1,500\n", 1500, ""},
        {"1500", 1500, ""},
        {"10,5", std::nullopt, "use a point for decimals"},
        {"99,99", std::nullopt, "use a point for decimals"},
        {"1,23,456", std::nullopt, "type it without commas"},
        {"1234,567", std::nullopt, "type it without commas, with a point for decimals"},
        {"0,500", std::nullopt, "type it without commas, with a point for decimals"},
        {"1,000,", std::nullopt, "type it without commas"},
        {",500", std::nullopt, "type it without commas, with a point for decimals"},
        {"1,500.2,5", std::nullopt, "type it without commas"},
        {"1,500.25.", std::nullopt, ""},
        {"1,,500", std::nullopt, "type it without commas"},
        {"1, 500", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        std::string hint = "untouched";
        EXPECT_EQ(ReadTypedNumber(c.text, &hint, true), c.value) << '"' << c.text << '"';
        EXPECT_EQ(hint, c.hint) << '"' << c.text << '"';
    }
}

// A heading that names a total sums the rows under it, in display units.
TEST_F(DecisionValidationTest, OfficerEffortRowsAreTotalled) {
    const auto group = TotalledRowsOf(parts->decisions, 40);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->heading, 33);
    EXPECT_EQ(group->first, 34);
    EXPECT_EQ(group->last, 48);
    EXPECT_EQ(group->total, 100);
    EXPECT_FALSE(TotalledRowsOf(parts->decisions, 32));
    EXPECT_FALSE(TotalledRowsOf(parts->decisions, 50));
    EXPECT_FALSE(TotalledRowsOf(parts->decisions, 33));
    for (int r = 34; r <= 48; ++r) Type(r, r == 34 ? "86" : "5");
    EXPECT_EQ(TotalText(parts->decisions, *group), "Allocation of Officer Effort now totals 156, not 100");
    Type(34, "30");
    EXPECT_EQ(TotalText(parts->decisions, *group), "Allocation of Officer Effort now totals 100");
}

TEST(ReadLeadingNumberTest, ReadsTheNumberAtTheStart) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"7.5", 7.5},
        {" 7.5", 7.5},
        {"7.5abc", 7.5},
        {"abc", 0},
        {"", 0},
        {"-1", -1},
        {".5", 0.5},
        {"-.5", -0.5},
        {"1.2.3", 1.2},
        {"1e2", 100},
        {"1e", 1},
        {"1e+", 1},
        {"2.5e-1", 0.25},
        {"7,5", 7},
        {"+3", 3},
        {"--3", 0},
        {".", 0},
        {"-", 0},
        {"4.", 4},
        {"\t12", 12},
        {"0009.85", 9.85},
        {"1e-400", 0},
        // Grouping commas as the form shows amounts; any other comma ends the number.
        {"1,500", 1500},
        {"12,345.500", 12345.5},
        {"-1,500", -1500},
        {"1,234,567", 1234567},
        {"1500,000", 1500},
        {"0,500", 0},
        {"1,50", 1},
        {"1,5000", 1},
        {"1,500,", 1500},
        {",500", 0},
        {"1,500,00", 1500},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadLeadingNumber(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
}  // namespace tlx
