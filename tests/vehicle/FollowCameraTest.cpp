// The follow camera behind the small car: its place, its easing, and the walls and ground it
// may not look through.
#include <gtest/gtest.h>

#include "support/ExpectNear.h"
#include "vehicle/CarFixture.h"
#include "vehicle/FollowCamera.h"

namespace Quarn::Vehicle::Testing {
namespace {

using Engine::Testing::ExpectNear;

class FollowCameraTest : public CarTest {
protected:
    FollowCamera& Camera(Vehicle& car, float smoothing) {
        GameObject& g = GameObject::Create("Camera");
        auto& camera = g.AddComponent<FollowCamera>();
        camera.target = &car.gameObject();
        camera.smoothing = smoothing;
        return camera;
    }
};

TEST_F(FollowCameraTest, TrailsBehindAndAboveAndEasesIn) {
    Ground();
    Vehicle& car = Car({}, 90);  // heading +x
    FollowCamera& camera = Camera(car, 0.15f);
    RunSeconds(2);
    Vector3 at = car.transform().position();
    ExpectNear(camera.transform().position(), at + Vector3{-6, 2.2f, 0}, 0.05f);
    EXPECT_GT(camera.transform().forward().x, 0.9f) << "looking at the car";

    // Driving off, it lags and then keeps up.
    car.SetThrottle(1);
    RunSeconds(0.3f);
    float gap = car.transform().position().x - camera.transform().position().x;
    EXPECT_GT(gap, 6.05f);
    car.SetThrottle(0);
    RunSeconds(3);
    gap = car.transform().position().x - camera.transform().position().x;
    EXPECT_NEAR(gap, 6, 0.5f);
}

TEST_F(FollowCameraTest, AWallPullsItInFrontOfIt) {
    Ground();
    Wall("Wall", {0, 2, -4}, {10, 4, 0.5f});  // its face 3.75 m behind the car
    Vehicle& car = Car();
    FollowCamera& camera = Camera(car, 0);
    RunSeconds(0.5f);
    Vector3 place = camera.transform().position();
    EXPECT_GT(place.z, -3.75f + 0.2f) << "in front of the wall";
    EXPECT_LT(place.z, -2.5f);
}

TEST_F(FollowCameraTest, ItNeverLooksThroughTheGround) {
    // Facing down a 20 degree hill, a low camera behind the car would lie inside the slope.
    Ground(-20);
    Vehicle& car = Car({}, 180, Quaternion::Euler(-20, 0, 0));
    car.SetHandbrake(1);
    FollowCamera& camera = Camera(car, 0);
    camera.height = 0.3f;
    RunSeconds(0.5f);
    Vector3 place = camera.transform().position();
    RaycastHit surface;
    ASSERT_TRUE(Physics::Raycast(place + Vector3{0, 50, 0}, {0, -1, 0}, surface));
    EXPECT_GT(place.y, surface.point.y + 0.1f);
    EXPECT_GT((place - car.transform().position()).Magnitude(), 1.0f);
}

}  // namespace
}  // namespace Quarn::Vehicle::Testing
