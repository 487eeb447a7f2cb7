// The numeric helpers, the 16-bit conversion and Single's rounding rule.
#include "state/numeric.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>

#include "state/bounded_array.h"

namespace tlx {
namespace {

// Checks the numeric helpers against exact float results. Each RoundCase pairs a rounding function
// on Single with an input and the float it must give. The other tests cover ModS's floored
// remainder, the tie rules of the minima and maxima, ToInt16's half-to-even rounding and overflow
// refusal, Single's one rounding per store, and the inclusive bounds of Array1 and Array2.
struct RoundCase {
    const char* name;
    Single (*fn)(Single);
    float x;
    float expected;
};

TEST(NumericTest, RoundingHelpersRoundHalfUpOnTheSingleValue) {
    const RoundCase cases[] = {
        {"Round2(0.125)", Round2, 0.125f, 0.13f},    {"Round2(-0.125)", Round2, -0.125f, -0.12f},
        {"Round2(-0.126)", Round2, -0.126f, -0.13f}, {"Round2(2.675)", Round2, 2.675f, 2.67f},
        {"Round2(1.005)", Round2, 1.005f, 1.0f},     {"Round4(0.00005)", Round4, 0.00005f, 0.0f},
        {"Round3(0.0015)", Round3, 0.0015f, 0.002f}, {"Round4(1.23456)", Round4, 1.23456f, 1.2346f},
    };
    // The values are compared as exact floats. 2.675f lies a little below 2.675, so rounding half
    // up on that value gives 2.67 and not 2.68.
    for (const auto& c : cases) EXPECT_EQ(c.fn(c.x).f(), c.expected) << c.name;
}

TEST(NumericTest, ModSIsAFlooredRemainder) {
    struct {
        float a, b, expected;
    } cases[] = {{-1, 4, 3}, {7, -2, -1},  {5.5f, 2, 1.5f},       {-5.5f, 2, 0.5f},
                 {5, 0, 0},  {-7, -2, -1}, {2.3f, 1, 0.29999995f}};
    // The result takes the divisor's sign, so -1 mod 4 is 3 and 7 mod -2 is -1. A zero divisor
    // gives 0 and does not fail.
    for (const auto& c : cases) EXPECT_EQ(ModS(c.a, c.b).f(), c.expected) << c.a << " mod " << c.b;
}

TEST(NumericTest, MinimaAndMaximaKeepTheTieRules) {
    EXPECT_EQ(Min3S(1, 1, 0).f(), 0.0f);
    EXPECT_EQ(Min4S(2, 1, 1, 3).f(), 1.0f);
    EXPECT_EQ(MinI(-3, 2), -3);
    EXPECT_EQ(MaxS(1.5, 1.5).f(), 1.5f);
    EXPECT_EQ(MinS(-0.0, 0.0).f(), 0.0f);  // a tie returns the second argument
    // Equality cannot tell -0.0 from 0.0, so the sign of the tied result is checked on its own.
    EXPECT_FALSE(std::signbit(MinS(-0.0, 0.0).f()));
}

TEST(NumericTest, ToInt16RoundsHalfToEvenAndRefusesOverflow) {
    EXPECT_EQ(ToInt16(2.5), 2);
    EXPECT_EQ(ToInt16(3.5), 4);
    EXPECT_EQ(ToInt16(-2.5), -2);
    EXPECT_EQ(ToInt16(32767.4), 32767);
    EXPECT_EQ(ToInt16(-32768.0), -32768);
    EXPECT_THROW(ToInt16(32768.0), OverflowError);
    EXPECT_THROW(ToInt16(-32769.0), OverflowError);
    EXPECT_THROW(ToInt16(std::nan("")), OverflowError);
}

TEST(SingleTest, ExpressionsRoundOnceWhenStored) {
    // 0.1 x 3 - 0.3 is a case where rounding after each operation (float arithmetic) gives another
    // value than the double expression rounded once when it is stored.
    const Single x = 0.1, y = 3.0, z = -0.3;
    const Single once = x * y + z;
    volatile float fx = 0.1f, fy = 3.0f, fz = -0.3f;
    const float product = fx * fy;
    const float twice = product + fz;
    // The volatile floats keep each float step from being folded at compile time, so product and
    // twice are each rounded separately.
    EXPECT_NE(once.f(), twice);
    EXPECT_EQ(once.f(), static_cast<float>(double(0.1f) * 3.0 + double(-0.3f)));
}

TEST(SingleTest, CompoundAssignmentRoundsAfterEachStep) {
    Single s = 16777216.0;
    s += 1.0;  // stays: 16777217 rounds back to even
    s += 1.0;
    // Each += rounds back to 2^24, so the value never reaches the 16777218 that one rounding of +2
    // would give.
    EXPECT_EQ(s.f(), 16777216.0f);
}

TEST(BoundedArrayTest, OutOfBoundsIndexThrows) {
    // Both bounds are inclusive and may be negative: rows run 0..8 and columns -1..3.
    Array2<Single, 0, 8, -1, 3> a;
    a(8, -1) = 1.0;
    EXPECT_EQ(a(8, -1).f(), 1.0f);
    EXPECT_THROW(a(9, 0), IndexError);
    EXPECT_THROW(a(0, -2), IndexError);
    EXPECT_THROW(a(0, 4), IndexError);
    Array1<int, -1, 21> b;
    EXPECT_THROW(b(22), IndexError);
}

}  // namespace
}  // namespace tlx
