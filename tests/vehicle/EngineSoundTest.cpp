// The small car's engine sound: its pitch and volume follow the engine speed.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "vehicle/CarFixture.h"
#include "vehicle/EngineSound.h"

namespace Quarn::Vehicle::Testing {
namespace {

using EngineSoundTest = CarTest;

// The pitch is the engine speed over 2400, with the idle speed as its floor and 3 as its cap: 2400
// rpm plays at 1, and from 7200 rpm up it stays at 3.
TEST_F(EngineSoundTest, PitchAndVolumeRiseWithTheEngineSpeed) {
    Ground();
    Vehicle& car = Car();
    AudioSource& sound = *car.gameObject().GetComponent<AudioSource>();
    ASSERT_TRUE(sound.clip());
    EXPECT_EQ(sound.clip()->name, "EngineLoop");
    RunSeconds(1);
    EXPECT_TRUE(sound.isPlaying());
    EXPECT_NEAR(sound.pitch(), car.idleRpm() / 2400, 1e-3f) << "it idles";
    const float idleVolume = sound.volume();

    // Samples of the engine speed and the pitch while the car speeds up through its gears.
    car.SetInputs(0, 1, 0, 0);
    float lastRpm = car.engineRpm(), lastPitch = sound.pitch();
    int rises = 0;
    for (int i = 0; i < Steps(12); ++i) {
        world.Frame();
        EXPECT_NEAR(sound.pitch(), std::min(std::max(car.engineRpm(), car.idleRpm()) / 2400, 3.0f),
                    1e-3f);
        // The pitch is checked on every frame, but rises are sampled only every 25th, far enough
        // apart for the engine speed to change clearly.
        if (i % 25) continue;
        // An upshift drops the engine speed, so samples that did not gain over 100 rpm are passed
        // over. The last values are still updated, and the next rise is measured from the lower
        // speed.
        if (car.engineRpm() > lastRpm + 100) {
            EXPECT_GT(sound.pitch(), lastPitch);
            EXPECT_GT(sound.volume(), idleVolume);
            ++rises;
        }
        lastRpm = car.engineRpm();
        lastPitch = sound.pitch();
    }
    // Without this count the test could pass with the checks inside the branch never having run.
    EXPECT_GT(rises, 5);
    EXPECT_GT(car.gear(), 1) << "it went through its gears";
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

}  // namespace
}  // namespace Quarn::Vehicle::Testing
