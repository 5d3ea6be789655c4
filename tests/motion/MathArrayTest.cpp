/*
 * Checks element-wise addition of arrays and adding one value to a whole array, on unsigned
 * elements where results wrap at the type's width. Both operations change the array they are
 * given.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "motion/MathArray.h"

namespace Quarn {
namespace {

// Widens the elements to int, so bytes are compared and printed as numbers, not characters.
template <class T>
std::vector<int> Values(const Array<T>& a) {
    return std::vector<int>(a.begin(), a.end());
}

TEST(MathArray, SumArrayGrowsTheTargetAndWrapsBytes) {
    Array<std::uint8_t> target{250, 1};
    // 250 + 10 = 260 wraps to 4, and the missing third element counts as 0.
    MathArray::SumArray(target, Array<std::uint8_t>{10, 2, 3});
    EXPECT_EQ(Values(target), (std::vector<int>{4, 3, 3}));

    Array<std::uint8_t> absent;
    // An absent target is replaced by a new array holding the source's values.
    MathArray::SumArray(absent, Array<std::uint8_t>{1, 2});
    EXPECT_EQ(Values(absent), (std::vector<int>{1, 2}));

    Array<std::uint8_t> longer{1, 1, 1};
    // A shorter source leaves the rest of the target untouched.
    MathArray::SumArray(longer, Array<std::uint8_t>{1});
    EXPECT_EQ(Values(longer), (std::vector<int>{2, 1, 1}));
    MathArray::SumArray(longer, Array<std::uint8_t>{});
    EXPECT_EQ(Values(longer), (std::vector<int>{2, 1, 1}));
}

TEST(MathArray, AddToAll) {
    // With stayPositive a negative result stops at 0; without it 1 - 3 = -2 wraps to 65534 or 254.
    struct Case {
        std::vector<int> in;
        int value;
        bool stayPositive;
        std::vector<int> expected16, expected8;
    } cases[] = {
        {{1, 5}, -3, true, {0, 2}, {0, 2}},
        {{1, 5}, -3, false, {65534, 2}, {254, 2}},
        {{250, 65535}, 10, true, {260, 9}, {4, 9}},  // overflow wraps even when staying positive
        {{0, 1}, 0, false, {0, 1}, {0, 1}},
        {{0}, 2147483647, true, {65535}, {255}},  // no int overflow on the way
    };
    for (const auto& c : cases) {
        std::vector<std::uint16_t> v16(c.in.begin(), c.in.end());
        std::vector<std::uint8_t> v8;
        // The cast cuts 65535 to 255, so one input list serves both widths.
        for (int v : c.in) v8.push_back(static_cast<std::uint8_t>(v));
        Array<std::uint16_t> a16(v16);
        Array<std::uint8_t> a8(v8);
        MathArray::AddToAll(a16, c.value, c.stayPositive);
        MathArray::AddToAll(a8, c.value, c.stayPositive);
        EXPECT_EQ(Values(a16), c.expected16) << c.value;
        EXPECT_EQ(Values(a8), c.expected8) << c.value;
    }
    MathArray::AddToAll(Array<std::uint16_t>{}, 5, true);  // an absent array is left alone
}

}  // namespace
}  // namespace Quarn
