// The test-drive level run in the process: twice from the same start, on the virtual clock, it
// gives the same bits.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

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

    // Every bit of the car's and crate's poses and the car's figures after `seconds` of the
    // drive, with the camera's place.
    std::uint64_t Drive(float seconds) {
        // Both the time and the clock start afresh, so a second drive does not begin where the
        // first one ended.
        Time::Reset();
        Time::SetClock(std::make_unique<VirtualClock>());
        std::vector<GameObject*> roots = BuildScene(ParseSceneFile("levels/TestDrive.json"), 0);
        // Only the root objects are searched, which is why the crate is reached as the third child
        // of Boxes. A missing name throws, so the test fails there with that name.
        auto find = [&roots](const char* name) -> GameObject& {
            for (GameObject* g : roots) {
                if (g->name == name) return *g;
            }
            throw std::runtime_error(name);
        };
        // Sixty frames are run for each second, 3600 for a minute. The driver's elapsed time,
        // checked below, confirms that the clock kept up with that count.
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
        // The scene is cleared only after the hash is complete, since the car, body and crate
        // references point into it.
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

}  // namespace
}  // namespace Quarn::Vehicle::Testing
