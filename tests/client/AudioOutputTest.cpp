// The audio output rendered into memory through OpenAL's loopback device: what comes out of the
// world's sources, measured in the samples.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "client/AudioOutput.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "support/Loopback.h"
#include "support/WorldFixture.h"

namespace Quarn::Client {
namespace {

using namespace Engine;

using namespace Loopback;

struct Heard {
    std::vector<float> left, right;
};

class AudioOutputTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        // The clock advances by exactly one frame's length per frame, so game time and rendered
        // samples keep step however fast the test runs.
        Time::SetClock(std::make_unique<VirtualClock>(kFrame));
        output = AudioOutput::OpenLoopback(kRate);
        ASSERT_TRUE(output) << "OpenAL has no loopback device here";
    }
    void TearDown() override {
        // The world goes first, so the sources are gone before the output that plays them.
        world.Reset();
        output.reset();
    }

    AudioSource& Source(std::shared_ptr<AudioClip> clip, Vector3 at = {}) {
        GameObject& g = GameObject::Create("Speaker");
        g.transform().SetPosition(at);
        auto& source = g.AddComponent<AudioSource>();
        source.SetClip(std::move(clip));
        source.SetLoop(true);
        source.Play();
        return source;
    }

    // Runs frames of the world, each followed by the output's update and its share of samples;
    // what the first `settle` frames played is not kept.
    Heard Play(int frames, int settle = 2) {
        Heard heard;
        std::vector<float> block;
        for (int f = 0; f < frames; ++f) {
            HearFrame(world, *output, block);
            if (f < settle) continue;
            for (std::size_t i = 0; i < kFrameSamples; ++i) {
                heard.left.push_back(block[2 * i]);
                heard.right.push_back(block[2 * i + 1]);
            }
        }
        return heard;
    }

    std::unique_ptr<AudioOutput> output;
};

TEST_F(AudioOutputTest, ALoopingToneSoundsAtItsPitchAndItsVolume) {
    AudioSource& source = Source(Tone(440));
    source.SetPitch(1.2f);
    // Of 22 frames 20 are kept, 20 * 0.05 = 1 second, so the count of upward zero crossings below
    // is the frequency in hertz: 440 * 1.2 = 528.
    const Heard full = Play(22);  // a second kept
    int rising = 0;
    for (std::size_t i = 1; i < full.left.size(); ++i)
        rising += full.left[i - 1] < 0 && full.left[i] >= 0;
    EXPECT_NEAR(rising, 528, 2) << "440 Hz at pitch 1.2";
    EXPECT_GT(Amplitude(full.left, 528), 10 * Amplitude(full.left, 440));
    const double level = Rms(full.left);
    EXPECT_GT(level, 0.3);
    EXPECT_NEAR(Rms(full.right), level, level * 0.01) << "a flat source plays in the middle";

    source.SetVolume(0.25f);
    const Heard quiet = Play(12);
    EXPECT_NEAR(Rms(quiet.left) / level, 0.25, 0.01);
    // The changes of pitch and volume must reuse the one voice and the one buffer.
    EXPECT_EQ(output->voices(), 1);
    EXPECT_EQ(output->buffers(), 1);
}

TEST_F(AudioOutputTest, TheMusicGroupAtItsLowestSilencesMusicAndNotEffects) {
    auto mixer = std::make_shared<AudioMixer>("Main");
    ASSERT_TRUE(mixer->AddGroup("Music"));
    ASSERT_TRUE(mixer->AddGroup("Effects", "", -6));
    ASSERT_TRUE(mixer->Expose("refMasterMusic", "Music"));
    AudioSource& music = Source(Tone(440));
    music.SetOutputAudioMixerGroup(AudioMixer::FindGroup(mixer, "Music"));
    AudioSource& effect = Source(Tone(660));
    effect.SetOutputAudioMixerGroup(AudioMixer::FindGroup(mixer, "Effects"));

    const Heard both = Play(12);
    const double musicLevel = Amplitude(both.left, 440);
    const double effectLevel = Amplitude(both.left, 660);
    EXPECT_GT(musicLevel, 0.3);
    // Decibels become a factor as 10^(dB / 20), so -6 dB is about 0.501 of the music's level.
    EXPECT_NEAR(effectLevel / musicLevel, std::pow(10.0, -6.0 / 20), 0.02);

    ASSERT_TRUE(mixer->SetFloat("refMasterMusic", AudioMixer::kMinVolume));
    // The two tones sound together, and each is measured at its own frequency: 440 must vanish
    // while 660 stays within 2 percent of its earlier level.
    const Heard effectsOnly = Play(12);
    EXPECT_LT(Amplitude(effectsOnly.left, 440), 1e-4);
    EXPECT_NEAR(Amplitude(effectsOnly.left, 660), effectLevel, effectLevel * 0.02);
}

TEST_F(AudioOutputTest, SpatialBlendPlacesASourceFromTheMainCamera) {
    GameObject& eye = GameObject::Create("Eye");
    eye.tag = "MainCamera";
    eye.AddComponent<Camera>();
    // The camera looks along -x, so a source at +z is on its right.
    eye.transform().SetRotation(Quaternion::Euler({0, -90, 0}));
    AudioSource& source = Source(Tone(440), {0, 0, 2});
    const struct {
        float blend;
        bool rightLouder;
    } cases[] = {{0, false}, {1, true}};
    // The flat case runs first and the placed one last, which leaves the blend at 1 for the
    // distance check after the loop.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blend);
        source.SetSpatialBlend(c.blend);
        const Heard heard = Play(6);
        const double left = Rms(heard.left), right = Rms(heard.right);
        if (c.rightLouder)
            EXPECT_GT(right, 2 * left);
        else
            EXPECT_NEAR(left, right, left * 0.01);
    }
    // Far beyond the distance of full volume, a placed source is quieter.
    const double near = Rms(Play(6).right);
    // The source moves along the same line, from 2 to 40, so its direction stays the same and only
    // the distance can lower the level.
    source.transform().SetPosition({0, 0, 40});
    EXPECT_LT(Rms(Play(6).right), near / 4);
}

TEST_F(AudioOutputTest, PausedStoppedAndRemovedSourcesFallSilent) {
    // Each silence is followed by a check that the sound returns, so a source that had simply died
    // would not pass.
    AudioSource& source = Source(Tone(440));
    EXPECT_GT(Rms(Play(4).left), 0.3);
    source.Pause();
    EXPECT_LT(Rms(Play(4).left), 1e-6);
    source.UnPause();
    EXPECT_GT(Rms(Play(4).left), 0.3);
    source.Stop();
    EXPECT_LT(Rms(Play(4).left), 1e-6);
    source.Play();
    // The source is started before it is muted, and unmuting brings it back without another Play.
    source.SetMute(true);
    EXPECT_LT(Rms(Play(4).left), 1e-6);
    source.SetMute(false);
    EXPECT_GT(Rms(Play(4).left), 0.3);
    Time::SetTimeScale(0);  // the game paused
    EXPECT_LT(Rms(Play(4).left), 1e-6);
    // The time scale is global, so it is set back before the checks that follow.
    Time::SetTimeScale(1);
    EXPECT_GT(Rms(Play(4).left), 0.3);

    // A clip that does not loop ends, and plays again from its start.
    source.SetLoop(false);
    source.Play();
    // No frames are dropped here, because the clip lasts 0.1 s, just two frames, and the default
    // settling would discard all of it.
    const Heard once = Play(4, 0);
    // The clip fills 4800 samples at the output rate. The loud part is measured up to 4000 and the
    // silence from 6000, keeping both clear of the end.
    EXPECT_GT(Rms({once.left.begin(), once.left.begin() + 4000}), 0.3);
    EXPECT_LT(Rms({once.left.begin() + 6000, once.left.end()}), 1e-6);
    EXPECT_FALSE(source.isPlaying());
    source.Play();
    EXPECT_GT(Rms(Play(1, 0).left), 0.3);

    source.SetLoop(true);
    source.gameObject().SetActive(false);
    EXPECT_LT(Rms(Play(3).left), 1e-6);
    // An inactive source gives its voice back instead of holding it silently.
    EXPECT_EQ(output->voices(), 0);
    source.gameObject().SetActive(true);  // it plays on waking
    EXPECT_GT(Rms(Play(3).left), 0.3);
    Destroy(source.gameObject());
    EXPECT_LT(Rms(Play(3).left), 1e-6);
    EXPECT_EQ(output->voices(), 0);
}

// A device that cannot be opened still yields a working output object, so callers need not handle
// null; it reports itself silent and uses no voices.
TEST(AudioOutput, WithoutASoundDeviceItPlaysSilentlyAndSaysSoOnce) {
    Testing::LogCapture log;
    auto output = AudioOutput::Open("no such sound device");
    ASSERT_TRUE(output);
    EXPECT_TRUE(output->silent());
    GameObject& g = GameObject::Create("Speaker");
    g.AddComponent<AudioSource>().SetClip(Tone(440));
    // Several updates run, yet the log must hold a single line, so the message is not repeated
    // every frame.
    for (int i = 0; i < 3; ++i) output->Update();
    EXPECT_EQ(output->voices(), 0);
    EXPECT_EQ(log.Count(LogType::Log), 1);
    EXPECT_TRUE(
        log.Has(LogType::Log, "Audio: no sound device could be opened; the game plays silently"));
    // This test has no fixture to clean up after it, so it removes its Speaker from the global
    // world itself.
    World::Get().Reset();
}

// A one-shot played between frames is heard whole, from its start: one shorter than a frame
// (which the game's clock has run out before the sound out sees it) and one a little longer
// (which the clock has already run a frame into).
TEST_F(AudioOutputTest, AOneShotIsHeardWholeFromItsStartHoweverShort) {
    for (const double seconds : {0.02, 0.08}) {
        SCOPED_TRACE(seconds);
        const int rate = 44100, n = static_cast<int>(seconds * rate);
        auto clip = AudioClip::Create("Blip", n, 1, rate);
        clip->SetData(std::vector<float>(static_cast<std::size_t>(n), 0.5f), 0);
        AudioSource& source = Source(clip);
        source.SetLoop(false);
        source.Stop();
        Play(2);
        source.Play();
        const Heard heard = Play(4, 0);
        int loud = 0;
        for (float v : heard.left) loud += std::fabs(v) > 0.1f ? 1 : 0;
        EXPECT_NEAR(loud, seconds * kRate, 0.1 * seconds * kRate) << "samples heard";
        Destroy(source.gameObject());
        Play(1);
    }
}

// A paused game (time scale 0) holds its sounds; the screens' sounds, on real time, play on.
TEST_F(AudioOutputTest, APauseHoldsTheGamesSoundsAndNotThoseOnRealTime) {
    AudioSource& game = Source(Tone(440));
    AudioSource& screen = Source(Tone(660));
    screen.SetIgnoreTimeScale(true);
    Time::SetTimeScale(0);
    const Heard paused = Play(11);  // 0.55 s: half a tone's length past its last wrap
    Time::SetTimeScale(1);
    EXPECT_LT(Amplitude(paused.left, 440), 1e-3);
    EXPECT_GT(Amplitude(paused.left, 660), 0.3);
    EXPECT_EQ(game.time(), 0.0f);
    EXPECT_GT(screen.time(), 0.0f);
}

}  // namespace
}  // namespace Quarn::Client
