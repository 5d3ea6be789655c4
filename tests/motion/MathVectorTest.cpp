/*
 * Checks the component-wise vector helpers against worked values: clamping, division and axis
 * swaps first, then the angle functions that go around the circle the shorter way. Blended and
 * damped angles are not wrapped back, so 350 heading for 10 ends at 370. The damping cases pass
 * the same velocity back in on every step, and the last case compares a step timed by the engine
 * clock with one given the same time as an argument.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/world/Time.h"
#include "engine/world/World.h"
#include "motion/ExtVector2.h"
#include "motion/ExtVector3.h"
#include "motion/MathVector2.h"
#include "motion/MathVector3.h"

namespace Quarn {
namespace {

TEST(MathVector, ClampDivideAndSwaps) {
    EXPECT_EQ(MathVector2::Clamp({-3, 0.5f}, -1, 1), (Vector2{-1, 0.5f}));
    EXPECT_EQ(MathVector3::Clamp({-3, 0.5f, 7}, -1, 1), (Vector3{-1, 0.5f, 1}));
    EXPECT_EQ(MathVector3::Clamp({-3, 0.5f, 7}, {0, 1, 2}, {1, 2, 3}), (Vector3{0, 1, 3}));
    EXPECT_EQ(MathVector3::Divide({2, 9, -4}, {4, 3, 2}), (Vector3{0.5f, 3, -2}));
    EXPECT_EQ(ExtVector2::SwapXY({1, 2}), (Vector2{2, -1}));
    EXPECT_EQ(ExtVector3::PyNxPz({1, 2, 3}), (Vector3{2, -1, 3}));
}

TEST(MathVector, LerpAngleTakesTheShorterWayPerComponent) {
    // The gap from 350 to 10 counts as +20, so half of it gives 360; from 10 to 350 it counts as
    // -20 and gives 0.
    Vector3 v = MathVector3::LerpAngle({350, 10, 0}, {10, 350, 90}, 0.5f);
    EXPECT_FLOAT_EQ(v.x, 360);
    EXPECT_FLOAT_EQ(v.y, 0);
    EXPECT_FLOAT_EQ(v.z, 45);
    // A factor of 2 is held at 1, otherwise this would read 20, 40, 60.
    EXPECT_EQ(MathVector3::LerpAngle({0, 0, 0}, {10, 20, 30}, 2), (Vector3{10, 20, 30}));
    Vector2 w = MathVector2::LerpAngle({350, 0}, {10, 90}, 0.25f);
    EXPECT_FLOAT_EQ(w.x, 355);
    EXPECT_FLOAT_EQ(w.y, 22.5f);
}

TEST(MathVector, SmoothDampAngleClosesInTheShorterWayWithoutOvershoot) {
    Vector3 current{350, 0, 100};
    const Vector3 target{10, 0, 90};
    Vector3 vel;
    // Larger than the first gap can be, so the first comparison passes and later ones catch any
    // step away from the target.
    float prevGap = 1e9f;
    for (int frame = 0; frame < 300; ++frame) {
        current = MathVector3::SmoothDampAngle(current, target, vel, 0.3f, 1.0f / 60.0f);
        // x goes up through 360 rather than down through 180.
        ASSERT_GE(current.x, 350.0f - 1e-3f);
        ASSERT_LE(current.x, 370.0f + 1e-3f);
        ASSERT_GE(current.z, 90.0f - 1e-3f);
        float gap = std::fabs(current.x - 370.0f) + std::fabs(current.z - 90.0f);
        ASSERT_LE(gap, prevGap);
        prevGap = gap;
    }
    EXPECT_NEAR(current.x, 370, 1e-2f);
    EXPECT_NEAR(current.z, 90, 1e-2f);
    EXPECT_EQ(current.y, 0);

    Vector2 cur2{0, 180}, vel2;
    for (int frame = 0; frame < 300; ++frame)
        cur2 = MathVector2::SmoothDampAngle(cur2, {-90, 170}, vel2, 0.3f, 1.0f / 60.0f);
    EXPECT_NEAR(cur2.x, -90, 1e-2f);
    EXPECT_NEAR(cur2.y, 170, 1e-2f);
}

TEST(MathVector, SmoothDampAngleStepsOverTheFrameTimeByDefault) {
    Engine::Time::SetClock(std::make_unique<Engine::VirtualClock>(0.05));
    Engine::World::Get().Frame();
    ASSERT_FLOAT_EQ(Engine::Time::deltaTime(), 0.05f);
    // Each call writes to its velocity, so the two calls need separate ones to start alike.
    Vector3 vel, velExplicit;
    Vector3 byClock = MathVector3::SmoothDampAngle({0, 0, 0}, {90, -90, 180}, vel, 0.3f);
    Vector3 byArgument =
        MathVector3::SmoothDampAngle({0, 0, 0}, {90, -90, 180}, velExplicit, 0.3f, 0.05f);
    EXPECT_EQ(byClock, byArgument);
    EXPECT_EQ(vel, velExplicit);
    Vector2 vel2, vel2Explicit;
    EXPECT_EQ(MathVector2::SmoothDampAngle({0, 0}, {30, 300}, vel2, 0.3f),
              MathVector2::SmoothDampAngle({0, 0}, {30, 300}, vel2Explicit, 0.3f, 0.05f));
    // Rules out the two results agreeing only because neither moved.
    EXPECT_NE(byClock, Vector3::zero());
}

}  // namespace
}  // namespace Quarn
