// Audio levels from normalised values.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "services/MnMixer.h"
#include "support/WorldFixture.h"

namespace Quarn {
namespace {

using namespace Engine;

class MnMixerTest : public Engine::Testing::WorldTest {};

TEST_F(MnMixerTest, ANormalisedValueSetsDecibels) {
    WriteContent("mixers/Main.json", R"({"groups": [{"name": "Music"}],
        "exposed": [{"name": "refMasterMusic", "group": "Music"}]})");
    LoadText(R"({"objects": [{"name": "Mixer", "components": [
        {"type": "MnMixer", "audioMixer": "mixers/Main.json"}]}]})");
    // The mixer is reached through its static ins, which the component loaded just above has set.
    MnMixer& mixer = *MnMixer::ins;
    // The expected values lie on the line value * 80 - 80: 0.5 gives -40, and 1.25 gives 20, so a
    // value above 1 is not clamped.
    const struct { float value, decibels; } cases[] = {{1, 0}, {0, -80}, {0.5f, -40}, {1.25f, 20}};
    for (const auto& c : cases) {
        mixer.SetFloat("refMasterMusic", c.value);
        // Starts at 1, a level none of the cases expects, so a read that left it untouched could
        // not pass.
        float db = 1;
        ASSERT_TRUE(mixer.audioMixer->GetFloat("refMasterMusic", db));
        EXPECT_FLOAT_EQ(db, c.decibels) << c.value;
    }
    // The mixer file exposes no parameter of this name, so the error has to name it.
    mixer.SetFloat("refMasterVoice", 1);
    EXPECT_TRUE(log.Contains(LogType::Error, "refMasterVoice"));

    mixer.audioMixer = nullptr;
    mixer.SetFloat("refMasterMusic", 1);
    EXPECT_TRUE(log.Has(LogType::Error, "MnMixer.SetFloat(\"refMasterMusic\"): no audio mixer"));
}

TEST_F(MnMixerTest, AnAudioSourceWrapperMapsWithoutClamping) {
    auto roots = LoadText(R"({"objects": [{"name": "Engine", "components": [
        {"type": "AudioSource"},
        {"type": "xAudioSource", "volumeMax": 0.5, "pitchMin": 0.5, "pitchMax": 2}]}]})");
    auto& wrapper = *roots[0]->GetComponent<xAudioSource>();
    auto& source = *roots[0]->GetComponent<AudioSource>();
    // The mapping is linear and starts from 0 here: 1.5 * 0.5 gives 0.75.
    wrapper.Volume(1.5f);
    EXPECT_FLOAT_EQ(source.volume(), 0.75f) << "past volumeMax";
    // Pitch runs from pitchMin to pitchMax: 0.5 + 0.5 * (2 - 0.5) is 1.25, and -1 gives 0.5 - 1.5
    // = -1.
    wrapper.Pitch(0.5f);
    EXPECT_FLOAT_EQ(source.pitch(), 1.25f);
    wrapper.Pitch(-1);
    EXPECT_FLOAT_EQ(source.pitch(), -1.0f) << "below pitchMin";
}

}  // namespace
}  // namespace Quarn
