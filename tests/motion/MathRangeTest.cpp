/*
 * Checks mapping a number from one range to another and wrapping it into zero to a length, for
 * floats, ints and bytes. Inputs outside a range are clamped, while Repeat wraps them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "motion/MathByte.h"
#include "motion/MathFloat.h"
#include "motion/MathInt.h"

namespace Quarn {
namespace {

TEST(MathFloat, NormalizeIsClampedAndZeroForEqualBounds) {
    // Bounds may run downward: (2.5 - 10) / (0 - 10) = 0.75. Equal bounds give 0 even for an input
    // above them, which avoids dividing by zero.
    struct Case {
        float minIn, maxIn, in, expected;
    } cases[] = {
        {0, 10, 5, 0.5f},     {0, 10, -5, 0}, {0, 10, 15, 1},
        {10, 0, 2.5f, 0.75f}, {3, 3, 3, 0},   {3, 3, 100, 0},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(MathFloat::Normalize(c.minIn, c.maxIn, c.in), c.expected);
        EXPECT_FLOAT_EQ(MathFloat::Normalize01(c.minIn, c.maxIn, c.in), c.expected);
    }
}

TEST(MathFloat, FiveArgumentNormalizeMapsOntoADownwardRange) {
    // The output bounds come first: -240 is a quarter of the way, and 1 + 0.25 * -2 = 0.5.
    EXPECT_FLOAT_EQ(MathFloat::Normalize(1, -1, -480, 480, -240), 0.5f);
    EXPECT_EQ(MathFloat::Normalize(1, -1, -480, 480, -1000), 1.0f);
    EXPECT_EQ(MathFloat::Normalize(1, -1, -480, 480, 1000), -1.0f);
    EXPECT_FLOAT_EQ(MathFloat::Normalize(10, 20, 0, 4, 1), 12.5f);
}

TEST(MathFloat, SevenArgumentNormalizeIsTwoPiecesJoinedAtTheMiddle) {
    struct Case {
        float in, expected;
    } cases[] = {{0.75f, 55}, {0.5f, 10}, {0.25f, 5}, {0, 0}, {1, 100}, {-3, 0}, {3, 100}};
    for (const auto& c : cases) {
        // 0.75 lies halfway through the upper piece, so 10 + 0.5 * 90 = 55.
        EXPECT_FLOAT_EQ(MathFloat::Normalize(0, 10, 100, 0, 0.5f, 1, c.in), c.expected) << c.in;
    }
}

TEST(MathRepeat, WrapsIntoZeroToLength) {
    EXPECT_FLOAT_EQ(MathFloat::Repeat(370, 360), 10);
    EXPECT_FLOAT_EQ(MathFloat::Repeat(-10, 360), 350);
    EXPECT_FLOAT_EQ(MathFloat::Repeat(2.5f, 1), 0.5f);
    EXPECT_EQ(MathInt::Repeat(7, 3), 1);
    // The C++ remainder of -1 and 3 is -1, so negatives need a correction.
    EXPECT_EQ(MathInt::Repeat(-1, 3), 2);
    EXPECT_EQ(MathInt::Repeat(6, 3), 0);
    EXPECT_EQ(MathByte::Repeat(200, 64), 8);
    // The length itself is excluded.
    EXPECT_EQ(MathByte::Repeat(255, 255), 0);
}

TEST(MathRepeat, ZeroLengthGivesZeroForWholeNumbers) {
    // An integer remainder by zero is undefined in C++, so this case must be answered before
    // dividing.
    EXPECT_EQ(MathInt::Repeat(5, 0), 0);
    EXPECT_EQ(MathByte::Repeat(5, 0), 0);
}

}  // namespace
}  // namespace Quarn
