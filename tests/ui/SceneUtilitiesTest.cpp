/*
 * Checks small scene components by running them in a test world and reading what they leave on
 * labels, renderers, cameras, audio sources and the log. The offer timer runs on a replaceable
 * static clock, so its tests set the moment and then step a frame. Several tests build their
 * object inactive, fill in the fields and only then activate it, so that the component starts with
 * its settings in place. Others call Work directly and need no frame at all.
 */
#include <gtest/gtest.h>

#include "common/OpenURL.h"
#include "core/MnTime.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "support/WorldFixture.h"
#include "ui/BoxSky.h"
#include "ui/LoadResource.h"
#include "ui/OfferTimer.h"
#include "ui/RandomVariation.h"

namespace Quarn::Testing {
namespace {
using Engine::LogType;

using Moment = OfferTimer::Clock::time_point;
using std::chrono::milliseconds;

// A local moment today (or some days on), whatever the machine's time zone.
Moment Local(int hour, int minute, int second, int daysOn = 0) {
    const std::time_t base = 1'900'000'000;  // a fixed day, so the test repeats
    std::tm t{};
    localtime_r(&base, &t);
    // The day may run past the end of the month; mktime carries it into the next one.
    t.tm_mday += daysOn;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // -1 lets mktime work out whether summer time holds at the new hour, rather than keep the flag
    // localtime_r set for the base moment.
    t.tm_isdst = -1;
    return OfferTimer::Clock::from_time_t(std::mktime(&t));
}

// The timer's clock is a static function that captures this fixture, so the destructor must put
// the real clock back; otherwise it would go on reading a destroyed object.
class OfferTimerTest : public Engine::Testing::WorldTest {
protected:
    ~OfferTimerTest() override {
        OfferTimer::now = [] { return OfferTimer::Clock::now(); };
    }
    // Sets the clock before the object is activated, because the deadline comes from the moment
    // the timer wakes. The label sits on the timer's own object, while the target is a separate
    // one that the timer can switch off without stopping itself.
    OfferTimer& Make(Moment at) {
        clock = at;
        OfferTimer::now = [this] { return clock; };
        Engine::GameObject& g = Engine::GameObject::Create("Timer");
        g.SetActive(false);
        label = &g.AddComponent<Engine::Text>();
        auto& timer = g.AddComponent<OfferTimer>();
        target = &Engine::GameObject::Create("Offer");
        timer.target = target;
        g.SetActive(true);
        return timer;
    }
    // Each call costs exactly one frame, which matters where a test counts frames after the
    // deadline.
    std::string Shown(Moment at) {
        clock = at;
        world.Frame();
        return label->text();
    }
    Moment clock;
    Engine::Text* label = nullptr;
    Engine::GameObject* target = nullptr;
};

TEST_F(OfferTimerTest, ItCountsDownToFourOClockTomorrow) {
    OfferTimer& timer = Make(Local(22, 30, 15));
    EXPECT_EQ(timer.EndTime(), Local(4, 0, 0, 1));
    // From 22:30:15 it is 1:29:45 to midnight and four hours more, so 05:29:45. The later moments
    // count to the same deadline, even when the clock goes back.
    EXPECT_EQ(Shown(Local(22, 30, 15)), "05:29:45");
    EXPECT_EQ(Shown(Local(3, 59, 59, 1)), "00:00:01");
    EXPECT_EQ(Shown(Local(22, 0, 30)), "05:59:30");
    EXPECT_EQ(Shown(Local(3, 0, 0)), "25:00:00");  // whole hours, not cut at a day
    // Fractions are cut, not rounded: 1.5 seconds left shows 1 and half a second shows 0.
    EXPECT_EQ(Shown(Local(3, 59, 58, 1) + milliseconds(500)), "00:00:01");
    EXPECT_EQ(Shown(Local(3, 59, 59, 1) + milliseconds(500)), "00:00:00") << "half a second left";
}

TEST_F(OfferTimerTest, ItWakesAtAMomentWithAFractionAndCountsFromThatDay) {
    // One millisecond before midnight still belongs to the old day. Rounding the moment up would
    // move the deadline a day on; here 4:00:00.001 is left, shown as 04:00:00.
    OfferTimer& timer = Make(Local(23, 59, 59) + milliseconds(999));
    EXPECT_EQ(timer.EndTime(), Local(4, 0, 0, 1));
    EXPECT_EQ(Shown(Local(23, 59, 59) + milliseconds(999)), "04:00:00");
}

TEST_F(OfferTimerTest, PastTheDeadlineItShowsZeroAndTheOfferGoesTheFrameAfter) {
    Make(Local(12, 0, 0));
    EXPECT_EQ(Shown(Local(4, 0, 0, 1)), "00:00:00");
    EXPECT_TRUE(target->activeSelf()) << "none left is not past";
    // The frame that first finds the deadline passed still leaves the offer active, and the label
    // stays at zero instead of going negative. The next frame switches the offer off.
    EXPECT_EQ(Shown(Local(4, 0, 0, 1) + milliseconds(1)), "00:00:00");
    EXPECT_TRUE(target->activeSelf());
    EXPECT_EQ(Shown(Local(4, 0, 0, 1) + milliseconds(2)), "00:00:00");
    EXPECT_FALSE(target->activeSelf()) << "the frame after a millisecond past the deadline";
}

using SceneUtilitiesTest = Engine::Testing::WorldTest;

// A link is checked before it is logged: one with a line break writes no line of its own.
TEST_F(SceneUtilitiesTest, ARefusedLinkIsOneWarningWithItsControlCharactersEscaped) {
    auto& open = Engine::GameObject::Create("Link").AddComponent<OpenURL>();
    // The line break in the middle must come out as the four characters \x0a, so that the log
    // holds one entry.
    open.Open("https://example.com/\nError: forged");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].type, LogType::Warning);
    EXPECT_EQ(log.lines()[0].text,
              "OpenURL: refused, it holds a control character: "
              "https://example.com/\\x0aError: forged");
}

TEST_F(SceneUtilitiesTest, ARandomClipPlaysOnlyWhenNoneIsPlaying) {
    Engine::GameObject& g = Engine::GameObject::Create("Sound");
    g.SetActive(false);
    auto& source = g.AddComponent<Engine::AudioSource>();
    auto& random = g.AddComponent<RandomAudioClip>();
    auto clip = Engine::AudioClip::Create("beep", 44100 * 3, 1, 44100);  // three seconds
    // With a single entry the random pick is certain, so the test can name the clip it expects.
    random.audioClip = Array<std::shared_ptr<Engine::AudioClip>>::New(1);
    random.audioClip[0] = clip;
    g.SetActive(true);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(source.clip(), clip);
    source.SetClip(nullptr);  // nothing plays now
    source.SetClip(clip);
    // Started afresh, the three-second clip is still sounding when the call at 2 s comes.
    source.Play();
    world.Run(130);  // the call at 2 s finds it playing
    EXPECT_TRUE(source.isPlaying());
    source.Stop();
    // The source is emptied so that finding the clip again proves the component put it there.
    source.SetClip(nullptr);
    world.Run(120);  // the call at 4 s plays again
    EXPECT_EQ(source.clip(), clip);
    g.SetActive(false);
    source.Stop();
    source.SetClip(nullptr);
    g.SetActive(true);  // enabling plays at once
    EXPECT_EQ(source.clip(), clip);
}

TEST_F(SceneUtilitiesTest, ARandomMaterialFillsItsSlotAndAMissingSlotIsAWarning) {
    Engine::GameObject& g = Engine::GameObject::Create("Car");
    auto& renderer = g.AddComponent<Engine::MeshRenderer>();
    auto base = std::make_shared<Engine::Material>("Standard");
    // Both slots share one material at first, so a change in slot 1 shows that the slot itself was
    // given another.
    renderer.SetSharedMaterials({base, base});
    auto red = std::make_shared<Engine::Material>("Standard");
    auto& random = g.AddComponent<RandomMaterial>();
    random.index = 1;
    random.array = Array<std::shared_ptr<Engine::Material>>::New(1);
    random.array[0] = red;
    random.Work();
    EXPECT_EQ(renderer.sharedMaterials()[1], red);
    auto& texture = g.AddComponent<RandomMaterialTexture>();
    texture.index = 0;
    texture.key = "_MainTex";
    texture.array = Array<std::shared_ptr<Engine::Texture2D>>::New(1);
    texture.array[0] = std::make_shared<Engine::Texture2D>(2, 2);
    texture.Work();
    EXPECT_EQ(renderer.sharedMaterials()[0]->mainTexture(), texture.array[0]);
    // The renderer has slots 0 and 1 only; an index past them must give a warning that names the
    // object.
    random.index = 5;
    random.Work();
    EXPECT_TRUE(log.Contains(LogType::Warning,
                             "RandomMaterial: the renderer of Car has no material slot 5"));
}

TEST_F(SceneUtilitiesTest, TheSkyFollowsTheMainCameraAndTurnsItsLayers) {
    Engine::GameObject& mainObject = Engine::GameObject::Create("Main");
    mainObject.tag = "MainCamera";
    auto& mainCamera = mainObject.AddComponent<Engine::Camera>();
    mainCamera.SetFieldOfView(40);
    mainObject.transform().SetLocalEulerAngles({10, 20, 0});
    auto& skyCamera = Engine::GameObject::Create("SkyCam").AddComponent<Engine::Camera>();
    Engine::GameObject& pivot = Engine::GameObject::Create("Clouds");
    Engine::GameObject& g = Engine::GameObject::Create("Sky");
    g.SetActive(false);
    auto& sky = g.AddComponent<BoxSky>();
    sky.cam = &skyCamera;
    // A limit of 0 leaves no room for a random turn, so the layer must stay still although its own
    // share is 2.
    sky.maxRotation = 0;
    sky.layer = Array<BoxSky::Layer>::New(1);
    sky.layer[0].pivot = &pivot.transform();
    sky.layer[0].rotation = 2;
    g.AddComponent<MnTime>();
    g.SetActive(true);
    world.Run(5);
    EXPECT_EQ(sky.ValueRotation(), 0.0f);
    EXPECT_FLOAT_EQ(skyCamera.fieldOfView(), 40);
    EXPECT_NEAR(skyCamera.transform().eulerAngles().y, 20, 1e-3);
    EXPECT_NEAR(pivot.transform().localEulerAngles().y, 0, 1e-4);  // no turn at 0
}

TEST_F(SceneUtilitiesTest, ATurningSkyTurnsEachLayerByItsShare) {
    // A fixed seed makes the random turn the same on each run, so the check that it is not 0 can't
    // fail by chance.
    Engine::Random::InitState(3);
    Engine::GameObject& pivot = Engine::GameObject::Create("Clouds");
    Engine::GameObject& g = Engine::GameObject::Create("Sky");
    g.SetActive(false);
    auto& sky = g.AddComponent<BoxSky>();
    sky.maxRotation = 30;
    sky.layer = Array<BoxSky::Layer>::New(1);
    sky.layer[0].pivot = &pivot.transform();
    sky.layer[0].rotation = 2;
    g.AddComponent<MnTime>();
    g.SetActive(true);
    world.Run(2);  // started, then a frame with the game clock's frame time
    ASSERT_NE(sky.ValueRotation(), 0.0f);
    EXPECT_LE(std::abs(sky.ValueRotation()), 30.0f);
    const float before = pivot.transform().localEulerAngles().y;
    world.Run(1);
    // The layer's share of 2 doubles the turn: at 30 degrees a second and a frame of 0.02 s it
    // moves 1.2 degrees.
    const float step = sky.ValueRotation() * MnTime::deltaTime * 2;
    // Euler angles wrap, so the difference is taken modulo 360: from 359.5 to 0.7 with a step of
    // 1.2 gives -360, whose remainder is 0.
    EXPECT_NEAR(std::remainder(pivot.transform().localEulerAngles().y - before - step, 360.0f), 0,
                1e-3);
}

// The text file in the subfolder counts and the png does not, which makes 2. A folder that does
// not exist and a path that leads out of the resources both log a count of 0.
TEST_F(SceneUtilitiesTest, LoadResourceCountsTheResourcesOfEachFolder) {
    WriteContent("resources/Lists/A.xml", "<a/>");
    WriteContent("resources/Lists/Deeper/B.txt", "b");
    WriteContent("resources/Lists/skip.png", "x");
    auto& loader = Engine::GameObject::Create("Preload").AddComponent<LoadResource>();
    loader.paths = Array<std::string>::New(3);
    loader.paths[0] = "Lists";
    loader.paths[1] = "None";
    loader.paths[2] = "../outside";
    loader.Work();
    EXPECT_TRUE(log.Has(LogType::Log, "Loaded Lists: 2"));
    EXPECT_TRUE(log.Has(LogType::Log, "Loaded None: 0"));
    EXPECT_TRUE(log.Has(LogType::Log, "Loaded ../outside: 0"));
}

}  // namespace
}  // namespace Quarn::Testing
