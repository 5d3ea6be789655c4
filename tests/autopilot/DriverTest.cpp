// The autopilot driving a bare small car through its input axes, as a player's keyboard would
// (the player driver turns them into the car's pedals): a stop before a red light facing it
// until the light changes, a stop behind a car ahead, the lanes round a corner that a straight
// line would cut through a block, and a halt in the middle of the bay.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "autopilot/Driver.h"
#include "engine/input/Input.h"
#include "engine/object/Layers.h"
#include "game/AreaPark.h"
#include "input/PlayerDriver.h"
#include "vehicle/CarFixture.h"

namespace Quarn::Autopilot {
namespace {

using namespace Engine;

class DriverTest : public Vehicle::Testing::CarTest {
protected:
    DriverTest() {
        Ground();
        car = &Car();
        auto& player = GameObject::Create("Player").AddComponent<PlayerDriver>();
        player.car = &car->gameObject();
        Input::Install();
        driver.SetCar(car);
        driver.Install();
    }

    // A parking area 3.4 m by 7 m, its length along its forward.
    static GameObject& Bay(Vector3 centre, float heading = 0) {
        GameObject& g = GameObject::Create("Bay");
        g.transform().SetPositionAndRotation(centre + Vector3{0, 0.6f, 0},
                                             Quaternion::Euler(0, heading, 0));
        auto& box = g.AddComponent<BoxCollider>();
        box.SetSize({3.4f, 1.6f, 7});
        box.SetIsTrigger(true);
        g.AddComponent<xCommon::AreaPark>();
        return g;
    }
    // A stop line across the road whose forward is `heading` degrees from +z.
    static GameObject& StopLine(float z, float heading) {
        GameObject& g = GameObject::Create("triggerLightRed");
        g.transform().SetPositionAndRotation({0, 0.5f, z}, Quaternion::Euler(0, heading, 0));
        auto& box = g.AddComponent<BoxCollider>();
        box.SetSize({8, 1, 0.5f});
        box.SetIsTrigger(true);
        return g;
    }

    // Runs on, keeping the top speed and whether the car struck anything.
    void Drive(float seconds) {
        for (int i = 0; i < Steps(seconds); ++i) {
            world.Frame();
            topKmh = std::max(topKmh, car->speedKmh());
        }
    }
    bool StandsInTheBay(const GameObject& bay) const {
        const Vector3 local = bay.transform().InverseTransformPoint(car->transform().position());
        return std::fabs(local.x) < 0.9f && std::fabs(local.z) < 1.5f &&
               std::fabs(car->speedKmh()) < 0.1f;
    }
    float Front() const { return car->transform().position().z + 2.0f; }

    Vehicle::Vehicle* car = nullptr;
    Driver driver;
    float topKmh = 0;
};

TEST_F(DriverTest, StopsBeforeARedLightFacingItUntilItChangesThenParksInTheBay) {
    GameObject& bay = Bay({0, 0, 70});
    StopLine(15, 0);  // for the traffic the other way
    GameObject& red = StopLine(35, 180);
    Drive(14);
    EXPECT_LT(Front(), 35 - 0.25f) << "over the stop line";
    EXPECT_GT(Front(), 28) << "stopped far short of it";
    EXPECT_LT(std::fabs(car->speedKmh()), 0.5f);
    EXPECT_EQ(driver.stop(), Stop::RedLight);
    EXPECT_TRUE(log.Contains(LogType::Log, "Autopilot: stops at a red light"));
    EXPECT_FALSE(log.Contains(LogType::Log, "Autopilot: drives on"));

    red.SetActive(false);  // green
    Drive(15);
    EXPECT_TRUE(log.Contains(LogType::Log, "Autopilot: drives on"));
    EXPECT_TRUE(StandsInTheBay(bay)) << car->transform().position().z;
    EXPECT_EQ(driver.stop(), Stop::Bay);
    EXPECT_LT(topKmh, driver.speedLimitKmh);
    EXPECT_FALSE(car->lastImpact().other);
}

TEST_F(DriverTest, StopsBehindACarAheadAndDrivesOnWhenItHasGone) {
    GameObject& bay = Bay({0, 0, 70});
    GameObject& ahead = Wall("Traffic", {0, 0.8f, 40}, {1.8f, 1.4f, 4});
    ahead.layer = LayerMask::NameToLayer("Traffic");
    Drive(12);
    const float gap = 38 - Front();
    EXPECT_GT(gap, 2);
    EXPECT_LT(gap, 8);
    EXPECT_EQ(driver.stop(), Stop::CarAhead);
    ahead.SetActive(false);
    Drive(15);
    EXPECT_TRUE(StandsInTheBay(bay)) << car->transform().position().z;
    EXPECT_FALSE(car->lastImpact().other);
}

TEST_F(DriverTest, FollowsTheLanesRoundACornerThatAStraightLineWouldCutThroughABlock) {
    GameObject& lanes = GameObject::Create("Lanes");
    const Vector3 lanePoints[2][2] = {{{0, 0, 0}, {0, 0, 40}}, {{4, 0, 44}, {60, 0, 44}}};
    for (const auto& points : lanePoints) {
        GameObject& lane = GameObject::Create("Lane");
        lane.transform().SetParent(&lanes.transform());
        for (const Vector3& p : points) {
            GameObject& point = GameObject::Create("Point");
            point.transform().SetParent(&lane.transform());
            point.transform().SetPosition(p);
        }
    }
    Wall("Block", {16, 2, 20}, {20, 4, 24});  // x 6..26, z 8..32
    GameObject& bay = Bay({40, 0, 44}, 90);
    Drive(30);
    EXPECT_FALSE(car->lastImpact().other) << "struck the block";
    EXPECT_TRUE(StandsInTheBay(bay))
        << car->transform().position().x << " " << car->transform().position().z;
}

}  // namespace
}  // namespace Quarn::Autopilot
