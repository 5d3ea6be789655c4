// Traffic: vehicles that roll along their own axis at the speed their zones ask for, the player
// striking one, traffic-light states, teleporters that loop the lanes, and the parking sensor
// whose two distances are one.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/MnTime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/AiVehicle.h"
#include "game/SensorPark.h"
#include "game/Teleporter.h"
#include "game/TrafficLightGroup.h"
#include "vehicle/CarFixture.h"

namespace Quarn::xCommon {
namespace {

using namespace Engine;

// Each scene is built in code on the ground the constructor lays, together with an MnTime object.
// A test places its objects, advances the world by frames or seconds, and reads the outcome from
// transforms, component fields, events and the captured log. The traffic cars are kinematic, so
// code moves them rather than forces, while their box still gives the player's car something solid
// to hit. Where contacts or rays matter, frames are run after objects are placed or moved, because
// the physics sees a new position only in its own step.
class TrafficTest : public Vehicle::Testing::CarTest {
protected:
    TrafficTest() {
        GameObject::Create("Managers").AddComponent<MnTime>();
        Ground();
    }

    // A traffic car at `at` heading `yaw`: a kinematic body with a box the player can strike.
    static AiVehicle& Traffic(Vector3 at, float yaw = 0) {
        GameObject& g = GameObject::Create("Traffic");
        g.transform().SetPositionAndRotation(at, Quaternion::Euler(0, yaw, 0));
        g.AddComponent<Rigidbody>().SetIsKinematic(true);
        g.AddComponent<BoxCollider>().SetSize({1.8f, 1.4f, 4});
        return g.AddComponent<AiVehicle>();
    }
};

TEST_F(TrafficTest, SpeedRatiosAddUpAndTheCarRollsAlongItsOwnAxis) {
    AiVehicle& car = Traffic({0, 0.7f, 0}, 90);
    GameObject& axle = GameObject::Create("Axle");
    axle.transform().SetParent(&car.transform(), false);
    car.axRotationMultiplier = 10;
    car.ax = Array<Handle<Transform>>{&axle.transform()};
    world.Run(1);

    // The ratios are summed, not replaced: 1 + -1 = 0 leaves a target of 0, and the car has to
    // stay at x = 0 for two seconds.
    car.AddSpeedRatio(1);
    car.AddSpeedRatio(-1);
    RunSeconds(2);
    EXPECT_FLOAT_EQ(car.SpeedTarget(), 0);
    EXPECT_FLOAT_EQ(car.SpeedCurrent(), 0);
    EXPECT_NEAR(car.transform().position().x, 0, 1e-4f);

    // On top of the cancelled pair the sum is 0.5, and a target of 5 m/s for it means 10 m/s for a
    // ratio of 1.
    car.AddSpeedRatio(0.5f);
    EXPECT_FLOAT_EQ(car.SpeedTarget(), 5);
    RunSeconds(3);
    EXPECT_NEAR(car.SpeedCurrent(), 5, 0.01f);
    const Vector3 at = car.transform().position();
    // Three seconds at a constant 5 m/s would cover 15 m. The car gains speed from rest, so it
    // must end short of that, and passing 8 m shows that it does not take too long about it.
    EXPECT_GT(at.x, 8) << "heading +x at up to 5 m/s for 3 s";
    EXPECT_LT(at.x, 15);
    EXPECT_NEAR(at.z, 0, 1e-3f);
    EXPECT_GT(axle.transform().localEulerAngles().x, 0) << "the axle turns as the car rolls";
}

TEST_F(TrafficTest, ThePlayerDrivingIntoATrafficCarCrashesAsIntoAWall) {
    Traffic({0, 0.7f, 25});
    Vehicle::Vehicle& player = Car();
    int impacts = 0;
    player.onImpact.AddListener(this, [&impacts](float) { ++impacts; });
    world.Run(1);
    TimeTo(player, 40, 10);
    RunSeconds(2);
    // The run goes on for two seconds after the approach, so a count of one also shows that
    // staying in contact does not raise further impacts.
    EXPECT_EQ(impacts, 1);
    ASSERT_TRUE(player.lastImpact().other);
    EXPECT_EQ(player.lastImpact().other->gameObject().name, "Traffic");
}

TEST_F(TrafficTest, CollidedJumpsTwoOrThreeUnitsAhead) {
    AiVehicle& car = Traffic({0, 0.7f, 0});
    world.Run(1);
    // Either length is accepted on each call, so the test repeats the call instead of depending on
    // which one comes up. Yaw is 0, which makes "ahead" +z, and the position is read with no frame
    // between: the jump happens inside Collided.
    for (int i = 0; i < 8; ++i) {
        const float before = car.transform().position().z;
        car.Collided();
        const float jump = car.transform().position().z - before;
        EXPECT_TRUE(std::fabs(jump - 2) < 1e-4f || std::fabs(jump - 3) < 1e-4f) << jump;
    }
    EXPECT_TRUE(log.Has(LogType::Log, "Collided"));
}

TEST_F(TrafficTest, TheLightsGoRoundTheirStatesAndAGroupWithoutStatesSaysSoOnce) {
    auto& group = GameObject::Create("Light").AddComponent<TrafficLightGroup>();
    GameObject* states[] = {&GameObject::Create("Red"), &GameObject::Create("Amber"),
                            &GameObject::Create("Green")};
    group.refs = Array<Handle<GameObject>>{states[0], states[1], states[2]};
    // The first step gives 1, so the group starts at 0, and after the last of its three states it
    // wraps: 1, 2, 0, 1. Exactly one object is active after each step.
    for (int expected : {1, 2, 0, 1}) {
        group.AllowNext();
        EXPECT_EQ(group.ValueCurrent(), expected);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(states[i]->activeSelf(), i == expected) << i;
    }

    auto& empty = GameObject::Create("Empty").AddComponent<TrafficLightGroup>();
    empty.AllowNext();
    empty.AllowNext();
    EXPECT_EQ(empty.ValueCurrent(), 0);
    EXPECT_EQ(log.Count(LogType::Error), 1);
    EXPECT_TRUE(log.Contains(LogType::Error, "TrafficLightGroup: no states (refs) on Empty"));
}

TEST_F(TrafficTest, TheTeleportersFiltersChooseWhatItMoves) {
    // With both lists empty everything is moved. Otherwise one match is enough, by name or by tag:
    // "other" tagged "Traffic" passes on its tag alone. An empty list beside a filled one matches
    // nothing, which is why "aiBody" stays put in the last row.
    const struct {
        Array<std::string> names, tags;
        const char* name;
        const char* tag;
        bool moved;
    } cases[] = {
        {{}, {}, "anything", "Untagged", true},
        {{"aiBody"}, {}, "aiBody", "Untagged", true},
        {{"aiBody"}, {}, "triggerBody", "Untagged", false},
        {{"aiBody"}, {"Traffic"}, "other", "Traffic", true},
        {{}, {"Traffic"}, "aiBody", "Untagged", false},
    };
    GameObject& pad = GameObject::Create("Pad");
    auto& box = pad.AddComponent<BoxCollider>();
    box.SetSize({8, 2, 2});
    box.SetIsTrigger(true);
    auto& teleporter = pad.AddComponent<Teleporter>();
    GameObject& destination = GameObject::Create("Destination");
    destination.transform().SetPositionAndRotation({5, 1, 100}, Quaternion::Euler(0, 180, 0));
    teleporter.pointTeleport = &destination.transform();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        teleporter.otherNames = c.names;
        teleporter.otherTags = c.tags;
        GameObject& car = GameObject::Create("Car");
        // The car first spends a frame 20 m short of the pad, so that its arrival at z = 0 is a
        // fresh entry into the trigger.
        car.transform().SetPosition({0, 1, -20});
        car.AddComponent<Rigidbody>().SetIsKinematic(true);
        GameObject& volume = GameObject::Create(c.name);
        volume.tag = c.tag;
        // The trigger volume is a child of the moving body. The filters look at the child's name
        // and tag, but it is the parent that gets teleported.
        volume.transform().SetParent(&car.transform(), false);
        auto& trigger = volume.AddComponent<BoxCollider>();
        trigger.SetIsTrigger(true);
        world.Run(1);
        car.transform().SetPosition({0, 1, 0});
        world.Run(2);
        EXPECT_EQ(teleporter.CheckCollider(trigger), c.moved);
        const Vector3 at = car.transform().position();
        // A moved car stands at z = 100 and an unmoved one at z = 0, so 50 tells them apart.
        EXPECT_EQ(at.z > 50, c.moved) << at.z;
        if (c.moved) {
            EXPECT_NEAR(at.x, 5, 1e-4f);
            EXPECT_NEAR((car.transform().rotation() * Vector3::forward()).z, -1, 1e-4f);
        }
        Destroy(car);
        world.Run(1);
    }

    // A collider with no parent to move is a warning and stays put.
    GameObject& loose = GameObject::Create("Loose");
    loose.transform().SetPosition({0, 1, -20});
    loose.AddComponent<Rigidbody>().SetIsKinematic(true);
    loose.AddComponent<BoxCollider>().SetIsTrigger(true);
    // Empty filters let everything through, which leaves the absent parent as the only reason not
    // to move this one.
    teleporter.otherNames = {};
    teleporter.otherTags = {};
    world.Run(1);
    loose.transform().SetPosition({0, 1, 0});
    world.Run(2);
    EXPECT_TRUE(log.Contains(LogType::Warning, "Teleporter: Loose entering Pad has no parent"));
    EXPECT_NEAR(loose.transform().position().z, 0, 1e-4f);
}

// A sensor whose ray is as long as its alarm distance: clear while nothing is in reach, danger
// within it, never a division by zero.
TEST_F(TrafficTest, ASensorWithEqualDistancesIsClearOrInDanger) {
    GameObject& g = GameObject::Create("Sensor");
    g.transform().SetPosition({0, 0.5f, 0});
    GameObject& ray = GameObject::Create("Front");
    ray.transform().SetParent(&g.transform(), false);
    auto& sensor = g.AddComponent<SensorPark>();
    // A ratio scaled over the span between the two distances would divide by 2.5 - 2.5 = 0 here.
    sensor.distanceNormal = 2.5f;
    sensor.distanceAlarm = 2.5f;
    sensor.front = Array<Handle<Transform>>{&ray.transform()};
    world.Run(2);
    EXPECT_FLOAT_EQ(sensor.ratioFront, 1);
    EXPECT_FLOAT_EQ(sensor.ratioBack, 1);
    // The wall is 1 deep and centred at z = 1.5, so its near face is at z = 1, inside the 2.5
    // alarm distance. The back has no rays set and must go on reading 1.
    Wall("Ahead", {0, 0.5f, 1.5f}, {4, 2, 1});  // 1 m ahead
    world.Run(2);
    EXPECT_FLOAT_EQ(sensor.ratioFront, 0);
    EXPECT_FLOAT_EQ(sensor.ratioBack, 1);
}

}  // namespace
}  // namespace Quarn::xCommon
