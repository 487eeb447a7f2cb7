// Typed decisions: which values sound the tone, what reaches d, the futures rule and number reading.
#include "decisions/decision_validation.h"

#include <gtest/gtest.h>

#include <cstring>

#include "commands/game_state.h"
#include "platform/tone.h"
#include "state/economy.h"
#include "state/period_tables.h"

namespace tlx {
namespace {

class DecisionValidationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        gs = MakeGameState();
        InitPeriodTables(gs->model);
        LoadEconomy1(gs->model);
        gs->decisions.gdecyear = 1;
        gs->decisions.gdecquarter = 1;
        gs->edit.gdecbank = 1;
        BuildDecisionTable(gs->model, gs->decisions, gs->edit, boxes);
    }
    // Types text into the row's box and validates it; returns the cancel flag.
    bool Type(int row, const std::string& text, bool cancelIn = false) {
        boxes.DecBox(row) = text;
        bool cancel = cancelIn;
        DecBox_validate(gs->decisions, gs->edit, gs->model.d, boxes, static_cast<int16_t>(row), cancel);
        return cancel;
    }
    std::unique_ptr<GameState> gs;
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
        {2, "7.999", false, 0.07999},   // within the 0.001 tolerance
        {2, "7.998", true, 0},          // refused: d keeps 0.07999
        {2, "9.7009", false, 0.097009},
        {2, "9.701", true, 0},          // the maximum is the single nearest 9.7, just below it
        {2, "abc", true, 0},            // no number reads 0, below the minimum
        {2, " 8.5xyz", false, 0.085},
        {26, "5.5", true, 0},           // money market: a minimum only
        {26, "50", false, 0.5},
        {27, "10.5", true, 0},          // "q" budget 0..9.999
        {27, "9.9995", false, 9.9995},
        {14, "100", true, 0},           // "i" credit card fee up to 99.99 percent
        {9, "81", true, 0},             // "r" with scale 1: the percent itself
        {9, "80", false, 80},
        {22, "123456", false, 123456},  // new CDs: no limits at all
        {20, "500", false, 500},        // regular credit: no maximum, unlike its twin
        {17, "100", true, 0},           // commercial credit stops at 99
        {53, "-1", false, -1},          // automatic futures: no effective minimum
        {52, "10000", true, 0},
        {72, "5000", false, 5000},      // maximum limits are open
    };
    // clang-format on
    for (const TypedCase& c : cases) {
        tones = 0;
        const int k = gs->decisions.gdecrows(c.row).DecisionNumber;
        const Single before = gs->model.d(1, k);
        const Single valueBefore = gs->decisions.gdecrows(c.row).Value;
        const bool cancel = Type(c.row, c.text);
        SCOPED_TRACE(std::to_string(c.row) + " \"" + c.text + "\"");
        EXPECT_EQ(tones, c.tone ? 1 : 0);
        EXPECT_EQ(cancel, c.tone);
        // A refused value reaches neither the row nor d: both keep the last accepted value.
        EXPECT_EQ(double(gs->model.d(1, k)), c.tone ? double(before) : double(Single(c.stored)));
        if (c.tone) {
            EXPECT_EQ(double(gs->decisions.gdecrows(c.row).Value), double(valueBefore));
        }
    }
}

// Kinds p, b, s, f and d take any number without a tone and leave the cancel flag as it came.
TEST_F(DecisionValidationTest, UncheckedKindsTakeAnything) {
    const TypedCase cases[] = {
        {31, "7", false, 7},      // salary policy 0..3
        {81, "1.1", false, 1.1},  // sale maturity before 2.1
        {11, "-3", false, -3},    // general credit policy
        {29, "25", false, 25},    // branches to close
        {57, "9", false, 9},      // stock flag
        {34, "150", false, 1.5},  // officer effort, percent
    };
    for (const TypedCase& c : cases) {
        for (bool cancelIn : {false, true}) {
            tones = 0;
            EXPECT_EQ(Type(c.row, c.text, cancelIn), cancelIn) << c.row;
            EXPECT_EQ(tones, 0);
            EXPECT_EQ(double(gs->model.d(1, gs->decisions.gdecrows(c.row).DecisionNumber)),
                      double(Single(c.stored)));
        }
    }
}

TEST_F(DecisionValidationTest, EmptyBoxKeepsTheDecision) {
    Type(2, "8.5");
    EXPECT_FALSE(Type(2, "", false));
    EXPECT_TRUE(Type(2, "", true));
    EXPECT_EQ(double(gs->model.d(1, 6)), double(Single(0.085)));
    EXPECT_EQ(tones, 0);
}

// A number beyond any single is refused and stored nowhere: d never receives an infinity.
TEST_F(DecisionValidationTest, NumberBeyondSingleRangeIsRefusedAndNotStored) {
    Type(22, "40");
    for (const char* text : {"1e39", "-1e39", "1e400"}) {
        tones = 0;
        EXPECT_TRUE(Type(22, text)) << text;
        EXPECT_EQ(tones, 1);
        EXPECT_EQ(double(gs->model.d(1, 49)), 40.0);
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
        {2, "abc", "Prime Loans Interest Rate must lie within 8.00 and 9.70"},
        {2, "9.7", ""},
        {26, "5.5", "Money Market Savings Rate: Minimum 5.55"},
        {14, "100", "Credit Card Fee: Maximum 99.99"},
        {16, "10", "Commercial Checking, Charge per Item: Maximum 9.9"},
        {19, "10", "Regular Checking, Charge per Item: Maximum 9.9"},
        {17, "100", "Credit each $100 average balance: Maximum 99"},
        {9, "81", "Sell Current Loans: Maximum 80"},
        {50, "1000", "Syndicated Loans, Bought: Maximum 999"},
        {52, "10000", "Futures Contracts, Bought: Maximum 9,999"},
        {58, "100", "Stock, Amount: Maximum 99"},
        {86, "100000", "Sale 2, Amount: Maximum 99,999.000"},
        {22, "1e39", "90 Day CD's: the number is too large"},
        {31, "7", ""},  // salary policy: no range test
    };
    // clang-format on
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + " \"" + c.text + "\"");
        boxes.DecBox(c.row) = c.text;
        bool cancel = false;
        std::string why = "untouched";
        DecBox_validate(gs->decisions, gs->edit, gs->model.d, boxes, static_cast<int16_t>(c.row), cancel,
                        &why);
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
        DecBox_validate(gs->decisions, gs->edit, gs->model.d, boxes, static_cast<int16_t>(row), cancel, &why);
        EXPECT_TRUE(cancel) << row;
        EXPECT_NE(why.find(" must lie within " + expected), std::string::npos) << why;
    }
    EXPECT_EQ(DecisionRowName(gs->decisions, 7), "Real Estate Loans, Interest Rate");
}

struct FuturesCase {
    int row;
    const char* text;
    bool clearsOther;
};

TEST_F(DecisionValidationTest, FuturesBoughtAndSoldExcludeEachOther) {
    const FuturesCase cases[] =
        {
            {52, "1.5", true},    {52, "0.5", false}, {52, "0.4", false},  {52, "2", true},
            {53, "-1", true},     {53, "0.5", false}, {53, "-0.5", false}, {53, "12", true},
            {52, "10000", false},  // above the contracts' maximum: refused, so it clears nothing
        };
    for (const FuturesCase& c : cases) {
        const int other = c.row == 52 ? 53 : 52;
        gs->decisions.gdecrows(other).Value = 7;
        boxes.DecBox(other) = "7";
        gs->model.d(1, gs->decisions.gdecrows(other).DecisionNumber) = 7;
        Type(c.row, c.text);
        SCOPED_TRACE(std::to_string(c.row) + " \"" + c.text + "\"");
        EXPECT_EQ(boxes.DecBox(other), c.clearsOther ? "0" : "7");
        EXPECT_EQ(double(gs->decisions.gdecrows(other).Value), c.clearsOther ? 0.0 : 7.0);
        // The cleared decision reaches d only when the grid is committed.
        EXPECT_EQ(double(gs->model.d(1, gs->decisions.gdecrows(other).DecisionNumber)), 7.0);
    }
}

TEST_F(DecisionValidationTest, TypedRealEstateRateIsStoredAsItsSingle) {
    Type(7, "9.85");
    const float stored = gs->model.d(1, 9).f();
    unsigned char bytes[4];
    std::memcpy(bytes, &stored, 4);
    EXPECT_EQ(bytes[0], 0x5F);
    EXPECT_EQ(bytes[1], 0xBA);
    EXPECT_EQ(bytes[2], 0xC9);
    EXPECT_EQ(bytes[3], 0x3D);
}

TEST_F(DecisionValidationTest, HeadingBoxWritesOnlyTheUnusedDecisionZero) {
    Type(1, "5");
    EXPECT_EQ(double(gs->model.d(1, 0)), 5.0);
    for (int k = 1; k <= 125; ++k) EXPECT_EQ(double(gs->model.d(1, k)), 0.0) << k;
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
