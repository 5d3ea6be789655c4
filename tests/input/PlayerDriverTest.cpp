// The player's driver: the pedal each pair of axes gives, and the test drive's car, which the
// script keeps bit for bit until the player touches a key or a pad and then the player's alone.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "BuildPaths.h"
#include "engine/input/Input.h"
#include "engine/input/InputSettings.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "input/PlayerDriver.h"
#include "support/WorldFixture.h"
#include "vehicle/ScriptedDriver.h"
#include "vehicle/Vehicle.h"

namespace Quarn {
namespace {

using namespace Engine;

TEST(PlayerDriverPedals, GearPicksThePedalAndWithoutOneThePedalsSignDoes) {
    const struct {
        float vertical, gear, throttle, brake;
    } cases[] = {
        {0.7f, 0, 0.7f, 0},   // up, no gear: the throttle
        {-0.4f, 0, 0, 0.4f},  // down, no gear: the brake, and reverse once stopped
        {0, 0, 0, 0},         //
        {1, 0.5f, 1, 0},      // a forward gear: the pedal is the throttle
        {1, -1, 0, 1},        // reverse: the pedal is the brake
        {-1, 1, -1, 0},       // a gear takes the pedal as it reads (the car clamps it)
    };
    for (const auto& c : cases) {
        const Pedals p = PedalsFor(c.vertical, c.gear);
        EXPECT_EQ(p.throttle, c.throttle) << c.vertical << " " << c.gear;
        EXPECT_EQ(p.brake, c.brake) << c.vertical << " " << c.gear;
    }
}

class PlayerDriverTest : public Testing::WorldTest {
protected:
    PlayerDriverTest() {
        Content::SetRoot(TARNWICK_SOURCE_DIR "/content");
        Physics::LoadSettings();
        InputSettings::Load();
        Input::Install();
    }

    struct Drive {
        GameObject* car = nullptr;
        PlayerDriver* player = nullptr;
        Vehicle::ScriptedDriver* script = nullptr;
    };
    // The test drive, without its player driver when `withPlayer` is false.
    Drive Load(bool withPlayer) {
        Drive d;
        for (GameObject* g : BuildScene(ParseSceneFile("levels/TestDrive.json"), 0)) {
            if (g->name == "Car") d.car = g;
            if (g->name == "Driver") d.script = g->GetComponent<Vehicle::ScriptedDriver>();
            if (g->name == "Player") {
                d.player = withPlayer ? g->GetComponent<PlayerDriver>() : nullptr;
                if (!withPlayer) DestroyImmediate(*g);
            }
        }
        return d;
    }
    // The car's pose and speed, every bit of them.
    static std::vector<float> State(const GameObject& car) {
        const Vector3 p = car.transform().position();
        const Quaternion q = car.transform().rotation();
        const Vector3 v = car.GetComponent<Rigidbody>()->velocity();
        return {p.x, p.y, p.z, q.x, q.y, q.z, q.w, v.x, v.y, v.z};
    }
};

TEST_F(PlayerDriverTest, UntouchedTheScriptDrivesAsIfThereWereNoPlayer) {
    Drive alone = Load(false);
    world.Run(1200);
    const std::vector<float> scripted = State(*alone.car);
    world.Reset();
    Time::Reset();

    Drive both = Load(true);
    world.Run(1200);
    EXPECT_EQ(State(*both.car), scripted);
    EXPECT_FALSE(both.player->driving());
    EXPECT_TRUE(both.script->enabled());
    EXPECT_FALSE(log.Contains(LogType::Log, "PlayerDriver"));
}

TEST_F(PlayerDriverTest, AKeyOrAPadTakesTheCarFromTheScriptForTheRestOfTheRun) {
    const std::function<void(bool)> controls[] = {
        [](bool down) { Input::InjectKey("DownArrow", down); },
        [](bool down) { Input::InjectPadAxis(3, "LeftTrigger", down ? 1.0f : 0.0f); },
    };
    for (const auto& press : controls) {
        Drive d = Load(true);
        world.Run(120);  // 2 s on the script's full throttle
        const Vehicle::Vehicle& car = *d.car->GetComponent<Vehicle::Vehicle>();
        EXPECT_GT(car.speedKmh(), 10);
        press(true);
        world.Run(2);  // a frame may hold no physics step
        EXPECT_TRUE(d.player->driving());
        EXPECT_FALSE(d.script->enabled());
        EXPECT_TRUE(log.Contains(LogType::Log, "PlayerDriver: the player drives Car from 2.0"));
        // Held down: it brakes, stops and reverses, where the script would have driven on.
        world.Run(360);
        EXPECT_LT(car.speedKmh(), -5);
        EXPECT_EQ(car.gear(), -1);
        // Let go, the car is the player's still: past the script's throttle at 8 s and its
        // brake at 16 s it rolls on backwards with no pedal (at 16.5 s it is some metres short
        // of the barrier behind the start).
        press(false);
        world.Run(510);
        EXPECT_FALSE(d.script->enabled());
        EXPECT_EQ(car.throttle(), 0);
        EXPECT_EQ(car.brake(), 0);
        EXPECT_LT(car.speedKmh(), -5);
        world.Reset();
        Time::Reset();
        log.Clear();
    }
}

}  // namespace
}  // namespace Quarn
