// The default small car's figures: what a player feels of it, in ranges a real small car
// keeps to.
#include <gtest/gtest.h>

#include <algorithm>

#include "vehicle/CarFixture.h"

namespace Quarn::Vehicle::Testing {
namespace {

using DrivingFigures = CarTest;

// The car gets a second to come to rest on its springs before the clock starts, so settling is not
// counted in the time to 100 km/h.
TEST_F(DrivingFigures, NoughtToAHundredAndTopSpeed) {
    Ground();
    Vehicle& car = Car();
    RunSeconds(1);
    float toHundred = TimeTo(car, 100);
    EXPECT_GE(toHundred, 8.0f);
    EXPECT_LE(toHundred, 12.0f);

    // TimeTo leaves the full throttle set, so the car goes on gaining speed through these 60
    // seconds. The highest speed of any frame must come within 5 % of the car's set maximum and
    // never pass it.
    float top = 0;
    for (int i = 0; i < Steps(60); ++i) {
        world.Frame();
        top = std::max(top, car.speedKmh());
    }
    EXPECT_GT(top, 0.95f * car.maxSpeedKmh());
    EXPECT_LE(top, car.maxSpeedKmh());
    EXPECT_EQ(car.gear(), 5);
}

TEST_F(DrivingFigures, StopsFromFiftyInTenToFifteenMetres) {
    Ground();
    Vehicle& car = Car();
    RunSeconds(1);
    TimeTo(car, 50);
    car.SetInputs(0, 0, 1, 0);
    Vector3 from = car.transform().position();
    world.Frame();
    EXPECT_TRUE(car.brakeLights());
    // The loop ends at 0.5 km/h and not at zero, because a brake still held at a standstill sends
    // the car into reverse. The ten second cap ends the loop if the car never slows.
    int steps = 0;
    while (car.speedKmh() > 0.5f && steps++ < Steps(10)) world.Frame();
    float distance = (car.transform().position() - from).Magnitude();
    EXPECT_GE(distance, 10.0f);
    EXPECT_LE(distance, 15.0f);
}

TEST_F(DrivingFigures, AFullLockTurnAtFortyStaysOnItsWheels) {
    Ground();
    Vehicle& car = Car();
    RunSeconds(1);
    TimeTo(car, 40);
    Vector3 start = car.transform().position();
    car.SetInputs(1, 0.4f, 0, 0);
    // The y of the body's up vector is the cosine of its lean, so the 0.9 below allows about 26
    // degrees. The farthest x is kept and not the last one, as a turning car may come round again.
    float lowestUp = 1;
    float farthestRight = 0;
    for (int i = 0; i < Steps(8); ++i) {
        world.Frame();
        lowestUp = std::min(lowestUp, car.transform().up().y);
        farthestRight = std::max(farthestRight, car.transform().position().x - start.x);
    }
    EXPECT_GT(lowestUp, 0.9f) << "the body leans little and never tips";
    EXPECT_TRUE(car.grounded());
    EXPECT_GT(farthestRight, 5.0f) << "full right lock turns right";
}

TEST_F(DrivingFigures, TheHandbrakeHoldsOnATenPercentSlope) {
    const float pitch = -std::atan(0.1f) * 57.29578f;  // climbing along +z
    Ground(pitch);
    for (float heading : {0.0f, 180.0f, 90.0f}) {  // up, down and across the slope
        SCOPED_TRACE(heading);
        // The heading also serves as the x position, which puts the cars at x = 0, 180 and 90, all
        // within the ground's 200 m half width. The slope tilts about x, so its surface is at
        // height 0 at each place.
        Vehicle& car = Car({heading, 0, 0}, heading, Quaternion::Euler(pitch, 0, 0));
        car.SetHandbrake(1);
        RunSeconds(2);
        Vector3 settled = car.transform().position();
        RunSeconds(20);
        EXPECT_LT((car.transform().position() - settled).Magnitude(), 0.01f);
        Destroy(car.gameObject());
    }
}

}  // namespace
}  // namespace Quarn::Vehicle::Testing
