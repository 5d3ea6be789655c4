// The autopilot's pieces on their own: measuring along a path, steering at it by pure pursuit,
// and the pedal's PI controller.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "autopilot/LightCycle.h"
#include "autopilot/Path.h"
#include "autopilot/PurePursuit.h"
#include "autopilot/SpeedControl.h"

namespace Quarn::Autopilot {
namespace {

using Engine::Vector3;

// 20 m up the z axis, then 10 m right along x: one right-angled corner at 20 m.
Path Corner() {
    Path p;
    p.Add({0, 5, 0});  // heights are not measured
    p.Add({0, 0, 20});
    p.Add({0, 0, 20.001f});  // too close to count
    p.Add({10, -2, 20});
    return p;
}

TEST(PathTest, MeasuresAlongTheGroundAndProjectsWithTheSide) {
    const Path p = Corner();
    ASSERT_EQ(p.Points().size(), 3u);
    EXPECT_FLOAT_EQ(p.Length(), 30);
    struct Case {
        Vector3 point;
        float along, side;
    } cases[] = {
        {{1, 0, 5}, 5, 1},      // right of the first piece (x is right when facing +z)
        {{-2, 3, 10}, 10, -2},  // left of it, whatever its height
        {{0, 0, -4}, 0, 4},     // before the start: its first point, 4 m off
        {{5, 0, 19}, 25, 1},    // right of the second piece, which heads along +x
    };
    for (const Case& c : cases) {
        const Path::Place place = p.Project(c.point);
        EXPECT_NEAR(place.along, c.along, 1e-4f) << c.point.x << " " << c.point.z;
        EXPECT_NEAR(std::fabs(place.side), std::fabs(c.side), 1e-4f);
        EXPECT_EQ(place.side > 0, c.side > 0) << c.point.x << " " << c.point.z;
    }
    EXPECT_NEAR(p.PointAt(25).x, 5, 1e-5f);
    EXPECT_NEAR(p.PointAt(99).x, 10, 1e-5f);  // clamped to its end
    EXPECT_NEAR(p.DirectionAt(25).x, 1, 1e-5f);

    float at = 0;
    EXPECT_NEAR(p.SharpestTurn(0, 30, at), std::acos(0.0f), 1e-4f);
    EXPECT_FLOAT_EQ(at, 20);
    EXPECT_EQ(p.SharpestTurn(21, 30, at), 0) << "past the corner the way is straight";
}

TEST(PurePursuitTest, SteersTowardsThePathAndHoldsStraightOnIt) {
    Path straight;
    straight.Add({0, 0, 0});
    straight.Add({0, 0, 100});
    const PurePursuit pursuit;
    const Vector3 ahead{0, 0, 1};
    EXPECT_NEAR(pursuit.SteeringAngle(straight, 10, {0, 0, 10}, ahead, 10), 0, 1e-4f);
    // Left of the path the car steers right (positive), right of it left, more when nearer.
    const float left = pursuit.SteeringAngle(straight, 10, {-1, 0, 10}, ahead, 10);
    const float right = pursuit.SteeringAngle(straight, 10, {1, 0, 10}, ahead, 10);
    EXPECT_GT(left, 0);
    EXPECT_NEAR(right, -left, 1e-4f);
    EXPECT_GT(pursuit.SteeringAngle(straight, 10, {-1, 0, 10}, ahead, 1), left)
        << "a shorter look ahead at low speed turns harder";
    // Heading away from the path's way: full lock back towards it (straight behind, either way;
    // with the path to the right, right).
    EXPECT_EQ(std::fabs(pursuit.SteeringAngle(straight, 10, {0, 0, 10}, {0, 0, -1}, 0)), 90);
    EXPECT_EQ(pursuit.SteeringAngle(straight, 10, {0, 0, 10}, {-1, 0, -1}, 0), 90);
    // At the end of the path the aim runs on straight ahead.
    EXPECT_NEAR(pursuit.SteeringAngle(straight, 100, {0, 0, 100}, ahead, 10), 0, 1e-4f);
    // The corner ahead turns the car right before it reaches it.
    EXPECT_GT(pursuit.SteeringAngle(Corner(), 17, {0, 0, 17}, ahead, 5), 5);
}

TEST(SpeedControlTest, DrivesTowardsTheTargetWithoutWindingUpAndStopsClean) {
    SpeedControl control;
    EXPECT_FLOAT_EQ(control.Pedal(10, 10, 0.1f), 0) << "on target, nothing added yet";
    EXPECT_GT(control.Pedal(10, 5, 0.1f), 0) << "too slow: throttle";
    EXPECT_LT(control.Pedal(5, 10, 0.1f), 0) << "too fast: brake";
    // A minute of running up to speed winds nothing up: at the target the pedal is idle.
    for (int i = 0; i < 600; ++i) control.Pedal(10, 0, 0.1f);
    EXPECT_FLOAT_EQ(control.Pedal(10, 0, 0.1f), 1);
    EXPECT_NEAR(control.Pedal(10, 10, 0.1f), 0, 1e-5f);
    // A minute just under it (a climb the pedal cannot quite hold): the integral trims the
    // pedal up, but never by more than its share.
    for (int i = 0; i < 600; ++i) control.Pedal(10, 9.5f, 0.1f);
    EXPECT_NEAR(control.Pedal(10, 10, 0.1f), control.integralLimit, 1e-5f);
    // A stop empties the integral: at a standstill with no target the pedal is 0 at once.
    EXPECT_LT(control.Pedal(0, 2, 0.1f), 0);
    EXPECT_FLOAT_EQ(control.Pedal(0, 0, 0.1f), 0);
}

// A light seen green (0) from 3 s, amber (1) at 10 s, red (2) at 12 s, green at 20 s.
TEST(LightCycleTest, TellsHowSoonAStateComesOnOnceTheWayToItWasSeenWhole) {
    constexpr double kUnknown = std::numeric_limits<double>::infinity();
    LightCycle light;
    EXPECT_EQ(light.Until(2, 0), kUnknown) << "nothing seen";
    light.See(0, 3, 3);
    EXPECT_EQ(light.Until(0, 4), 0);
    EXPECT_EQ(light.Until(2, 4), kUnknown) << "green's length is not known from its middle";
    light.See(1, 3, 10);
    light.See(1, 3, 11);
    EXPECT_EQ(light.Until(2, 11), kUnknown) << "amber not seen whole yet";
    light.See(2, 3, 12);
    light.See(0, 3, 20);
    // The first green was seen only from its middle: its length is known once this one ends.
    EXPECT_EQ(light.Until(2, 21), kUnknown);
    light.See(1, 3, 27);
    // Amber lasted 2 s, red 8 s, green 7 s.
    EXPECT_DOUBLE_EQ(light.Until(2, 28), 1);
    light.See(2, 3, 29);
    light.See(0, 3, 37);
    EXPECT_DOUBLE_EQ(light.Until(2, 40), 4 + 2);
    EXPECT_DOUBLE_EQ(light.Until(1, 50), 0) << "overdue: any moment";
    light.See(1, 2, 50);  // another number of states: learnt afresh
    EXPECT_EQ(light.Until(0, 50), kUnknown);
}

}  // namespace
}  // namespace Quarn::Autopilot
