// Music switched off in the settings is silence on the music group and nothing less on the
// effects: the switch's message, the mixer's listener and the sound out, rendered through
// OpenAL's loopback device.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "BuildPaths.h"
#include "client/AudioOutput.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "messenger/Messenger.h"
#include "save/MnSave.h"
#include "support/CatalogueFixture.h"
#include "support/Loopback.h"
#include "ui/ToggleSound.h"

namespace Quarn::Client {
namespace {

using namespace Engine;

using namespace Loopback;

// Plays two looped tones at once, 440 Hz on the Music group and 660 Hz on the Effects group, and
// measures each by its own frequency in the rendered output, so one recording tells how loud
// either group is. SetUp opens the output and puts the mixer file in place, Start builds the scene
// and the speakers, and Listen then runs the frames; Start has to come before Listen.
class SettingsSoundTest : public Quarn::Testing::CatalogueTest {
protected:
    void SetUp() override {
        Time::SetClock(std::make_unique<VirtualClock>(kFrame));
        output = AudioOutput::OpenLoopback(kRate);
        // A failure here ends SetUp, and gtest then skips the test's body but still runs TearDown,
        // which copes with a null output.
        ASSERT_TRUE(output) << "OpenAL has no loopback device here";
        // The scene and AudioMixer::Load name the mixer relative to the content folder, so the
        // copy must be there before Start. Without copy options an existing target makes the copy
        // throw.
        std::filesystem::create_directories(content / "mixers");
        std::filesystem::copy(TARNWICK_SOURCE_DIR "/content/mixers/Main.json",
                              content / "mixers/Main.json");
        WriteParts({});
    }
    void TearDown() override {
        // The speakers go before the output that renders them.
        world.Reset();
        output.reset();
        Messenger::Messenger::Cleanup();
    }

    // The game's listeners of the settings' messages, as every run carries them, and the switches
    // with the stored levels.
    void Start(const char* settings) {
        // The settings are spliced in as raw JSON, so they must be a complete object.
        LoadText(std::string(R"({"objects": [
          {"name": "Managers", "components": [
            {"type": "MnAsset", "dbPart": "catalogue/Parts.json"},
            {"type": "MnSave", "settings": )") +
                 settings + R"(}]},
          {"name": "Music Level", "components": [
            {"type": "MixerFloat", "audioMixer": "mixers/Main.json", "parameter": "refMasterMusic"},
            {"type": "MsnListenFloat", "key": "refMasterMusic", "onCall": [
              {"target": "Music Level", "component": "MixerFloat", "method": "SetFloat"}]}]},
          {"name": "Effect Level", "components": [
            {"type": "MixerFloat", "audioMixer": "mixers/Main.json", "parameter": "refMasterEffect"},
            {"type": "MsnListenFloat", "key": "refMasterEffect", "onCall": [
              {"target": "Effect Level", "component": "MixerFloat", "method": "SetFloat"}]}]},
          {"name": "Switches", "components": [{"type": "ToggleMusic"}, {"type": "ToggleEffect"}]}]})");
        // The same path as the MixerFloat components use: the speakers' groups must belong to the
        // mixer whose parameters the listeners set, or the switch would not be heard.
        const auto mixer = AudioMixer::Load("mixers/Main.json");
        Play(Tone(440), AudioMixer::FindGroup(mixer, "Music"));
        Play(Tone(660), AudioMixer::FindGroup(mixer, "Effects"));
    }
    void Play(std::shared_ptr<AudioClip> clip, std::shared_ptr<AudioMixerGroup> group) {
        auto& source = GameObject::Create("Speaker").AddComponent<AudioSource>();
        source.SetClip(std::move(clip));
        // Looped, so that the tone outlasts every Listen whatever the clip's length.
        source.SetLoop(true);
        source.SetOutputAudioMixerGroup(std::move(group));
        source.Play();
    }
    // Half a second after a settling frame or two.
    std::vector<float> Listen() {
        std::vector<float> left, block;
        for (int f = 0; f < 12; ++f) {
            HearFrame(world, *output, block);
            if (f < 2) continue;
            // Samples are interleaved left and right, so 2 * i picks the left; ten of the twelve
            // frames are kept.
            for (std::size_t i = 0; i < kFrameSamples; ++i) left.push_back(block[2 * i]);
        }
        return left;
    }

    std::unique_ptr<AudioOutput> output;
};

TEST_F(SettingsSoundTest, MusicOffSilencesTheMusicGroupAndNotTheEffects) {
    Start(R"({"music": 1, "effect": 1})");
    const std::vector<float> both = Listen();
    const double music = Amplitude(both, 440), effects = Amplitude(both, 660);
    EXPECT_GT(music, 0.1);
    EXPECT_GT(effects, 0.1);

    world.Find("Switches")->GetComponent<Tarnwick::ToggleMusic>()->OnClick();
    EXPECT_EQ(MnSave::ins->settings.Music(), 0);
    const std::vector<float> off = Listen();
    EXPECT_LT(Amplitude(off, 440), 1e-4);
    // Within two percent of the level before the click: 0.200 may become 0.196 to 0.204.
    EXPECT_NEAR(Amplitude(off, 660), effects, effects * 0.02);
}

// Stored off, the music is silent from the start.
TEST_F(SettingsSoundTest, MusicStoredOffIsSilentFromTheStart) {
    Start(R"({"music": 0, "effect": 1})");
    const std::vector<float> heard = Listen();
    // Nothing is clicked here, so the stored 0 alone has to reach the mixer, within the two frames
    // Listen drops.
    EXPECT_LT(Amplitude(heard, 440), 1e-4);
    EXPECT_GT(Amplitude(heard, 660), 0.1);
}

}  // namespace
}  // namespace Quarn::Client
