// The tween demonstration level of the content folder: built into the world and watched frame
// by frame, and run by the executable as a player would run it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>

#include "BuildPaths.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/world/Time.h"
#include "support/ExpectNear.h"
#include "support/RunTarnwick.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

namespace Quarn::Tween {
namespace {

using namespace Engine;

// Takes a popup, a pulsing button and a throttle gauge through the same story by two routes. In
// process, the fixture builds the level and the test steps the world by hand, reading positions,
// scales and colours between frames and raising clicks directly. The headless run feeds drags and
// clicks from a script to a child process and judges it by exit code and standard output. Both
// rely on the exact wording of the level's log messages.
class TweenDemoTest : public Engine::Testing::WorldTest {
protected:
    TweenDemoTest() {
        // The base constructor has already pointed the root at its empty temporary folder, so this
        // must come before the level is parsed. WriteContent still writes to that temporary
        // folder, which is no longer read.
        Content::SetRoot(TARNWICK_SOURCE_DIR "/content");
        // Frame counts below are steps of 0.05 s: 9 frames make 0.45 s, 14 make 0.7 s.
        Time::SetClock(std::make_unique<VirtualClock>(0.05));
        BuildScene(ParseSceneFile("levels/TweenDemo.json"), 0);
    }
    GameObject& Object(const char* path) {
        GameObject* g = world.Find(path);
        EXPECT_NE(g, nullptr) << path;
        return *g;
    }
};

TEST_F(TweenDemoTest, ThePopupSlidesInAndOutTheButtonPulsesAndTheNeedleFollowsTheThrottle) {
    auto& popup = *Object("Canvas/Popup").GetComponent<RectTransform>();
    auto& fade = *Object("Canvas/Popup").GetComponent<CanvasGroup>();
    Transform& pulse = Object("Canvas/Pulse").transform();
    world.Run(9);  // before the popup's half second
    EXPECT_EQ(popup.anchoredPosition(), (Vector2{120, -560}));
    EXPECT_EQ(fade.alpha(), 0);

    // In over 0.6 s, beyond its place for a moment, then settled; the button pulses meanwhile.
    float highest = -1000, smallest = 10, largest = 0;
    // 40 frames are 2 s, enough for the rest of the delay and the slide. The extremes are gathered
    // each frame because the overshoot is gone by the end.
    for (int frame = 0; frame < 40; ++frame) {
        world.Frame();
        highest = std::max(highest, popup.anchoredPosition().y);
        smallest = std::min(smallest, pulse.localScale().x);
        largest = std::max(largest, pulse.localScale().x);
        // The position may pass its target, the fade may not.
        EXPECT_LE(fade.alpha(), 1);
    }
    EXPECT_GT(highest, 60) << "the overshoot";
    EXPECT_EQ(popup.anchoredPosition(), (Vector2{120, 40}));
    EXPECT_EQ(fade.alpha(), 1);
    EXPECT_TRUE(log.Has(LogType::Log, "TweenDemo: the popup is in"));
    EXPECT_NEAR(smallest, 1, 1e-5f);
    EXPECT_NEAR(largest, 1.12f, 1e-5f);

    auto& slider = *Object("Canvas/Throttle").GetComponent<Slider>();
    GameObject& needle = Object("Canvas/Gauge/Needle");
    // No frame runs between setting the value and the checks, so the gauge has to follow within
    // the call.
    slider.SetValue(0.5f);
    Engine::Testing::ExpectNear(needle.transform().localEulerAngles(), Vector3{0, 0, 0}, 1e-3f);
    EXPECT_FALSE(Object("Canvas/Gauge").transform().Find("Red Light")->gameObject().activeSelf());
    slider.SetValue(0.9f);
    // The needle turns by -96 degrees, which reads back as 264.
    Engine::Testing::ExpectNear(needle.transform().localEulerAngles(), Vector3{0, 0, 360 - 96},
                                1e-3f);
    Engine::Testing::ExpectNear(needle.GetComponent<Graphic>()->color(),
                                Color{0.84f, 0.265f, 0.22f, 1});
    EXPECT_TRUE(Object("Canvas/Gauge/Red Light").activeSelf());
    EXPECT_TRUE(log.Has(LogType::Log, "TweenDemo: the needle is in the red"));

    Object("Canvas/Popup/Close").GetComponent<Button>()->onClick.Raise();
    world.Run(14);
    EXPECT_EQ(popup.anchoredPosition(), (Vector2{120, -560}));
    EXPECT_EQ(fade.alpha(), 0);
    EXPECT_TRUE(log.Has(LogType::Log, "TweenDemo: the popup is out"));
    Object("Canvas/Pulse").GetComponent<Button>()->onClick.Raise();
    world.Run(14);
    EXPECT_EQ(popup.anchoredPosition(), (Vector2{120, 40})) << "opened again by the button";
    // The capture began before the level was built, so its loading is covered too.
    EXPECT_EQ(log.Count(LogType::Error) + log.Count(LogType::Warning), 0);
}

TEST(TweenDemo, AHeadlessRunWithAPlayersInputShowsEveryTweenPlay) {
    Engine::Testing::TempDir dir;
    // The temporary stream closes at the end of this statement, so the script is complete before
    // the process starts.
    std::ofstream(dir / "play.txt") << "at frame 80 drag Canvas/Throttle 400 210\n"
                                       "at frame 100 click Canvas/Popup/Close\n"
                                       "at frame 160 click Canvas/Pulse\n";
    const Quarn::Testing::RunResult r = Quarn::Testing::RunTarnwick(
        "--headless --level TweenDemo --frames 240 --seed 1 --content " TARNWICK_SOURCE_DIR
        "/content --data-dir " +
        (dir / "data").string() + " --script " + (dir / "play.txt").string());
    ASSERT_EQ(r.code, 0) << r.err;
    // The whole output is compared, so an extra or repeated line fails; the second "in" comes from
    // the click at frame 160.
    EXPECT_EQ(r.out,
              "Log: TweenDemo: the popup is in\n"
              "Log: TweenDemo: the needle is in the red\n"
              "Log: TweenDemo: the popup is out\n"
              "Log: TweenDemo: the popup is in\n");
}

}  // namespace
}  // namespace Quarn::Tween
