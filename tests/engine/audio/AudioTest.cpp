// The audio models: clips, a source's clock through play, pause, stop and loops, and mixers
// with their groups and exposed parameters.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "support/WorldFixture.h"

namespace Quarn::Engine::Testing {
namespace {

TEST(AudioClip, HoldsClampedSamplesOfItsShape) {
    LogCapture log;
    // The length counts samples per channel, so 22050 at 44100 a second is half a second whatever
    // the number of channels.
    auto clip = AudioClip::Create("Beep", 22050, 2, 44100);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, "Beep");
    EXPECT_EQ(clip->samples(), 22050);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 44100);
    EXPECT_EQ(clip->length(), 0.5f);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Six values are three stereo samples: one in range, one beyond both ends, and one with a
    // value that is not a number.
    const std::vector<float> written{0.5f, -0.25f, 2, -7, nan, 1};
    ASSERT_TRUE(clip->SetData(written, 22049));  // one sample a channel fits
    // Filled with 9, which no clamped sample can be, so a value GetData left unwritten would show.
    std::vector<float> read(4, 9);
    // Sample 22048 is still the silence a new clip starts with; 22049 holds the one pair that
    // fitted. The four values that ran over the end were dropped without making SetData fail.
    ASSERT_TRUE(clip->GetData(read, 22048));
    EXPECT_EQ(read, (std::vector<float>{0, 0, 0.5f, -0.25f}));
    ASSERT_TRUE(clip->SetData(written, 0));
    ASSERT_TRUE(clip->GetData(read, 0));
    EXPECT_EQ(read, (std::vector<float>{0.5f, -0.25f, 1, -1}));
    // Offsets count samples, not floats: 2 skips two pairs and lands on the third.
    ASSERT_TRUE(clip->GetData(read, 2));
    EXPECT_EQ(read[0], 0.0f);  // not a number was written as silence
    EXPECT_EQ(read[1], 1.0f);
    // Checked before the refusals below, to show that clamping and cutting off count as normal use
    // and log no error.
    EXPECT_EQ(log.Count(LogType::Error), 0);

    EXPECT_FALSE(clip->GetData(read, 22050));
    EXPECT_FALSE(clip->SetData(written, -1));
    EXPECT_TRUE(
        log.Has(LogType::Error, "AudioClip.GetData on \"Beep\": offset 22050 outside 0..22049"));

    // One value out of range per case, with the rest valid, so the reason can come from nothing
    // else. 9 channels and a rate of 192001 stand one step past the upper limits.
    struct Case {
        int samples, channels, frequency;
        const char* why;
    } cases[] = {
        {0, 1, 44100, "a length of 0 samples, not above 0"},
        {10, 0, 44100, "0 channels, not 1..8"},
        {10, 9, 44100, "9 channels, not 1..8"},
        {10, 1, 0, "a rate of 0, not 1..192000"},
        {10, 1, 192001, "a rate of 192001, not 1..192000"},
    };
    for (const Case& c : cases) {
        // Drops the earlier messages, so the one looked for must come from this case.
        log.Clear();
        EXPECT_FALSE(AudioClip::Create("Bad", c.samples, c.channels, c.frequency));
        EXPECT_TRUE(
            log.Has(LogType::Error, std::string("AudioClip.Create \"Bad\": refused ") + c.why))
            << c.why;
    }
}

class AudioTest : public WorldTest {
protected:
    AudioTest() {
        // Frames of 0.1 s.
        Time::SetClock(std::make_unique<VirtualClock>(0.1));
        // The file the mixer tests rely on. Engine hangs below Effects, so a change to Effects
        // reaches it as well, while Music has no parent named. Effects gives no volume and counts
        // as 0 dB.
        WriteContent("mixers/Main.json", R"({
  "groups": [{"name": "Music", "volume": -6}, {"name": "Effects"},
             {"name": "Engine", "parent": "Effects", "volume": -20}],
  "exposed": [{"name": "refMasterMusic", "group": "Music"},
              {"name": "refMasterEffect", "group": "Effects"}]
})");
    }

    // At 1000 samples a second one sample is a millisecond, so 1.5 seconds become 1500 samples.
    // The flag is set before the clip, so no clip is there to start until playOnAwake has the
    // wanted value. The reference is good for as long as the speaker object lives.
    AudioSource& MakeSource(float seconds, bool playOnAwake = false) {
        GameObject& g = GameObject::Create("Speaker");
        auto& source = g.AddComponent<AudioSource>();
        source.SetPlayOnAwake(playOnAwake);
        source.SetClip(AudioClip::Create("Tone", static_cast<int>(seconds * 1000), 1, 1000));
        return source;
    }

    // With the clock of the constructor each frame adds 0.1 s of game time, times the time scale.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame();
    }
};

TEST_F(AudioTest, TimeAdvancesWithGameTimeAndPitchAndStopsOrWrapsAtTheEnd) {
    // The expected time is frames x 0.1 x pitch x timeScale, then wrapped or ended. Backwards from
    // 1 s, twelve frames reach -0.2, which wraps to 0.8. A source that has run out reports time 0,
    // not the clip's length, and one held by a time scale of 0 still counts as playing.
    struct Case {
        float pitch;
        bool loop;
        float timeScale;
        int frames;
        bool playing;
        float time;
    } cases[] = {
        {1, false, 1, 5, true, 0.5f},   // 0.5 s into a 1 s clip
        {2, false, 1, 4, true, 0.8f},   // twice as fast
        {1, false, 2, 4, true, 0.8f},   // game time runs twice as fast
        {1, false, 1, 10, false, 0},    // at its end a clip that does not loop stops
        {2, false, 1, 7, false, 0},     // past its end as well
        {1, true, 1, 13, true, 0.3f},   // a looping one wraps
        {3, true, 1, 7, true, 0.1f},    // 2.1 s at 3: wrapped twice
        {-1, false, 1, 3, true, 0.7f},  // backwards from the end
        {-1, true, 1, 12, true, 0.8f},  // backwards, wrapping at the start
        {-1, false, 1, 11, false, 0},   // backwards past the start
        {0.5f, false, 0, 10, true, 0},  // a paused game holds the sound's time
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " loop " << c.loop << " scale "
                                        << c.timeScale << " frames " << c.frames);
        AudioSource& source = MakeSource(1);
        source.SetPitch(c.pitch);
        source.SetLoop(c.loop);
        Time::SetTimeScale(c.timeScale);
        source.Play();
        Frames(c.frames);
        EXPECT_EQ(source.isPlaying(), c.playing);
        // The tolerance takes up the rounding of adding 0.1 frame by frame.
        EXPECT_NEAR(source.time(), c.time, 1e-4f);
        Destroy(source.gameObject());
        world.Frame();
        // The time scale is shared by everything that uses Time, so it goes back to 1 after each
        // case; the last one would otherwise leave the game standing still.
        Time::SetTimeScale(1);
    }
}

TEST_F(AudioTest, PauseHoldsTheTimeAndStopOrDisablingRewinds) {
    AudioSource& source = MakeSource(2);
    EXPECT_FALSE(source.isPlaying());
    source.Play();
    Frames(3);
    source.Pause();
    EXPECT_FALSE(source.isPlaying());
    Frames(3);
    // Three frames played and three paused: the paused ones add nothing, and the two after UnPause
    // go on from 0.3 to 0.5.
    EXPECT_NEAR(source.time(), 0.3f, 1e-5f);
    source.UnPause();
    Frames(2);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.5f, 1e-5f);
    source.Play();  // from the start again
    EXPECT_EQ(source.time(), 0.0f);
    Frames(1);
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.time(), 0.0f);
    source.UnPause();  // nothing to go on with
    EXPECT_FALSE(source.isPlaying());

    source.Play();
    source.SetTime(1.5f);
    EXPECT_EQ(source.time(), 1.5f);
    // Beyond either end the position is clamped to the 2 s clip, and is not wrapped or refused.
    source.SetTime(9);
    EXPECT_EQ(source.time(), 2.0f);
    source.SetTime(-1);
    EXPECT_EQ(source.time(), 0.0f);
    // The source is still playing here, as moving its position did not stop it; switching the
    // object off is what does.
    source.gameObject().SetActive(false);
    EXPECT_FALSE(source.isPlaying());
    source.gameObject().SetActive(true);
    EXPECT_FALSE(source.isPlaying());  // it does not play on waking
    // Without a clip Play does nothing and raises no fault.
    source.SetClip(nullptr);
    source.Play();
    EXPECT_FALSE(source.isPlaying());

    AudioSource& awake = MakeSource(1, true);
    // MakeSource sets the flag after the component was added, so switching off and on again
    // supplies the waking that starts the sound.
    awake.SetEnabled(false);
    awake.SetEnabled(true);
    EXPECT_TRUE(awake.isPlaying());
}

TEST_F(AudioTest, ValuesAreClampedIntoTheirRanges) {
    AudioSource& source = MakeSource(1);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Volume and blend are held to 0..1, pitch to -3..3: the input -4 gives 0, -3 and 0. The last
    // case is not a number: volume and blend fall to 0, while pitch keeps what it had.
    struct Case {
        float value, volume, pitch, blend;
    } cases[] = {
        {0.5f, 0.5f, 0.5f, 0.5f}, {2, 1, 2, 1}, {-4, 0, -3, 0}, {9, 1, 3, 1}, {nan, 0, 9, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        source.SetPitch(9);  // clamped to 3, or kept through a value that is not a number
        source.SetVolume(c.value);
        source.SetPitch(c.value);
        source.SetSpatialBlend(c.value);
        EXPECT_EQ(source.volume(), c.volume);
        // A 9 in the pitch column is a mark for "kept", as no pitch can reach 9. The value kept is
        // the 3 that SetPitch(9) was clamped to.
        EXPECT_EQ(source.pitch(), c.pitch == 9 ? 3 : c.pitch);
        EXPECT_EQ(source.spatialBlend(), c.blend);
    }
}

TEST_F(AudioTest, SourcesPlayThroughTheirMixerGroups) {
    // Radio sets nearly everything away from the defaults; Motor leaves its values out, so the
    // checks below also pin the default of playOnAwake, which is on.
    auto roots = LoadText(R"({"objects": [
  {"name": "Radio", "components": [
    {"type": "AudioSource", "volume": 0.5, "pitch": 1.5, "loop": true, "spatialBlend": 1,
     "playOnAwake": false,
     "outputAudioMixerGroup": {"mixer": "mixers/Main.json", "group": "Music"}}]},
  {"name": "Motor", "components": [
    {"type": "AudioSource",
     "outputAudioMixerGroup": {"mixer": "mixers/Main.json", "group": "Engine"}}]}
]})");
    auto& radio = *roots[0]->GetComponent<AudioSource>();
    auto& motor = *roots[1]->GetComponent<AudioSource>();
    EXPECT_EQ(radio.volume(), 0.5f);
    EXPECT_EQ(radio.pitch(), 1.5f);
    EXPECT_TRUE(radio.loop());
    EXPECT_EQ(radio.spatialBlend(), 1.0f);
    EXPECT_FALSE(radio.playOnAwake());
    EXPECT_TRUE(motor.playOnAwake());
    EXPECT_FALSE(motor.isPlaying());  // no clip to play

    auto mixer = AudioMixer::Load("mixers/Main.json");
    EXPECT_EQ(mixer->name(), "Main");
    // Both ways must lead to one mixer object. If each source had its own copy, SetFloat on this
    // one would not be heard through them.
    EXPECT_EQ(&radio.outputAudioMixerGroup()->audioMixer(), mixer.get());
    EXPECT_EQ(radio.outputAudioMixerGroup()->parent(), &mixer->master());
    // -6 dB is about half the amplitude; -20 dB under Effects a tenth.
    EXPECT_NEAR(radio.EffectiveVolume(), 0.5f * std::pow(10.0f, -6.0f / 20), 1e-6f);
    // The decibels of a group and its parents add up: -20 for Engine and 0 for Effects give
    // 10^(-20/20) = 0.1, times a source volume of 1.
    EXPECT_NEAR(motor.EffectiveVolume(), 0.1f, 1e-6f);

    // Starts at a value the file does not hold, so GetFloat has to write it.
    float db = 1;
    ASSERT_TRUE(mixer->GetFloat("refMasterMusic", db));
    EXPECT_EQ(db, -6.0f);
    // By plain arithmetic -80 and -20 would leave a factor of 0.00001; the exact 0 below shows
    // that the lowest volume is cut to silence, for groups underneath too.
    ASSERT_TRUE(mixer->SetFloat("refMasterEffect", -80));
    EXPECT_EQ(motor.EffectiveVolume(), 0.0f);  // the lowest volume is silence
    // +20 on Effects cancels Engine's -20, so the factor returns to 1.
    ASSERT_TRUE(mixer->SetFloat("refMasterEffect", 20));
    EXPECT_NEAR(motor.EffectiveVolume(), 1.0f, 1e-5f);
    ASSERT_TRUE(mixer->SetFloat("refMasterMusic", 35));  // louder than the loudest
    ASSERT_TRUE(mixer->GetFloat("refMasterMusic", db));
    EXPECT_EQ(db, 20.0f);
    // Takes back what SetFloat put in and restores the -6 of the file, not 0 dB.
    ASSERT_TRUE(mixer->ClearFloat("refMasterMusic"));
    ASSERT_TRUE(mixer->GetFloat("refMasterMusic", db));
    EXPECT_EQ(db, -6.0f);
    radio.SetMute(true);
    EXPECT_EQ(radio.EffectiveVolume(), 0.0f);
    // Has to stand before the deliberate failures that follow, which do log errors.
    EXPECT_EQ(log.Count(LogType::Error), 0);

    EXPECT_FALSE(mixer->SetFloat("refMasterVoice", 0));
    EXPECT_FALSE(mixer->GetFloat("refMasterVoice", db));
    EXPECT_FALSE(mixer->SetFloat("refMasterMusic", std::nanf("")));
    EXPECT_TRUE(
        log.Has(LogType::Error,
                "AudioMixer.SetFloat on \"Main\": no exposed parameter \"refMasterVoice\""));
    EXPECT_TRUE(
        log.Has(LogType::Error,
                "AudioMixer.GetFloat on \"Main\": no exposed parameter \"refMasterVoice\""));
    EXPECT_TRUE(log.Contains(LogType::Error, "for \"refMasterMusic\" (must be finite)"));
    // The refused value that was not a number must not have touched the parameter.
    ASSERT_TRUE(mixer->GetFloat("refMasterMusic", db));
    EXPECT_EQ(db, -6.0f);

    // A group keeps its mixer alive.
    auto own = std::make_shared<AudioMixer>("Own");
    EXPECT_TRUE(own->AddGroup("Voice", "", -3));
    // Refused in turn: a name already taken, a parent that does not exist, and a parameter for an
    // unknown group.
    EXPECT_FALSE(own->AddGroup("Voice"));
    EXPECT_FALSE(own->AddGroup("Echo", "Reverb"));
    EXPECT_FALSE(own->Expose("refVoice", "Choir"));
    auto voice = AudioMixer::FindGroup(own, "Voice");
    // Lets go of the test's own handle, so the mixer read on the next line lives only through the
    // group.
    own.reset();
    EXPECT_EQ(voice->audioMixer().name(), "Own");
    EXPECT_EQ(AudioMixer::FindGroup(mixer, "Choir"), nullptr);
}

TEST_F(AudioTest, BrokenMixerFilesAndSourceValuesAreLoadErrors) {
    struct Case {
        const char* text;
        int line;
        const char* message;
    } cases[] = {
        {"{\"groups\": [\n{\"volume\": 0}]}", 2, "a group needs a \"name\""},
        {"{\"groups\": [{\"name\": \"A\"},\n {\"name\": \"A\"}]}", 2, "two groups are named \"A\""},
        {"{\"groups\": [{\"name\": \"Master\"}]}", 1, "two groups are named \"Master\""},
        {"{\"groups\": [\n{\"name\": \"A\", \"parent\": \"B\"}, {\"name\": \"B\"}]}", 2,
         "no group \"B\" above it (parents come first)"},
        {"{\"groups\": [{\"name\": \"A\",\n \"volume\": 30}]}", 2,
         "volume must lie in -80..20 decibels"},
        {"{\"groups\": [{\"name\": \"A\", \"pan\": 0}]}", 1, "unknown member \"pan\" of a group"},
        {"{\"exposed\": [\n{\"name\": \"p\", \"group\": \"None\"}]}", 2, "no group \"None\""},
        {"{\"exposed\": [{\"name\": \"p\"}]}", 1, "a parameter needs a \"name\" and a \"group\""},
        {"{\"exposed\": [{\"name\": \"p\", \"group\": \"Master\"},\n {\"name\": \"p\", \"group\": "
         "\"Master\"}]}",
         2, "two parameters are named \"p\""},
        {"{\"snapshots\": []}", 1, "unknown member \"snapshots\" of a mixer"},
        {"{\"groups\": [{\"name\": 4}]}", 1, "a group's \"name\" is a name"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string path = "mixers/Bad" + std::to_string(n++) + ".json";
        WriteContent(path, c.text);
        try {
            AudioMixer::Load(path);
            ADD_FAILURE() << "loaded";
        } catch (const SceneError& e) {
            EXPECT_EQ(e.file, path);
            EXPECT_EQ(e.line, c.line);
            EXPECT_NE(e.message.find(c.message), std::string::npos) << e.what();
        }
    }
    // A broken file is reported by the exception alone and not logged as well.
    EXPECT_EQ(log.Count(LogType::Error), 0);

    // Each text is one member, placed into an AudioSource below. For Bad0.json the message must
    // carry the mixer file's own position, so the author sees where the inner fault lies and not
    // just the scene's line.
    struct Field {
        const char* component;
        const char* message;
    } fields[] = {
        {R"("volume": 1.5)", "must lie in 0..1"},
        {R"("pitch": -4)", "must lie in -3..3"},
        {R"("spatialBlend": -0.5)", "must lie in 0..1"},
        {R"("outputAudioMixerGroup": {"mixer": "mixers/Main.json", "group": "Voice"})",
         "no group \"Voice\" in mixer \"Main\""},
        {R"("outputAudioMixerGroup": {"mixer": "mixers/Bad0.json", "group": "A"})",
         "broken mixer reference: mixers/Bad0.json:2"},
        {R"("outputAudioMixerGroup": {"group": "Music"})",
         "a mixer group needs a \"mixer\" and a \"group\""},
        {R"("outputAudioMixerGroup": "Music")", "expected an object, found a text"},
    };
    for (const Field& f : fields) {
        SCOPED_TRACE(f.component);
        try {
            LoadText(std::string(R"({"objects": [{"name": "Speaker", "components": [
  {"type": "AudioSource", )") +
                     f.component + "}]}]}");
            ADD_FAILURE() << "loaded";
        } catch (const SceneError& e) {
            EXPECT_EQ(e.line, 2);
            EXPECT_EQ(e.component, "AudioSource");
            EXPECT_NE(e.message.find(f.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace Quarn::Engine::Testing
