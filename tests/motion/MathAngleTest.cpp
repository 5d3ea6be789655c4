#include <gtest/gtest.h>

#include "motion/MathAngle.h"
#include "motion/MathVector3.h"

namespace Quarn {
namespace {

TEST(MathAngle, ClampAngleReadsEngineAnglesAgainstBoundsAcrossZero) {
    struct Case {
        float angle, min, max, expected;
    } cases[] = {
        {350, -30, 30, -10},                        // reported 0..360, accepted below 0
        {40, -30, 30, 30},                          // outside: the nearer bound
        {200, -30, 30, -30},  {330, -30, 30, -30},  // exactly on the lower bound after the wrap
        {20, 300, 420, 380},                        // bounds past 360
        {100, 300, 420, 420}, {250, 300, 420, 300}, {50, 0, 90, 50},  // plain clamp
        {120, 0, 90, 90},     {10, -30, 30, 10},                      // already inside
        {180, -90, 90, 90},                                           // a tie goes to max
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(MathAngle::ClampAngle(c.angle, c.min, c.max), c.expected)
            << c.angle << " in " << c.min << ".." << c.max;
    }
}

TEST(MathAngle, ClampAngleOnVectorsUsesEachAxisBounds) {
    Vector3 v = MathVector3::ClampAngle({350, 40, 20}, {-30, -30, 300}, {30, 30, 420});
    EXPECT_EQ(v, (Vector3{-10, 30, 380}));
}

TEST(MathAngle, AnglesAboutACentreRunAnticlockwiseFromTheRight) {
    struct Case {
        Vector2 center, target;
        float a180, a360;
    } cases[] = {
        {{0, 0}, {1, 0}, 0, 0},      {{0, 0}, {0, 1}, 90, 90},
        {{0, 0}, {-1, 0}, 180, 180}, {{0, 0}, {0, -1}, -90, 270},
        {{0, 0}, {1, -1}, -45, 315}, {{5, 5}, {4, 6}, 135, 135},  // the centre is subtracted first
        {{5, 5}, {4, 4}, -135, 225},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(MathAngle::Angle180(c.center, c.target), c.a180, 1e-3f);
        EXPECT_NEAR(MathAngle::Angle360(c.center, c.target), c.a360, 1e-3f);
    }
}

TEST(MathAngle, DeltaAngleWrapsOnce) {
    struct Case {
        float prev, cur, expected;
    } cases[] = {
        {350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {0, -180, -180},
        {90, 45, -45}, {0, 720, 360},  // one wrap only: a dial never moves that far in a frame
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(MathAngle::DeltaAngle(c.prev, c.cur), c.expected)
            << c.prev << "->" << c.cur;
    }
}

}  // namespace
}  // namespace Quarn
