// The player's vehicle while driving: the eased axes and the gear's pedal, impacts relayed, the
// figures of the drive, and the vehicle's marker in the garage and on the road.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/MnLoader.h"
#include "core/MnTime.h"
#include "engine/input/Input.h"
#include "game/MnAvatar.h"
#include "game/MnMission.h"
#include "game/RefBody.h"
#include "game/SensorPark.h"
#include "input/InputPedal.h"
#include "input/MnInputTouch.h"
#include "messenger/Messenger.h"
#include "vehicle/CarFixture.h"

namespace Quarn::Tarnwick {
namespace {

using Engine::GameObject;
using Engine::Input;
using Engine::LogType;

// The input, MnTime and the loaded level are statics, so the fixture resets them when a test ends.
// Both managers start disabled, which lets a test see that SetAvatar is what enables them.
class PlayerVehicleTest : public Vehicle::Testing::CarTest {
protected:
    PlayerVehicleTest() {
        Input::Reset();
        MnInputTouch::Reset();
        MnTime::fixedDeltaTime = Engine::Time::fixedDeltaTime();
        MnTime::deltaTime = 1;  // a long frame: nothing here may add it up
        GameObject& managers = GameObject::Create("Managers");
        mission = &managers.AddComponent<MnMission>();
        mission->SetEnabled(false);
        avatar = &managers.AddComponent<MnAvatar>();
        avatar->SetEnabled(false);
    }
    ~PlayerVehicleTest() override {
        MnInputTouch::Reset();
        Input::Reset();
        MnTime::fixedDeltaTime = 0;
        MnTime::deltaTime = 0;
        MnLoader::loadedLevel = 0;
    }

    // A car with its marker, taken over as the player's.
    Vehicle::Vehicle& PlayerCar() {
        Vehicle::Vehicle& car = Car();
        // The marker must be on the car before the handover; a vehicle without a RefBody is not
        // taken over and leaves an error line instead.
        car.gameObject().AddComponent<RefBody>();
        avatar->SetAvatar(car.gameObject());
        return car;
    }

    MnMission* mission = nullptr;
    MnAvatar* avatar = nullptr;
};

TEST_F(PlayerVehicleTest, TheAxesEaseAndTheGearPicksThePedal) {
    Vehicle::Vehicle& car = PlayerCar();
    EXPECT_TRUE(avatar->enabled());
    EXPECT_TRUE(mission->enabled());
    MnTime::fixedDeltaTime = 0.02f;
    // With a step of 0.02 the eased axis covers a fifth of what remains: 0 + 0.2 * 1 = 0.2, then
    // 0.2 + 0.2 * 0.8 = 0.36. A positive gear sends it to the throttle, a negative one to the
    // brake.
    const struct {
        float gear;
        float throttle[2];
        float brake[2];
    } cases[] = {
        {0.5f, {0.2f, 0.36f}, {0, 0}},
        {-1, {0, 0}, {0.2f, 0.36f}},
        {0, {0, 0}, {0, 0}},  // neutral: neither pedal, whatever the pedal axis says
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gear);
        // Easing must begin at zero in each case; otherwise the first step would carry on from the
        // previous case's 0.36.
        avatar->horizontal = avatar->vertical = avatar->jump = 0;
        MnInputTouch::KeySetValue("Horizontal", 1);
        MnInputTouch::KeySetValue("Vertical", 1);
        MnInputTouch::KeySetValue("Jump", 1);
        MnInputTouch::KeySetValue("Gear", c.gear);
        for (int step = 0; step < 2; ++step) {
            // Calling Input directly, without running frames, gives exactly one easing step a
            // pass.
            avatar->Input();
            const float eased = step == 0 ? 0.2f : 0.36f;
            EXPECT_FLOAT_EQ(avatar->lerpRatio, 0.2f);
            EXPECT_FLOAT_EQ(car.steering(), eased);
            EXPECT_FLOAT_EQ(car.handbrake(), eased);
            EXPECT_FLOAT_EQ(car.throttle(), c.throttle[step]);
            EXPECT_FLOAT_EQ(car.brake(), c.brake[step]);
            EXPECT_EQ(avatar->gear, c.gear);
        }
    }
    // A slow step never overshoots: the fraction stops at 1.
    MnTime::fixedDeltaTime = 0.5f;
    // At the rate above, 0.2 for 0.02 s, a step of 0.5 s would give a fraction of 5; capped at 1
    // it lands on the target.
    avatar->Input();
    EXPECT_FLOAT_EQ(avatar->horizontal, 1);
}

TEST_F(PlayerVehicleTest, EachImpactIsRelayedOnceAndNotAfterTheOwnerIsGone) {
    int heard = 0;
    // The address of heard identifies the listener for its removal at the end. The lambda holds a
    // reference to that local, so the listener must be removed before the test returns.
    Messenger::Messenger::AddListener<>("OnImpact", &heard, [&heard] { ++heard; });
    GameObject& car = PlayerCar().gameObject();
    avatar->SetAvatar(car);  // handed over twice: still one subscription
    Vehicle::Vehicle& controller = *car.GetComponent<Vehicle::Vehicle>();
    controller.onImpact.Raise(40);
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(
        log.Has(LogType::Error, "MnAvatar: no MnControlUI in the scene to tell of the impact"));
    // This destroys the managers' object, so avatar and mission must not be used afterwards. The
    // car is a separate object, and its controller can still raise the event.
    Engine::DestroyImmediate(avatar->gameObject());
    controller.onImpact.Raise(40);
    EXPECT_EQ(heard, 1);
    Messenger::Messenger::RemoveListener("OnImpact", &heard);
}

TEST_F(PlayerVehicleTest, ReversingOnTheKeyboardsPedalAddsDistanceAndNoTopSpeed) {
    Ground();
    Vehicle::Vehicle& car = PlayerCar();
    GameObject::Create("Pedal").AddComponent<InputPedal>();
    ASSERT_TRUE(Input::InjectAxis("Vertical", -1));  // Down: brake, then back up
    float expected = 0;
    for (int step = 0; step < Steps(4); ++step) {
        // The speed is sampled before the frame changes it, and its absolute value lets reversing
        // count. At -20 km/h, a step of 0.02 s adds 0.02 * 20 * 0.01 = 0.004.
        expected += MnTime::fixedDeltaTime * std::fabs(car.speedKmh()) * 0.01f;
        world.Frame();
    }
    EXPECT_EQ(avatar->gear, -1);
    EXPECT_EQ(car.throttle(), 0);
    EXPECT_GT(car.brake(), 0.9f);
    EXPECT_LT(car.speedKmh(), -5);
    EXPECT_GT(mission->distance, 0.001f);
    EXPECT_NEAR(mission->distance, expected, expected * 1e-3f);
    // The car is past 5 km/h backwards by now, so a top speed taken from the absolute value would
    // exceed this bound.
    EXPECT_LT(mission->speedMax, 0.5f);
}

TEST_F(PlayerVehicleTest, TheMarkerLightsTheGarageAndOnTheRoadOnlyThePlayersTakesTheCamera) {
    const struct {
        int level;
        bool mine;
        bool lowBeam, child, camera;
    } cases[] = {
        {3, true, true, false, false},
        {4, false, false, true, false},
        {4, true, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + (c.mine ? " mine" : " not mine"));
        log.Clear();
        MnLoader::loadedLevel = c.level;
        Vehicle::Vehicle& car = Car();
        GameObject& child = GameObject::Create("Cabin");
        child.transform().SetParent(&car.transform());
        child.SetActive(false);
        auto& body = car.gameObject().AddComponent<RefBody>();
        body.refChild = &child;
        body.isMine = c.mine;
        world.Frame();
        EXPECT_EQ(body.controller.Get(), &car);
        EXPECT_EQ(car.lowBeam(), c.lowBeam);
        EXPECT_EQ(child.activeSelf(), c.child);
        // The scene has no MnCamera, so the error line stands as evidence that the marker asked
        // for one.
        EXPECT_EQ(log.Contains(LogType::Error, "no MnCamera in the scene"), c.camera);
        Engine::DestroyImmediate(car.gameObject());
    }
}

TEST_F(PlayerVehicleTest, CameraPointsFollowTheListAndSkipWhatIsMissing) {
    GameObject& car = GameObject::Create("Car");
    auto& body = car.AddComponent<RefBody>();
    Engine::Transform& a = GameObject::Create("A").transform();
    Engine::Transform& b = GameObject::Create("B").transform();
    Engine::Transform& later = GameObject::Create("Later").transform();
    // The keys are indexes into the array of three, so 0 to 2 are valid: 5 is out of range, 0 is
    // in range but has no transform, and key 1 appears twice.
    body.keyCamera._dictionary = Array<xCollection::IntTransform>(
        {{1, &a}, {2, &b}, {1, &later}, {5, &a}, {0, Engine::Handle<Engine::Transform>()}});
    auto points = Array<Engine::Handle<Engine::Transform>>::New(3);
    // False reports the bad entries, yet the usable ones are still written.
    EXPECT_FALSE(body.FillCameraPoints(points));
    EXPECT_EQ(points[0], nullptr);
    EXPECT_EQ(points[1].Get(), &later);  // the later entry of one key wins
    EXPECT_EQ(points[2].Get(), &b);
    EXPECT_TRUE(
        log.Has(LogType::Error, "RefBody on Car: camera point 5 is beyond the cameras' 3 points"));
    EXPECT_TRUE(log.Has(LogType::Error, "RefBody on Car: camera point 0 has no transform"));
}

TEST_F(PlayerVehicleTest, TheSensorSwitchesWhatItHasAndNamesWhatItLacks) {
    GameObject& car = GameObject::Create("Car");
    auto& body = car.AddComponent<RefBody>();
    // One call reports both missing pieces, so lacking the sensor does not stop the check of the
    // display.
    body.SetSensor(true);
    EXPECT_TRUE(log.Has(LogType::Error, "RefBody on Car: no parking sensor (sensorPark)"));
    EXPECT_TRUE(
        log.Has(LogType::Error, "RefBody on Car: no sensor display (MnControlUI.refSensor)"));

    GameObject& sensor = GameObject::Create("Sensor");
    body.sensorPark = &sensor.AddComponent<xCommon::SensorPark>();
    body.SetSensor(false);
    EXPECT_FALSE(sensor.activeSelf());
    body.SetSensor(true);
    EXPECT_TRUE(sensor.activeSelf());
}

}  // namespace
}  // namespace Quarn::Tarnwick
