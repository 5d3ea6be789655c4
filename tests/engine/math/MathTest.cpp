/*
 * Checks rotations and scalar helpers against known directions and numbers, in a left-handed frame
 * with angles in degrees.
 */
#include <gtest/gtest.h>

#include "engine/math/Math.h"
#include "support/ExpectNear.h"

namespace Quarn {
namespace {

using Engine::Testing::ExpectNear;

TEST(Quaternion, EulerAppliesZThenXThenY) {
    // Yaw turns forward towards right in a left-handed frame.
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    // Pitch turns forward down.
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
    // Three different angles on three axes, because a wrong order would go unnoticed if any two
    // were 0. The rightmost factor of the product acts first.
    Quaternion q = Quaternion::Euler(30, 40, 50);
    Quaternion expected =
        Quaternion::Euler(0, 40, 0) * Quaternion::Euler(30, 0, 0) * Quaternion::Euler(0, 0, 50);
    ExpectNear(q * Vector3{1, 2, 3}, expected * Vector3{1, 2, 3});
}

TEST(Quaternion, EulerAnglesReadBackIn0To360) {
    // Negative angles come back a full turn higher, -10 as 350, and 720 as 0.
    struct Case {
        Vector3 in, out;
    } cases[] = {
        {{-10, 0, 0}, {350, 0, 0}}, {{0, -90, 0}, {0, 270, 0}}, {{30, 40, 50}, {30, 40, 50}},
        {{0, 0, -45}, {0, 0, 315}}, {{0, 720, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) ExpectNear(Quaternion::Euler(c.in).EulerAngles(), c.out, 1e-2f);
}

TEST(Quaternion, LookRotationFacesTheDirection) {
    Vector3 dir = Vector3{1, 1, 1}.Normalized();
    ExpectNear(Quaternion::LookRotation(dir) * Vector3::forward(), dir);
    ExpectNear(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up());
}

TEST(Mathf, ScalarHelpers) {
    // Halves go to the even neighbour: 2.5 down to 2, 3.5 up to 4.
    EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
    EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
    EXPECT_EQ(Mathf::RoundToInt(-2.5f), -2);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1.0f, 360.0f), 359.0f);
    // The short way from 350 to 10 is +20, so half of it gives 360, which is not wrapped to 0.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360);
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 2), 10);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(0, 10, 2), 20);
}

}  // namespace
}  // namespace Quarn
