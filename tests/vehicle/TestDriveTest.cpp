// The test-drive level run in the process: twice from the same start, on the virtual clock, it
// gives the same bits; a car driven hard at any edge of its ground, or at the gate's arch, is
// stopped there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "BuildPaths.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "support/WorldFixture.h"
#include "vehicle/FollowCamera.h"
#include "vehicle/ScriptedDriver.h"
#include "vehicle/Vehicle.h"

namespace Quarn::Vehicle::Testing {
namespace {

using namespace Engine;

class TestDriveTest : public Engine::Testing::WorldTest {
protected:
    TestDriveTest() {
        Content::SetRoot(TARNWICK_SOURCE_DIR "/content");
        Physics::LoadSettings();
    }

    // This is the FNV-1a step: xor in a byte, then multiply, wrapping at 64 bits. The result
    // depends on the order of the bytes, so both runs must mix the same values in the same order.
    static void Mix(std::uint64_t& hash, const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    }
    // The raw bytes are hashed, so 0.0 and -0.0 count as different although they compare equal. T
    // must have no padding, whose bytes could differ between equal values.
    template <class T>
    static void Mix(std::uint64_t& hash, const T& value) {
        Mix(hash, &value, sizeof value);
    }

    std::vector<GameObject*> Load() {
        Time::Reset();
        Time::SetClock(std::make_unique<VirtualClock>());
        return BuildScene(ParseSceneFile("levels/TestDrive.json"), 0);
    }
    static GameObject& Find(const std::vector<GameObject*>& roots, const char* name) {
        for (GameObject* g : roots) {
            if (g->name == name) return *g;
        }
        throw std::runtime_error(name);
    }

    // Every bit of the car's and crate's poses and the car's figures after `seconds` of the
    // drive, with the camera's place.
    std::uint64_t Drive(float seconds) {
        std::vector<GameObject*> roots = Load();
        auto find = [&roots](const char* name) -> GameObject& { return Find(roots, name); };
        world.Run(static_cast<int>(seconds * 60));
        Vehicle& car = *find("Car").GetComponent<Vehicle>();
        Rigidbody& body = *find("Car").GetComponent<Rigidbody>();
        GameObject& crate = find("Boxes").transform().GetChild(2).gameObject();
        std::uint64_t hash = 14695981039346656037ull;
        for (const Transform* t :
             {&car.transform(), &crate.transform(), &find("Camera").transform()}) {
            Mix(hash, t->position());
            Mix(hash, t->rotation());
        }
        Mix(hash, body.velocity());
        Mix(hash, body.angularVelocity());
        for (float figure : {car.speedKmh(), car.engineRpm(), car.engineTorque(),
                             car.steeringAngle(), car.blinkPhase()})
            Mix(hash, figure);
        Mix(hash, car.gear());
        for (int i = 0; i < car.wheelCount(); ++i) {
            Mix(hash, car.wheel(i).slip);
            Mix(hash, car.wheel(i).point);
        }
        EXPECT_GT(find("Driver").GetComponent<ScriptedDriver>()->elapsed(),
                  static_cast<double>(seconds) - 0.1);
        world.Reset();
        return hash;
    }
};

TEST_F(TestDriveTest, TwoRunsOfAMinuteAreBitIdentical) {
    std::uint64_t first = Drive(60);
    // The log is read before the second drive, so these lines must come from the first: it passed
    // the gate, struck the wall and ran to the end.
    EXPECT_TRUE(log.Contains(LogType::Log, "Gate: Car passed at "));
    EXPECT_TRUE(log.Contains(LogType::Log, "Car: struck Wall, impulse "));
    EXPECT_TRUE(log.Contains(LogType::Log, "Car: 59 s, "));
    EXPECT_EQ(Drive(60), first);
    // A shorter drive must give another hash; otherwise a hash blind to the car's motion would
    // pass the equality above.
    EXPECT_NE(Drive(30), first) << "the hash sees the drive";
}

// The ground spans x -100..100 and z -100..200; the car's centre of mass rides half a metre
// above it. Off the edge it would fall for good, its speed climbing past 500 km/h. The city's
// blocks reach 66 m from the road, so the runs to the edge start past them.
TEST_F(TestDriveTest, ACarDrivenHardAtTheGroundsEdgeOrTheGatesPostsIsStoppedThere) {
    const struct {
        const char* what;
        Vector3 start;
        float heading;  // degrees about y, 0 along +z
        const char* struck;
    } cases[] = {
        {"head-on east", {75, 0.5f, 50}, 90, "Barrier East"},
        {"head-on west, beyond the side wall", {-75, 0.5f, 130}, 270, "Barrier West"},
        {"head-on north, down the road", {0, 0.5f, 140}, 0, "Barrier North"},
        {"head-on south, behind the start", {80, 0.5f, -40}, 180, "Barrier South"},
        {"glancing east", {75, 0.5f, 60}, 60, "Barrier East"},
        {"into the north-east corner", {75, 0.5f, 175}, 45, "Barrier"},
        {"into a post of the gate's arch", {6.6f, 0.5f, 5}, 0, "Post R"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<GameObject*> roots = Load();
        world.Run(1);
        Find(roots, "Driver").GetComponent<ScriptedDriver>()->SetEnabled(false);
        GameObject& carObject = Find(roots, "Car");
        carObject.transform().SetPosition(c.start);
        carObject.transform().SetRotation(Quaternion::Euler(0, c.heading, 0));
        // Near the top speed already, as a player who took the long way to the edge would be.
        const Vector3 forward = carObject.transform().forward();
        carObject.GetComponent<Rigidbody>()->SetVelocity(forward * 40.0f);
        Vehicle& car = *carObject.GetComponent<Vehicle>();
        car.SetInputs(0, 1, 0, 0);
        float lowest = 1e9f;
        float fastest = 0;
        Vector3 p;
        for (int frame = 0; frame < 8 * 60; ++frame) {
            world.Run(1);
            p = carObject.transform().position();
            lowest = std::min(lowest, p.y);
            fastest = std::max(fastest, std::abs(car.speedKmh()));
        }
        EXPECT_GT(lowest, 0.2f) << "below the ground's top";
        EXPECT_LT(fastest, 170) << "the top speed is near 166 km/h";
        EXPECT_TRUE(p.x > -100 && p.x < 100 && p.z > -100 && p.z < 200)
            << p.x << ", " << p.z << " is off the ground";
        EXPECT_TRUE(log.Contains(LogType::Log, std::string("Car: struck ") + c.struck));
        world.Reset();
        log.Clear();
    }
}

}  // namespace
}  // namespace Quarn::Vehicle::Testing
