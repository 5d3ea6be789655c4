/*
 * Steps a small world frame by frame on a virtual clock and checks when MnUpdate raises its
 * notifications and what MnTime publishes for the frame. Both expose static members, so
 * subscribers and values do not belong to one world: the fixture subscribes under its own address,
 * collects labels in the order they arrive, and unsubscribes when it is destroyed. Pausing goes
 * through MnTime and leaves the engine's time scale alone, which is set through Time or the
 * TimeScale component; the tests combine the two to tell their effects apart.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/MnTime.h"
#include "core/MnUpdate.h"
#include "core/TimeScale.h"
#include "support/WorldFixture.h"

namespace Quarn::Testing {
namespace {

using namespace Quarn::Engine;

// Frames of a quarter second: real and game times add up exactly.
void QuarterSecondFrames() {
    // 0.25 is a power of two, so sums of it carry no rounding and an interval falls due on an
    // exact frame.
    Time::SetClock(std::make_unique<VirtualClock>(0.25));
}

class ClockTest : public Engine::Testing::WorldTest {
protected:
    // The notifications are static and outlive the fixture, while their callbacks capture it. Left
    // subscribed, they would write into a destroyed trace when a later test raises them.
    ~ClockTest() override {
        for (auto* n : {&MnUpdate::onUpdate, &MnUpdate::onUpdateFixed, &MnUpdate::onUpdateLate,
                        &MnUpdate::onUpdateInterval}) {
            n->Remove(this);
        }
        MnTime::onPause.Remove(this);
    }
    std::vector<std::string> trace;
    // The callback keeps the label's pointer, not its text, so callers pass string literals. Using
    // the fixture as the key lets a single Remove(this) drop the subscription.
    void Trace(Notification<>& n, const char* label) {
        n.Add(this, [this, label] { trace.push_back(label); });
    }
    int Count(const char* label) const {
        return static_cast<int>(std::count(trace.begin(), trace.end(), label));
    }
};

TEST_F(ClockTest, StepsRaiseTheirNotificationsAndTheFirstIntervalComesBeforeTheFirstFrame) {
    Time::SetFixedDeltaTime(1.0f / 60.0f);  // one physics step a frame
    GameObject::Create("Managers").AddComponent<MnUpdate>();
    Trace(MnUpdate::onUpdateInterval, "interval");
    Trace(MnUpdate::onUpdateFixed, "fixed");
    Trace(MnUpdate::onUpdate, "update");
    Trace(MnUpdate::onUpdateLate, "late");
    // The second frame has no interval: the default wait is one second, far longer than two
    // frames.
    world.Run(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"interval", "fixed", "update", "late", "fixed",
                                               "update", "late"}));
}

TEST_F(ClockTest, IntervalRaisesEveryIntervalOfRealTime) {
    struct Case {
        float interval;
        float timeScale;
        std::vector<int> countAfterFrame;  // frames 1..6
    };
    // Frames end at 0.25, 0.5, 0.75 s and so on. An interval of 0.5 raised in frame 1 is due again
    // at 0.75 and 1.25, frames 3 and 5; an interval of 1.0 is next due at 1.25, frame 5.
    const Case cases[] = {
        {0.5f, 1, {1, 1, 2, 2, 3, 3}},
        {0.5f, 0, {1, 1, 2, 2, 3, 3}},  // real time, not game time
        {1.0f, 1, {1, 1, 1, 1, 2, 2}},
        {0.0f, 1, {2, 3, 4, 5, 6, 7}},  // at the start, then once every frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("interval " + std::to_string(c.interval) + ", time scale " +
                     std::to_string(c.timeScale));
        // The world and clock start afresh for each case, and the quarter-second clock and time
        // scale go in after the reset, before any frame runs.
        world.Reset();
        Time::Reset();
        QuarterSecondFrames();
        Time::SetTimeScale(c.timeScale);
        trace.clear();
        GameObject::Create("Managers").AddComponent<MnUpdate>().interval = c.interval;
        Trace(MnUpdate::onUpdateInterval, "interval");
        EXPECT_EQ(Count("interval"), 0) << "nothing before the first frame's start";
        std::vector<int> counts;
        for (int f = 0; f < 6; ++f) {
            world.Frame();
            counts.push_back(Count("interval"));
        }
        EXPECT_EQ(counts, c.countAfterFrame);
        // Drops this case's subscription, since the next case subscribes again under the same key.
        MnUpdate::onUpdateInterval.Remove(this);
    }
}

TEST_F(ClockTest, ANewIntervalAppliesFromTheNextWait) {
    QuarterSecondFrames();
    MnUpdate& u = GameObject::Create("Managers").AddComponent<MnUpdate>();
    Trace(MnUpdate::onUpdateInterval, "interval");
    world.Frame();  // raised at 0.25 s, next at 1.25 s
    // The wait already running keeps its one second: the frames up to 1.00 s raise nothing more,
    // the one at 1.25 s raises the second, and from there the quarter second applies, giving the
    // third at 1.5 s.
    u.interval = 0.25f;
    world.Run(3);
    EXPECT_EQ(Count("interval"), 1);
    world.Run(1);
    EXPECT_EQ(Count("interval"), 2);
    world.Run(1);
    EXPECT_EQ(Count("interval"), 3);
}

TEST_F(ClockTest, AThrowingSubscriberDoesNotEndTheInterval) {
    QuarterSecondFrames();
    GameObject::Create("Managers").AddComponent<MnUpdate>().interval = 0;
    // Only the address matters, as a key apart from the fixture's. It is a local, so the
    // subscription is removed before the test returns.
    const int thrower = 0;
    // Added ahead of the tracing subscriber, so the count also shows that a throw does not keep
    // later subscribers from being called.
    MnUpdate::onUpdateInterval.Add(&thrower, [] { throw std::runtime_error("boom"); });
    Trace(MnUpdate::onUpdateInterval, "interval");
    world.Run(3);
    // With an interval of 0 the first frame raises twice and the next two once each: 2 + 1 + 1 =
    // 4.
    EXPECT_EQ(Count("interval"), 4) << "every subscriber, every time";
    EXPECT_EQ(log.Count(LogType::Exception), 4);
    EXPECT_TRUE(log.Has(LogType::Exception, "MnUpdate.onUpdateInterval on 'Managers': boom"));
    MnUpdate::onUpdateInterval.Remove(&thrower);
}

TEST_F(ClockTest, OnlyTheRegisteredEnabledManagerRaises) {
    GameObject& a = GameObject::Create("A");
    MnUpdate& u = a.AddComponent<MnUpdate>();
    u.interval = 0;
    GameObject::Create("B").AddComponent<MnUpdate>().interval = 0;
    Trace(MnUpdate::onUpdate, "update");
    Trace(MnUpdate::onUpdateInterval, "interval");
    world.Frame();
    EXPECT_EQ(Count("update"), 1)
        << "the duplicate lives to the end of the frame but raises nothing";
    // Two is what a single manager with interval 0 raises in its first frame; B's would have made
    // it more.
    EXPECT_EQ(Count("interval"), 2);
    EXPECT_EQ(world.Find("B"), nullptr);

    trace.clear();
    u.SetEnabled(false);
    world.Run(2);
    EXPECT_TRUE(trace.empty());
    u.SetEnabled(true);
    world.Frame();
    EXPECT_EQ(Count("update"), 1);
    // Disabling silenced the interval without ending its routine, so there is no second start and
    // the frame raises one, not two.
    EXPECT_EQ(Count("interval"), 1);

    trace.clear();
    a.SetActive(false);
    world.Run(2);
    EXPECT_TRUE(trace.empty());
    a.SetActive(true);  // the deactivation ended the routine: it starts again
    world.Frame();
    EXPECT_EQ(Count("update"), 1);
    EXPECT_EQ(Count("interval"), 2);
}

TEST_F(ClockTest, SetPauseActsOnlyOnAChange) {
    std::vector<bool> seen;
    MnTime::onPause.Add(this, [&seen](bool p) { seen.push_back(p); });
    // No MnTime component exists here: the pause is static state and works without one.
    MnTime::SetPause(true);
    MnTime::SetPause(true);
    EXPECT_EQ(seen, (std::vector<bool>{true}));
    EXPECT_TRUE(MnTime::isPaused);
    EXPECT_EQ(MnTime::timeScale, 0.0f);
    MnTime::SetPause(false);
    MnTime::SetPause(false);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_EQ(MnTime::timeScale, 1.0f);
    EXPECT_EQ(Time::timeScale(), 1.0f) << "the engine's time scale is not the game clock's";
}

TEST_F(ClockTest, ClockValuesFollowTheEngineClockThePauseAndTheEngineTimeScale) {
    struct Case {
        bool paused;
        float engineScale;
    };
    const Case cases[] = {{false, 1}, {true, 1}, {false, 0.5f}, {true, 0.5f}};
    const float frame = 1.0f / 60.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.paused ? "paused" : "running") + ", engine scale " +
                     std::to_string(c.engineScale));
        world.Reset();
        Time::Reset();
        GameObject& managers = GameObject::Create("Managers");
        managers.AddComponent<MnTime>();
        managers.AddComponent<Tool::TimeScale>().Set(c.engineScale);
        MnTime::SetPause(c.paused);
        // Four frames are 0.067 s of real time, or 0.033 s at half scale, still more than the 0.02
        // s physics step that fills the fixed values.
        world.Run(4);  // holds at least one physics step at either scale

        const float k = c.paused ? 0.0f : 1.0f;
        const float engineFrame =
            frame * c.engineScale;  // the engine's frame and smoothed frame time
        EXPECT_EQ(MnTime::isPaused, c.paused);
        EXPECT_EQ(MnTime::timeScale, k);
        EXPECT_FLOAT_EQ(Time::timeScale(), c.engineScale);

        // At half scale a running frame gives 1/120 s here, and a paused one 0. The plain unscaled
        // values ignore both factors, while the smoothed unscaled ones ignore the pause but still
        // follow the engine's scale.
        EXPECT_FLOAT_EQ(MnTime::deltaTime, engineFrame * k);
        EXPECT_FLOAT_EQ(MnTime::unscaledDeltaTime, frame);
        EXPECT_FLOAT_EQ(MnTime::smoothDeltaTime, engineFrame * k);
        EXPECT_FLOAT_EQ(MnTime::smoothUnscaledDeltaTime, engineFrame);

        // The step length does not shrink with the engine's scale; the pause alone brings it to 0.
        EXPECT_FLOAT_EQ(MnTime::fixedDeltaTime, 0.02f * k);
        EXPECT_FLOAT_EQ(MnTime::unscaledFixedDeltaTime, frame);
        EXPECT_FLOAT_EQ(MnTime::smoothFixedDeltaTime, engineFrame * k);
        EXPECT_FLOAT_EQ(MnTime::smoothUnscaledFixedDeltaTime, engineFrame);

        EXPECT_FLOAT_EQ(MnTime::lateDeltaTime, engineFrame * k);
        EXPECT_FLOAT_EQ(MnTime::unscaledLateDeltaTime, frame);
        EXPECT_FLOAT_EQ(MnTime::smoothLateDeltaTime, engineFrame * k);
        EXPECT_FLOAT_EQ(MnTime::smoothUnscaledLateDeltaTime, engineFrame);
        MnTime::SetPause(false);
    }
}

TEST_F(ClockTest, AComponentSteppedBeforeTheClockReadsThePreviousFrame) {
    struct Reader : Component {
        std::vector<float> seen;
        void Update() override { seen.push_back(MnTime::deltaTime); }
    };
    // Created before the clock's object, so its Update runs first and sees what MnTime stored a
    // frame earlier: 0 in the first frame, then 1/60 although the second frame lasts 0.1 s.
    Reader& r = GameObject::Create("Reader").AddComponent<Reader>();
    GameObject::Create("Managers").AddComponent<MnTime>();
    world.Frame();
    static_cast<VirtualClock&>(Time::Clock()).SetFrameSeconds(0.1);
    world.Frame();
    ASSERT_EQ(r.seen.size(), 2u);
    EXPECT_EQ(r.seen[0], 0.0f);
    EXPECT_FLOAT_EQ(r.seen[1], 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(MnTime::deltaTime, 0.1f);
}

TEST_F(ClockTest, SceneHooksReachThePauseAndTimeScaleTools) {
    LoadText(R"({"objects": [
        {"name": "Managers", "components": [{"type": "MnTime"}, {"type": "SetPause"}, {"type": "TimeScale"}]},
        {"name": "Menu", "components": [{"type": "OnStarted", "onCondition": [
            {"target": "Managers", "component": "SetPause", "method": "Set", "argument": true},
            {"target": "Managers", "component": "TimeScale", "method": "Set", "argument": 0.25}]}]}]})");
    // One frame is enough for OnStarted to call both tools by object and component name. The pause
    // zeroes the game's delta while the engine runs on at a quarter speed.
    world.Frame();
    EXPECT_TRUE(MnTime::isPaused);
    EXPECT_EQ(MnTime::deltaTime, 0.0f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.25f);
}

}  // namespace
}  // namespace Quarn::Testing
