// The menu as a player hears it, rendered through OpenAL's loopback device: its music on the
// music group, which the settings' music switch silences, while the switch's own click and every
// later one are still heard on the effects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "BuildPaths.h"
#include "client/AudioOutput.h"
#include "core/MnLoader.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Physics.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Storage.h"
#include "engine/scene/Scene.h"
#include "engine/world/Time.h"
#include "game/HudKeys.h"
#include "localization/Translations.h"
#include "messenger/Messenger.h"
#include "save/MnSave.h"
#include "support/Loopback.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

namespace Quarn::Client {
namespace {

using namespace Engine;

using namespace Loopback;

struct Heard {
    float peak = 0;
    double rms = 0;
};

class MenuSoundTest : public Engine::Testing::WorldTest {
protected:
    MenuSoundTest() {
        Storage::SetDataDir(data.path());
        PlayerPrefs::Reload();
        Time::SetClock(std::make_unique<VirtualClock>(kFrame));
        Content::SetRoot(TARNWICK_SOURCE_DIR "/content");
        Physics::LoadSettings();
        Localization::Translations::Load();
        MnLoader::loadedLevel = 1;
    }
    ~MenuSoundTest() override {
        world.Reset();
        output.reset();
        MnLoader::loadedLevel = 0;
        Localization::Translations::Reset();
        Messenger::Messenger::Cleanup();
    }

    void Load() {
        output = AudioOutput::OpenLoopback(kRate);
        ASSERT_TRUE(output) << "OpenAL has no loopback device here";
        roots = BuildScene(ParseSceneFile("levels/Menu.json"), 1);
    }
    GameObject* Find(const std::string& path) const {
        const std::string root = path.substr(0, path.find('/'));
        for (GameObject* g : roots) {
            if (g->name != root) continue;
            if (root.size() == path.size()) return g;
            Transform* t = g->transform().Find(path.substr(root.size() + 1));
            return t ? &t->gameObject() : nullptr;
        }
        return nullptr;
    }
    // The frames' output, each frame's left channel on its own.
    std::vector<Heard> Listen(int frames) {
        std::vector<Heard> heard;
        std::vector<float> block;
        for (int f = 0; f < frames; ++f) {
            HearFrame(world, *output, block);
            Heard h;
            for (std::size_t i = 0; i < kFrameSamples; ++i) {
                h.peak = std::max(h.peak, std::fabs(block[2 * i]));
                const auto v = static_cast<double>(block[2 * i]);
                h.rms += v * v;
            }
            h.rms = std::sqrt(h.rms / static_cast<double>(kFrameSamples));
            heard.push_back(h);
        }
        return heard;
    }

    Engine::Testing::TempDir data;
    std::vector<GameObject*> roots;
    std::unique_ptr<AudioOutput> output;
};

TEST_F(MenuSoundTest, TheMusicSwitchSilencesTheMusicAndNotTheClicks) {
    Load();
    GameObject* music = Find("Services/Music");
    ASSERT_NE(music, nullptr);
    const auto* source = music->GetComponent<AudioSource>();
    ASSERT_TRUE(source && source->outputAudioMixerGroup());
    EXPECT_EQ(source->outputAudioMixerGroup()->name(), "Music");
    ASSERT_EQ(MnSave::ins->settings.Music(), 1);

    // Two seconds of the menu: its music, steadily.
    const std::vector<Heard> menu = Listen(40);
    for (std::size_t f = 4; f < menu.size(); ++f) EXPECT_GT(menu[f].rms, 0.01) << "frame " << f;

    // The settings, then their music switch: each press clicks.
    // A click over the music does not clip.
    ASSERT_TRUE(Tarnwick::HudKeys::Click(Find("Menu/Buttons/Settings")));
    for (const Heard& h : Listen(4)) EXPECT_LT(h.peak, 0.95f);
    ASSERT_TRUE(Tarnwick::HudKeys::Click(Find("Menu/Settings/Music")));
    EXPECT_EQ(MnSave::ins->settings.Music(), 0);
    const std::vector<Heard> off = Listen(20);
    for (std::size_t f = 2; f < off.size(); ++f)
        EXPECT_LT(off[f].peak, 1e-4f) << "frame " << f << ": the music is off";

    // A press in the silence is heard, from its start, and only as long as the click lasts.
    ASSERT_TRUE(Tarnwick::HudKeys::Click(Find("Menu/Settings/Back")));
    const std::vector<Heard> click = Listen(3);
    EXPECT_GT(click[0].peak, 0.3f);
    EXPECT_LT(click[1].peak, 1e-4f);
    EXPECT_EQ(MnSave::ins->settings.Music(), 0);
    for (const auto& line : log.lines()) EXPECT_NE(line.type, LogType::Error) << line.text;
}

}  // namespace
}  // namespace Quarn::Client
