// The autopilot driving a bare small car through its input axes, as a player's keyboard would
// (the player driver turns them into the car's pedals): a stop before a red light facing it
// until the light changes, a stop behind a car ahead, the lanes round a corner that a straight
// line would cut through a block, and a halt in the middle of the bay.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "autopilot/Driver.h"
#include "engine/input/Input.h"
#include "engine/object/Layers.h"
#include "game/AreaPark.h"
#include "game/AreaWait.h"
#include "game/TrafficLightGroup.h"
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
    static GameObject& StopLine(float z, float heading, GameObject* state = nullptr) {
        GameObject& g = GameObject::Create("triggerLightRed");
        if (state) g.transform().SetParent(&state->transform());
        g.transform().SetPositionAndRotation({0, 0.5f, z}, Quaternion::Euler(0, heading, 0));
        auto& box = g.AddComponent<BoxCollider>();
        box.SetSize({8, 1, 0.5f});
        box.SetIsTrigger(true);
        return g;
    }

    // A waiting zone on the road. The bare car has no "triggerBody" for it to count down on:
    // the tests set its time.
    static GameObject& Zone(float z) {
        GameObject& g = GameObject::Create("Zone");
        g.transform().SetPosition({0, 0.6f, z});
        auto& box = g.AddComponent<BoxCollider>();
        box.SetSize({4, 1.6f, 8});
        box.SetIsTrigger(true);
        g.AddComponent<Tarnwick::AreaWait>().waitTime = 1;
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

// A light that is red and green by turns for 6 s each, from red, with stop lines at 35 m and
// 80 m. The car waits in a zone at 10 m for 14 s, which shows it the cycle, and passes the first
// line in the next green; it could not pass the second within that green, so it holds back for
// it rather than meet its red at speed. Its front is never on a line while it is red.
TEST_F(DriverTest, NeverRunsARedLightAndHoldsBackForOneThatTurnsBeforeItIsPast) {
    GameObject& bay = Bay({0, 0, 130});
    GameObject& zone = Zone(10);
    GameObject& group = GameObject::Create("Light");
    auto& light = group.AddComponent<xCommon::TrafficLightGroup>();
    GameObject& red = GameObject::Create("Red");
    GameObject& green = GameObject::Create("Green");
    for (GameObject* state : {&red, &green}) state->transform().SetParent(&group.transform());
    light.refs = {&red, &green};
    green.SetActive(false);
    const float lines[] = {35, 80};
    for (float z : lines) StopLine(z, 180, &red);
    std::vector<float> stops;  // where the car's front came to stand
    bool standing = true;      // from the start
    float speedAtRed = -1;     // when the red came on with the car between the lines
    for (int i = 1; i <= Steps(60) && !StandsInTheBay(bay); ++i) {
        if (i % Steps(6) == 0) light.AllowNext();
        if (i == Steps(14)) zone.GetComponent<Tarnwick::AreaWait>()->waitTime = 0;
        world.Frame();
        if (i == Steps(24)) speedAtRed = car->speedKmh();
        const bool still = std::fabs(car->speedKmh()) < 0.1f;
        if (still && !standing) stops.push_back(Front());
        standing = still;
        if (!red.activeSelf()) continue;
        const float rear = car->transform().position().z - 2.0f;
        for (float z : lines)
            if (Front() > z - 0.25f && rear < z + 0.25f) ADD_FAILURE() << "over the red at " << z;
    }
    EXPECT_TRUE(StandsInTheBay(bay));
    ASSERT_EQ(stops.size(), 3u) << "the zone, the second line and the bay";
    EXPECT_NEAR(stops[0], 12, 1);
    EXPECT_GT(stops[1], 75);
    EXPECT_LT(stops[1], 80);
    EXPECT_LT(speedAtRed, 10) << "met the red at speed";
}

// A light of green, amber and red, whose amber (never seen before, and half a second long) comes
// on when the car at speed is 14 m short of the stop line: too late to stop once the red is
// on, so the car stops for the amber.
TEST_F(DriverTest, StopsForAnAmberItHasNotSeenBeforeWhileItStillCan) {
    GameObject& bay = Bay({0, 0, 110});
    GameObject& group = GameObject::Create("Light");
    auto& light = group.AddComponent<xCommon::TrafficLightGroup>();
    GameObject& green = GameObject::Create("Green");
    GameObject& amber = GameObject::Create("Amber");
    GameObject& red = GameObject::Create("Red");
    for (GameObject* state : {&green, &amber, &red})
        state->transform().SetParent(&group.transform());
    light.refs = {&green, &amber, &red};
    amber.SetActive(false);
    red.SetActive(false);
    StopLine(60, 180, &red);
    int changed = 0, redFor = 0;
    for (int i = 1; i <= Steps(40) && !StandsInTheBay(bay); ++i) {
        if (changed == 0 && Front() >= 60 - 0.25f - 1 - 14) {
            EXPECT_GT(car->speedKmh(), 40);
            light.AllowNext();  // amber
            changed = 1;
        } else if (changed == 1 && ++redFor == Steps(0.5f)) {
            light.AllowNext();  // red
            changed = 2;
            redFor = 0;
        } else if (changed == 2 && ++redFor == Steps(5)) {
            light.AllowNext();  // green
            changed = 3;
        }
        world.Frame();
        if (red.activeSelf() && Front() > 60 - 0.25f && Front() - 4 < 60 + 0.25f)
            ADD_FAILURE() << "over the red at " << Front();
    }
    EXPECT_EQ(changed, 3);
    EXPECT_TRUE(log.Contains(LogType::Log, "Autopilot: stops at a red light"));
    EXPECT_TRUE(StandsInTheBay(bay));
}

TEST_F(DriverTest, WaitsInAWaitingZoneUntilItsWaitIsDone) {
    GameObject& bay = Bay({0, 0, 70});
    auto& wait = *Zone(30).GetComponent<Tarnwick::AreaWait>();
    Drive(12);
    EXPECT_NEAR(car->transform().position().z, 30, 1);
    EXPECT_EQ(driver.stop(), Stop::Wait);
    EXPECT_TRUE(log.Contains(LogType::Log, "Autopilot: stops in a waiting zone"));
    wait.waitTime = 0;
    Drive(12);
    EXPECT_TRUE(StandsInTheBay(bay));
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
