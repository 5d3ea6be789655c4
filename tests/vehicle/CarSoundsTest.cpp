// The sounds of the game's bodies besides their engines: the tyres squeal while a wheel slips
// and not while the car grips, an impact plays the crash louder the harder it is, and the
// indicators tick in step with their blink. The Hatch stands for the four.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioSource.h"
#include "vehicle/CarFixture.h"
#include "vehicle/EngineSound.h"
#include "vehicle/ImpactSound.h"
#include "vehicle/IndicatorSound.h"
#include "vehicle/TyreSqueal.h"

namespace Quarn::Vehicle::Testing {
namespace {

class CarSoundsTest : public CarTest {
protected:
    Vehicle& Body(const std::string& name, Vector3 place = {}) {
        GameObject& car = Instantiate(*Template::Load("templates/bodies/" + name + ".json"));
        car.transform().SetPosition(place + Vector3{0, 0.5f, 0});
        return *car.GetComponent<Vehicle>();
    }
    static AudioSource& Source(Vehicle& car, const char* child) {
        Transform* t = car.transform().Find(std::string("CarSounds/") + child);
        EXPECT_NE(t, nullptr) << child;
        return *t->gameObject().GetComponent<AudioSource>();
    }
    static float MaxSlip(const Vehicle& car) {
        float slip = 0;
        for (int i = 0; i < car.wheelCount(); ++i) slip = std::max(slip, car.wheel(i).slip);
        return slip;
    }
};

// Each body plays its own engine's loop on the effects group, at the pitch of its idle.
TEST_F(CarSoundsTest, EachBodyIdlesOnItsOwnEngine) {
    Ground();
    const struct {
        const char* body;
        float recordedRpm;
    } bodies[] = {{"Hatch", 2700}, {"Sedan", 2400}, {"Pickup", 2250}, {"Coupe", 3600}};
    for (const auto& b : bodies) {
        SCOPED_TRACE(b.body);
        Vehicle& car = Body(b.body);
        RunSeconds(1);
        const auto* engine = car.gameObject().GetComponent<EngineSound>();
        const auto* sound = car.gameObject().GetComponent<AudioSource>();
        ASSERT_TRUE(engine && sound && sound->clip());
        EXPECT_EQ(sound->clip()->name, std::string("Engine") + b.body);
        EXPECT_EQ(engine->recordedRpm, b.recordedRpm);
        EXPECT_TRUE(sound->isPlaying() && sound->loop());
        EXPECT_NEAR(sound->pitch(), car.idleRpm() / b.recordedRpm, 1e-3f);
        EXPECT_LE(car.maxRpm() / b.recordedRpm, 3.0f) << "its top revs fit the source's pitch";
        ASSERT_TRUE(sound->outputAudioMixerGroup());
        EXPECT_EQ(sound->outputAudioMixerGroup()->name(), "Effects");
        Destroy(car.gameObject());
        world.Frame();
    }
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

// Launching straight grips and is silent; a handbrake turn at speed squeals loud and high, and
// the squeal stops once the tyres grip again.
TEST_F(CarSoundsTest, TheTyresSquealWhileTheySlideAndNotWhileTheyGrip) {
    Ground();
    Vehicle& car = Body("Hatch");
    AudioSource& squeal = Source(car, "Squeal");
    const auto& tyres =
        *car.transform().Find("CarSounds/Squeal")->gameObject().GetComponent<TyreSqueal>();
    RunSeconds(1);
    car.SetInputs(0, 1, 0, 0);
    for (int i = 0; i < Steps(4); ++i) {
        world.Frame();
        ASSERT_FALSE(squeal.isPlaying()) << "a straight launch at " << car.speedKmh() << " km/h";
    }
    float loudest = 0, highest = 0;
    car.SetInputs(1, 0, 0, 1);
    for (int i = 0; i < Steps(1.5f); ++i) {
        world.Frame();
        loudest = std::max(loudest, squeal.isPlaying() ? squeal.volume() : 0);
        highest = std::max(highest, squeal.pitch());
    }
    EXPECT_TRUE(squeal.isPlaying()) << "still sliding at " << car.speedKmh() << " km/h";
    EXPECT_FLOAT_EQ(loudest, tyres.maxVolume);
    EXPECT_FLOAT_EQ(highest, tyres.pitchHigh);
    car.SetInputs(0, 0.3f, 0, 0);
    RunSeconds(2);
    EXPECT_FALSE(squeal.isPlaying());
    EXPECT_EQ(tyres.Level(), 0);
}

// Two cars strike a wall each, one gently and one hard: each plays its crash once, the harder
// louder, and the one-shot ends by itself.
TEST_F(CarSoundsTest, AnImpactPlaysTheCrashLouderTheHarderItIs) {
    Ground();
    Wall("Wall", {0, 1, 40}, {40, 2, 1});
    Vehicle& gentle = Body("Hatch", {-8, 0, 0});
    Vehicle& hard = Body("Hatch", {8, 0, 0});
    AudioSource& gentleCrash = Source(gentle, "Crash");
    AudioSource& hardCrash = Source(hard, "Crash");
    RunSeconds(1);
    EXPECT_FALSE(gentleCrash.isPlaying() || hardCrash.isPlaying()) << "landing is no crash";
    float gentleVolume = 0, hardVolume = 0;
    for (int i = 0; i < Steps(8); ++i) {
        gentle.SetInputs(0, gentle.speedKmh() < 25 ? 1.0f : 0.0f, 0, 0);
        hard.SetInputs(0, 1, 0, 0);
        world.Frame();
        if (gentleCrash.isPlaying()) gentleVolume = gentleCrash.volume();
        if (hardCrash.isPlaying()) hardVolume = hardCrash.volume();
    }
    EXPECT_GT(gentleVolume, 0.0f);
    EXPECT_GT(hardVolume, gentleVolume);
    EXPECT_FALSE(gentleCrash.isPlaying() || hardCrash.isPlaying()) << "a one-shot";
}

// The tick-tock runs with the blink: its tick half while the lamps are lit, its tock half
// while they are out, and stops when the signal is switched off.
TEST_F(CarSoundsTest, TheIndicatorsTickInStepWithTheirBlink) {
    Ground();
    Vehicle& car = Body("Hatch");
    AudioSource& relay = Source(car, "Indicator");
    RunSeconds(1);
    EXPECT_FALSE(relay.isPlaying());
    car.SetIndicator(Indicator::Left);
    int mismatched = 0;
    for (int i = 0; i < Steps(3.3f); ++i) {
        world.Frame();
        ASSERT_TRUE(relay.isPlaying());
        const bool lit = car.indicatorLit(Indicator::Left);
        // Near the tick and the tock the two may lie a frame apart.
        const float t = relay.time();
        if (std::fabs(t - 0.5f) > 0.04f && t > 0.04f && t < 0.96f && lit != (t < 0.5f))
            ++mismatched;
    }
    EXPECT_EQ(mismatched, 0);
    car.SetIndicator(Indicator::Off);
    world.Frame();
    EXPECT_FALSE(relay.isPlaying());
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

}  // namespace
}  // namespace Quarn::Vehicle::Testing
