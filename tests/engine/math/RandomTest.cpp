/*
 * Pins down what seeded random numbers must do: repeat exactly for a seed, resume from a saved
 * state and stay inside the asked range. The generator is one shared static state, so each test
 * seeds it first and the order of draws after that decides every result. Integer ranges leave out
 * their upper bound, while float ranges may reach it.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/math/Random.h"

namespace Quarn::Engine {
namespace {

TEST(Random, ASeedGivesTheSameNumbersOnEveryMachine) {
    Random::InitState(42);
    std::vector<std::uint32_t> raw;
    for (int i = 0; i < 4; ++i) raw.push_back(Random::NextUInt());
    // Pinned: a change here changes every seeded run (autopilot, determinism hashes).
    EXPECT_EQ(raw, (std::vector<std::uint32_t>{1776835114u, 4165204688u, 17111135u, 2317295270u}));

    Random::InitState(42);
    std::vector<int> ints;
    std::vector<float> floats;
    for (int i = 0; i < 100; ++i) ints.push_back(Random::Range(0, 10));
    for (int i = 0; i < 100; ++i) floats.push_back(Random::Range(-1.0f, 1.0f));
    // The replay has to draw in the recorded order, a hundred integers and then a hundred floats,
    // because each draw moves the one shared state on.
    Random::InitState(42);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(Random::Range(0, 10), ints[static_cast<std::size_t>(i)]);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(Random::Range(-1.0f, 1.0f), floats[static_cast<std::size_t>(i)]);

    Random::InitState(43);
    std::vector<int> other;
    for (int i = 0; i < 100; ++i) other.push_back(Random::Range(0, 10));
    EXPECT_NE(other, ints);
}

TEST(Random, StateCanBeSavedAndRestored) {
    Random::InitState(7);
    Random::NextUInt();
    const Random::State saved = Random::GetState();
    const float a = Random::Value();
    Random::SetState(saved);
    EXPECT_EQ(Random::Value(), a);
}

TEST(Random, RangesStayInsideTheirBounds) {
    Random::InitState(1);
    // Marks which of the five values -2 to 2 came up. Index v + 2 maps -2 to slot 0 and 2 to slot
    // 4.
    bool seen[5] = {};
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen[v + 2] = true;
        const float f = Random::Range(2.0f, 4.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 4.0f);
        const float u = Random::Value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
        // The widest integer range: its span is 2^32 - 1, too big for an int, so a range computed
        // in signed arithmetic would overflow.
        const int wide =
            Random::Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        ASSERT_LT(wide, std::numeric_limits<int>::max());
    }
    for (bool s : seen) EXPECT_TRUE(s);
    EXPECT_EQ(Random::Range(5, 5), 5);
    // An empty or reversed integer range gives back its first argument, whereas reversed float
    // bounds still give a value between the two.
    EXPECT_EQ(Random::Range(5, 2), 5);
    EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
    const float swapped = Random::Range(4.0f, 2.0f);
    EXPECT_GE(swapped, 2.0f);
    EXPECT_LE(swapped, 4.0f);
}

TEST(Random, IntegerRangeIsUnbiased) {
    Random::InitState(99);
    int counts[3] = {};
    constexpr int n = 30000;
    for (int i = 0; i < n; ++i) ++counts[Random::Range(0, 3)];
    // Each value is expected 10000 times, give or take 500. That is about six standard deviations,
    // so an even generator passes with ease and a lopsided one fails.
    for (int c : counts) EXPECT_NEAR(c, n / 3, n / 60);
}

}  // namespace
}  // namespace Quarn::Engine
