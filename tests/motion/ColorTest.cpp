/*
 * Checks two colour conversions, floats to bytes and back, and RGB to hue, saturation and value
 * and back. Bytes are compared exactly and floats within a tolerance. The random test seeds the
 * engine's shared generator itself, so its result does not depend on earlier draws.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Random.h"
#include "motion/ColorByte.h"
#include "motion/ColorHue.h"
#include "support/ExpectNear.h"

namespace Quarn {
namespace {

using Engine::Testing::ExpectNear;

TEST(ColorByte, TruncatesToBytesAndReadsBack) {
    // 0.5 * 255 is 127.5, which is cut to 127 and reads back as about 0.498.
    ColorByte grey(Color{0.5f, 0.5f, 0.5f, 1});
    EXPECT_EQ(grey, (ColorByte{127, 127, 127, 255}));
    ExpectNear(grey.ToColor(), {127 / 255.0f, 127 / 255.0f, 127 / 255.0f, 1});
    EXPECT_NEAR(grey.ToColor().r, 0.498f, 1e-3f);
    for (int v : {0, 1, 128, 254, 255}) {
        auto b = static_cast<std::uint8_t>(v);
        ColorByte c{b, b, b, b};
        // Truncation would turn a product just below v into v - 1, so the round trip must absorb
        // float error.
        EXPECT_EQ(ColorByte(c.ToColor()), c) << v;
    }
}

TEST(ColorByte, ChannelsOutsideTheUnitRangeSaturate) {
    // NaN compares false with every bound, so an ordinary range check does not catch it; it
    // becomes 0.
    EXPECT_EQ(ColorByte(Color{2.0f, -0.5f, NAN, 1.5f}), (ColorByte{255, 0, 0, 255}));
}

TEST(ColorHue, ConvertsBothWays) {
    // Hue runs from 0 to 1. For {0.2, 0.4, 0.8} the spread is 0.6, so s = 0.6 / 0.8 = 0.75 and h =
    // (4 - 0.2 / 0.6) / 6 = 0.6111.
    struct Case {
        Color rgb;
        float h, s, v;
    } cases[] = {
        {{1, 0, 0, 1}, 0, 1, 1},
        {{0, 1, 0, 0.5f}, 1 / 3.0f, 1, 1},
        {{0, 0, 1, 1}, 2 / 3.0f, 1, 1},
        {{1, 0, 1, 1}, 5 / 6.0f, 1, 1},
        {{1, 0.5f, 0, 1}, 1 / 12.0f, 1, 1},
        {{0.5f, 0.5f, 0.5f, 1}, 0, 0, 0.5f},
        {{0, 0, 0, 0}, 0, 0, 0},
        {{0.2f, 0.4f, 0.8f, 1}, 0.6111111f, 0.75f, 0.8f},
    };
    for (const auto& c : cases) {
        ColorHue hue(c.rgb);
        EXPECT_NEAR(hue.h, c.h, 1e-5f);
        EXPECT_NEAR(hue.s, c.s, 1e-5f);
        EXPECT_NEAR(hue.v, c.v, 1e-5f);
        EXPECT_EQ(hue.a, c.rgb.a);
        EXPECT_FALSE(hue.hdr);
        ExpectNear(hue.ToRGBA(), c.rgb);
    }
    ExpectNear(ColorHue(1, 1, 1, 1).ToRGBA(), {1, 0, 0, 1});  // hue 1 is red again
}

TEST(ColorHue, ValuesAboveOneNeedHdr) {
    ColorHue bright(0, 0.5f, 2, 1);
    // The unclamped result is {2, 1, 1}; without hdr the red channel is cut to 1.
    ExpectNear(bright.ToRGBA(), {1, 1, 1, 1});
    bright.hdr = true;
    ExpectNear(bright.ToRGBA(), {2, 1, 1, 1});
}

TEST(ColorHue, RandomIsOpaqueInRangeAndFollowsTheSeed) {
    Engine::Random::InitState(42);
    ColorHue first = ColorHue::Random();
    bool varied = false;
    for (int i = 0; i < 100; ++i) {
        ColorHue c = ColorHue::Random();
        for (float x : {c.h, c.s, c.v}) {
            ASSERT_GE(x, 0.0f);
            ASSERT_LE(x, 1.0f);
        }
        EXPECT_EQ(c.a, 1.0f);
        EXPECT_FALSE(c.hdr);
        varied = varied || c.h != c.s;
    }
    EXPECT_TRUE(varied);
    Engine::Random::InitState(42);
    EXPECT_EQ(ColorHue::Random(), first);
}

}  // namespace
}  // namespace Quarn
