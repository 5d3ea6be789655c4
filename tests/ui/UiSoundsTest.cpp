// The UI's sounds: one click for every press that a control takes, however it is pressed, and
// none for a control that takes none; the menus' music by the level loaded.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/MnLoader.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Toggle.h"
#include "support/WorldFixture.h"
#include "ui/LevelMusic.h"
#include "ui/UiClickSound.h"

namespace Quarn::Testing {
namespace {

using namespace Engine;

// Play on awake is off, so a source that is heard in these tests was started by the component
// under test.
AudioSource& Speaker(const char* name) {
    auto& source = GameObject::Create(name).AddComponent<AudioSource>();
    source.SetPlayOnAwake(false);
    source.SetClip(AudioClip::Create(name, 44100, 1, 44100));  // a second: still playing after
    return source;
}

using UiSoundsTest = Engine::Testing::WorldTest;

TEST_F(UiSoundsTest, EveryPressAControlTakesClicks) {
    AudioSource& click = Speaker("Click");
    // The hook sits on the speaker's object, apart from the controls, so it must hear presses made
    // anywhere in the world.
    auto& hook = click.gameObject().AddComponent<UiClickSound>();
    hook.audioSource = &click;
    Button& button = GameObject::Create("Button").AddComponent<Button>();
    Button& locked = GameObject::Create("Locked").AddComponent<Button>();
    locked.SetInteractable(false);
    Toggle& toggle = GameObject::Create("Toggle").AddComponent<Toggle>();
    Dropdown& dropdown = GameObject::Create("Dropdown").AddComponent<Dropdown>();
    int clicked = 0;
    button.onClick.AddListener(&clicked, [&clicked] { ++clicked; });
    world.Frame();

    const struct {
        const char* what;
        std::function<void()> press;
        bool clicks;
    } cases[] = {
        {"a button's pointer click", [&] { button.OnPointerClick({}); }, true},
        {"a button's Enter", [&] { button.OnSubmit(); }, true},
        {"a toggle", [&] { toggle.OnPointerClick({}); }, true},
        {"a dropdown", [&] { dropdown.OnPointerClick({}); }, true},
        {"a button that takes no press", [&] { locked.OnPointerClick({}); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Silence before each press makes isPlaying tell of this press alone, not of the row
        // before.
        click.Stop();
        c.press();
        EXPECT_EQ(click.isPlaying(), c.clicks);
        EXPECT_EQ(click.time(), 0.0f) << "from its start";
    }
    // Only the pointer click and the Enter on this button count; the other controls have no
    // listener that raises the number.
    EXPECT_EQ(clicked, 2) << "the button's own click runs as before";

    // A click while one sounds starts it again; the hook switched off hears nothing.
    world.Run(3);
    button.OnPointerClick({});
    EXPECT_EQ(click.time(), 0.0f);
    hook.SetEnabled(false);
    click.Stop();
    button.OnPointerClick({});
    EXPECT_FALSE(click.isPlaying());
}

// The rows run in order and share one source, so each checks the change from the level before:
// silent to playing, on through 2 and 3, off at 4 and back on at 1.
TEST_F(UiSoundsTest, TheMenusMusicPlaysInItsLevelsAndNotInTheDrive) {
    AudioSource& music = Speaker("Music");
    music.SetLoop(true);
    auto& level = music.gameObject().AddComponent<LevelMusic>();
    level.audioSource = &music;
    level.levels = Array<std::int32_t>{1, 2, 3};
    const struct {
        int loaded;
        bool plays;
    } cases[] = {{0, false}, {1, true}, {2, true}, {3, true}, {4, false}, {1, true}};
    float lastTime = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.loaded);
        MnLoader::loadedLevel = c.loaded;
        // The component is not told of the change; it has to notice the new static level within
        // these frames.
        world.Run(2);
        EXPECT_EQ(music.isPlaying(), c.plays);
        // Levels 2 and 3 follow one that already plays, so the time must have grown. The few
        // frames run stay well short of the clip's one second, where the loop would bring the time
        // back to 0.
        if (c.loaded == 2 || c.loaded == 3) {
            EXPECT_GT(music.time(), lastTime) << "on from the last level, without a restart";
        }
        lastTime = music.time();
    }
    // The level is static and outlives the world, so it goes back to 0 for the tests that follow.
    MnLoader::loadedLevel = 0;
}

}  // namespace
}  // namespace Quarn::Testing
