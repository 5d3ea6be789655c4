// The HUD of the game's content: it loads whole, its references and keys reach what they name,
// and it shows the drive as the level will.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "BuildPaths.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/world/Time.h"
#include "game/ButtonLight.h"
#include "game/ButtonPause.h"
#include "game/ButtonSeatbelt.h"
#include "game/ButtonSignal.h"
#include "game/ButtonSiren.h"
#include "game/HudKeys.h"
#include "game/PanelRPM.h"
#include "game/PanelSpeed.h"
#include "services/MnLocalize.h"
#include "support/DriveHudScene.h"
#include "support/WorldFixture.h"

namespace Quarn::Tarnwick {
namespace {

using Engine::GameObject;
using Engine::LogType;

// Fixture for tests that run the HUD from the content folder. A test first assigns `scene` from
// BuildDriveHud, because the lookup helpers start at its root, then drives it with frames and
// injected keys.
class HudContentTest : public Engine::Testing::WorldTest {
protected:
    // Both settings are global to the engine and must be in place before a test body builds the
    // HUD: the virtual clock replaces the current one, and the root makes content paths resolve in
    // the source tree.
    HudContentTest() {
        Engine::Time::SetClock(std::make_unique<Engine::VirtualClock>(1.0 / 50));
        Engine::Content::SetRoot(TARNWICK_SOURCE_DIR "/content");
    }
    // The mission mode and asset are static, so they outlive the fixture; without this a mission
    // set up here would carry over into the next test.
    ~HudContentTest() override {
        MnMission::mode = 0;
        MnMission::asset.reset();
    }

    // Paths are relative to the scene's root, so "Timer/Seconds" is the child Seconds of Timer.
    // The path must exist, since the result is a reference.
    GameObject& At(const std::string& path) const {
        Engine::Transform* t = scene.root->transform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t->gameObject();
    }
    std::string TextAt(const std::string& path) const {
        return At(path).GetComponent<Engine::Text>()->text();
    }
    // The key is down for one frame and up for the next, so two calls with the same key count as
    // two separate presses.
    void Press(const char* key) {
        Engine::Input::InjectKey(key, true);
        world.Frame();
        Engine::Input::InjectKey(key, false);
        world.Frame();
    }

    Testing::DriveHudScene scene;
};

TEST_F(HudContentTest, LoadsWholeAndShowsAMissionsDrive) {
    scene = Testing::BuildDriveHud(45);
    world.Frame();
    // The save manager is the level's; every other piece the HUD names is here.
    EXPECT_EQ(log.Count(LogType::Error), 1);
    // Together with the count of 1 above, this pins down the only error allowed. One unresolved
    // reference in the content would raise the count to 2.
    EXPECT_TRUE(log.Contains(LogType::Error, "(MnSave)"));
    EXPECT_TRUE(At("Timer").activeSelf());
    EXPECT_EQ(TextAt("Timer/Seconds"), "45");
    EXPECT_TRUE(At("Info").activeSelf());
    EXPECT_EQ(TextAt("Info/Text"), MnLocalize::Get("YouDidntFastenSeatbelt"));
    EXPECT_FALSE(At("DemoStart").activeSelf());
    EXPECT_FALSE(At("CameraInner").activeSelf()) << "camera 0 is outside";
    EXPECT_TRUE(At("Consoles/Inner0").activeSelf());
    EXPECT_TRUE(At("Consoles/Outer0").activeSelf());
    EXPECT_TRUE(At("Buttons/Siren").activeSelf()) << "the mission brings its own vehicle";
    // Raises the snap event by hand instead of switching a camera: index 0 left the inside
    // controls hidden, and index 1 must show them.
    MnCamera::ins->onSnap.Raise(1);
    EXPECT_TRUE(At("CameraInner").activeSelf());
    for (const char* gauge : {"Gauges/Speed", "Gauges/RPM"}) {
        GameObject& g = At(gauge);
        // The two gauges have different component types, so an object without a PanelSpeed is
        // taken to carry a PanelRPM.
        Engine::Handle<Tween::TweenBase> tween = g.GetComponent<PanelSpeed>()
                                                     ? g.GetComponent<PanelSpeed>()->tween
                                                     : g.GetComponent<PanelRPM>()->tween;
        // An assertion, not an expectation, because the next line dereferences the handle.
        ASSERT_TRUE(tween) << gauge;
        EXPECT_TRUE(tween->canWork) << gauge;
    }
}

TEST_F(HudContentTest, EveryKeyReachesItsButton) {
    scene = Testing::BuildDriveHud(0);
    const HudKeys& hudKeys = *scene.root->GetComponent<HudKeys>();
    // Finds the button bound to a key, skipping bindings whose button is empty. A missing key is
    // reported by name, and the root is returned only because a reference has to refer to
    // something.
    auto button = [&](const char* key) -> Engine::GameObject& {
        for (const HudKeys::Binding& b : hudKeys.keys)
            if (b.key == key && b.button) return *b.button;
        ADD_FAILURE() << "no button for " << key;
        return *scene.root;
    };
    EXPECT_NE(button("L").GetComponent<ButtonLight>(), nullptr);
    EXPECT_NE(button("B").GetComponent<ButtonSeatbelt>(), nullptr);
    // Q and E share one component type, so only the value tells them apart: -1 signals left and 1
    // right, as the last presses confirm on the car.
    EXPECT_EQ(button("Q").GetComponent<ButtonSignal>()->valueButton, -1);
    EXPECT_EQ(button("E").GetComponent<ButtonSignal>()->valueButton, 1);
    EXPECT_NE(button("H").GetComponent<ButtonSiren>(), nullptr);
    EXPECT_NE(button("C").GetComponent<Engine::Button>(), nullptr);
    EXPECT_NE(button("Escape").GetComponent<ButtonPause>(), nullptr);
    EXPECT_EQ(button("Return").name, "Resume");
    EXPECT_EQ(button("R").name, "Retry");
    EXPECT_EQ(button("Backspace").name, "Leave");
    world.Frame();
    EXPECT_FALSE(At("Buttons/Siren").activeSelf()) << "no siren in free drive";
    EXPECT_TRUE(At("Buttons/Seatbelt/Unfastened").activeSelf());
    Press("B");
    EXPECT_FALSE(At("Buttons/Seatbelt/Unfastened").activeSelf());
    EXPECT_FALSE(At("Info").activeSelf());
    EXPECT_TRUE(At("Buttons/Light/Off").activeSelf());
    Press("L");
    EXPECT_TRUE(scene.car->lowBeam());
    EXPECT_TRUE(At("Buttons/Light/Low").activeSelf());
    EXPECT_FALSE(At("Buttons/Light/Off").activeSelf());
    // The light steps on with each press, from Off to Low to High, so this second press depends on
    // the one before it.
    Press("L");
    EXPECT_TRUE(At("Buttons/Light/High").activeSelf());
    Press("E");
    EXPECT_EQ(scene.car->indicator(), Vehicle::Indicator::Right);
    // Pressed while the right indicator is still on, so it also shows that Left replaces Right
    // directly.
    Press("Q");
    EXPECT_EQ(scene.car->indicator(), Vehicle::Indicator::Left);
}

}  // namespace
}  // namespace Quarn::Tarnwick
