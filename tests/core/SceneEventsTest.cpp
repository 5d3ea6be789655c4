/*
 * Checks the components that turn engine events into calls set up in a scene: relays for lifecycle
 * steps and application state, hooks that carry a typed argument, and relays that raise after a
 * delay. Scene calls end in the CoreSink component, which writes to a static trace; code listeners
 * add to the same trace or to a list of frame numbers. Tests compare whole lists, so a missing,
 * extra or misplaced raise fails. The delay tests first switch to a clock of four frames a second,
 * which lets each due time be counted in frames.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/SceneEvents.h"
#include "core/xEvent.h"
#include "engine/platform/Application.h"
#include "support/CoreTestKit.h"
#include "support/WorldFixture.h"

namespace Quarn::Testing {
namespace {

using namespace Quarn::Engine;
using namespace Quarn::SceneEvents;

// Holds a hook for each argument type under test, so that a scene text can fill them and a test
// can raise them directly.
struct CoreHooks : Component {
    xEvent::EventInt number;
    xEvent::EventString text;
    xEvent::EventObject object;
    xEvent::EventSprite sprite;
    xEvent::EventVector3 vector;
    static void Bind(TypeBuilder<CoreHooks>& t) {
        // These names are the keys under which the scene text gives each hook its list of calls.
        t.Field("number", &CoreHooks::number)
            .Field("text", &CoreHooks::text)
            .Field("object", &CoreHooks::object)
            .Field("sprite", &CoreHooks::sprite)
            .Field("vector", &CoreHooks::vector);
    }
};
const Registered<CoreHooks> hooksRegistered("CoreHooks");

using Lines = std::vector<std::string>;

class SceneEventsTest : public Engine::Testing::WorldTest {
protected:
    // The trace is static and would otherwise begin with the lines of the test before.
    SceneEventsTest() { CoreSink::trace.clear(); }
    Lines& trace = CoreSink::trace;

    // A level with the sink and one object "Relays" holding the given components.
    std::vector<GameObject*> LoadRelays(const std::string& components) {
        // `components` goes into a JSON list as it is: one or more objects with commas between
        // them and none at the end.
        return LoadText(R"({"objects": [{"name": "Sink", "components": [{"type": "CoreSink"}]},
                                        {"name": "Relays", "components": [)" +
                        components + "]}]}");
    }
    static std::string Relay(const std::string& type, const std::string& word) {
        return R"({"type": ")" + type + R"(", "onCondition": [)" +
               SinkCall("Say", "\"" + word + "\"") + "]}";
    }
    // Four frames a second, so that delays add up exactly.
    static void QuarterSecondFrames() { Time::SetClock(std::make_unique<VirtualClock>(0.25)); }
};

// Awake and enable are raised during the load, before any frame; start and the update steps follow
// in the first frame.
TEST_F(SceneEventsTest, LifecycleRelaysRaiseAtTheirSteps) {
    Time::SetFixedDeltaTime(1.0f / 60.0f);  // one physics step a frame
    LoadRelays(Relay("OnAwaked", "awaked") + "," + Relay("OnEnabled", "enabled") + "," +
               Relay("OnStarted", "started") + "," + Relay("OnFixedUpdated", "fixed") + "," +
               Relay("OnUpdated", "updated") + "," + Relay("OnLateUpdated", "late") + "," +
               Relay("OnDisabled", "disabled") + "," + Relay("OnDestroyed", "destroyed"));
    EXPECT_EQ(trace, (Lines{"awaked", "enabled"}));
    world.Frame();
    EXPECT_EQ(trace, (Lines{"awaked", "enabled", "started", "fixed", "updated", "late"}));

    trace.clear();
    GameObject& relays = *world.Find("Relays");
    relays.SetActive(false);
    relays.SetActive(true);
    // Destruction waits for the end of the frame. The object therefore still gets its fixed,
    // update and late steps, and only then is it disabled and destroyed. "started" does not come a
    // second time.
    Destroy(relays);
    world.Frame();
    EXPECT_EQ(trace,
              (Lines{"disabled", "enabled", "fixed", "updated", "late", "disabled", "destroyed"}));
}

TEST_F(SceneEventsTest, ApplicationRelaysRaiseTheStateThenTrueOrFalse) {
    LoadRelays(R"({"type": "OnApplicationPaused", "onCondition": [)" + SinkCall("Flag") + R"(],
                   "onTrue": [)" +
               SinkCall("Say", "\"background\"") + R"(],
                   "onFalse": [)" +
               SinkCall("Say", "\"foreground\"") + R"(]},
                  {"type": "OnApplicationFocused", "onCondition": [)" +
               SinkCall("Flag") + R"(],
                   "onTrue": [)" +
               SinkCall("Say", "\"focused\"") + R"(],
                   "onFalse": [)" +
               SinkCall("Say", "\"unfocused\"") + "]}");
    auto* paused = world.Find("Relays")->GetComponent<OnApplicationPaused>();
    // Shows where a code listener stands: behind the scene calls of onCondition and ahead of
    // onTrue or onFalse.
    paused->onCondition.AddListener(
        this, [this](bool p) { trace.push_back(p ? "listener true" : "listener false"); });

    Application::InjectPause(true);
    EXPECT_EQ(trace, (Lines{"flag true", "listener true", "background"}));
    trace.clear();
    Application::InjectPause(false);
    Application::InjectFocus(false);
    Application::InjectFocus(true);
    // The first three lines belong to the pause relay. The focus relay has no code listener, so
    // each of its changes gives two lines.
    EXPECT_EQ(trace, (Lines{"flag false", "listener false", "foreground", "flag false", "unfocused",
                            "flag true", "focused"}));
    paused->onCondition.RemoveListener(this);

    // A listener of the state that throws costs the others nothing.
    trace.clear();
    // Registered with `paused` as its owner, which is also the key that removes it below.
    paused->onCondition.AddListener(paused, [](bool) { throw std::runtime_error("boom"); });
    Application::InjectPause(true);
    // "flag true" ran before the throw, but "background" belongs to onTrue, which is raised
    // afterwards. Its presence shows that the exception stopped at its own listener.
    EXPECT_EQ(trace, (Lines{"flag true", "background"}));
    // The log line names the component type, the event, the object and the exception's text,
    // enough to find the listener in a scene.
    EXPECT_TRUE(log.Has(LogType::Exception, "OnApplicationPaused.onCondition on 'Relays': boom"));
    paused->onCondition.RemoveListener(paused);
}

// A scene call without an argument of its own receives the raised value; one that carries an
// argument keeps it. Raise(7) thus gives "fixed" from the call with a text, "number 7" from the
// one without, and "ping" from a call that shows no value.
TEST_F(SceneEventsTest, TypedHooksPassTheirArgumentUnlessACallCarriesOne) {
    LoadText(R"({"objects": [{"name": "Sink", "components": [{"type": "CoreSink"}]},
        {"name": "Hooks", "components": [{"type": "CoreHooks",
            "number": [)" +
             SinkCall("Say", "\"fixed\"") + "," + SinkCall("Number") + "," + SinkCall("Ping") +
             R"(],
            "text": [)" +
             SinkCall("Say") + "," + SinkCall("Number", "3") + R"(],
            "object": [)" +
             SinkCall("Take") + "," + SinkCall("Take", R"({"ref": "Hooks"})") + R"(],
            "sprite": [)" +
             SinkCall("TakeSprite") + R"(],
            "vector": [)" +
             SinkCall("Vec3") + "," + SinkCall("Vec3", "[4, 5, 6]") + "]}]}]}");
    CoreHooks& hooks = *world.Find("Hooks")->GetComponent<CoreHooks>();
    // Code listeners run after the scene calls, so "listener 7" comes last.
    hooks.number.AddListener(this,
                             [this](int n) { trace.push_back("listener " + std::to_string(n)); });

    auto texture = std::make_shared<Texture2D>(4, 4);
    auto picture = Sprite::Create(texture, Rect{0, 0, 4, 4}, Vector2{0.5f, 0.5f});
    // The sink reports a sprite by its name, so the picture needs one to be recognised.
    picture->name = "Avatar";

    struct Case {
        std::function<void()> raise;
        Lines expected;
    };
    // In the vector case the first call takes the raised 1 2 3 and the second keeps its own 4 5 6.
    // The object case does the same with two object references.
    const Case cases[] = {
        {[&] { hooks.number.Raise(7); }, {"fixed", "number 7", "ping", "listener 7"}},
        {[&] { hooks.text.Raise("hello"); }, {"hello", "number 3"}},
        {[&] { hooks.object.Raise(Handle<Object>(world.Find("Sink"))); },
         {"take Sink", "take Hooks"}},
        {[&] { hooks.sprite.Raise(picture); }, {"sprite Avatar"}},
        {[&] {
             hooks.vector.Raise(Vector3{1, 2, 3});
         },
         {"vector 1 2 3", "vector 4 5 6"}},
    };
    for (const Case& c : cases) {
        trace.clear();
        c.raise();
        EXPECT_EQ(trace, c.expected);
    }
    hooks.number.RemoveListener(this);
    trace.clear();
    hooks.number.Raise(1);
    // Removing the code listener leaves the three scene calls in place.
    EXPECT_EQ(trace, (Lines{"fixed", "number 1", "ping"}));
}

TEST_F(SceneEventsTest, DelayedRelaysCountGameTime) {
    // A step of 0.25 s is exact in binary floating point, so sums of it meet a delay on the very
    // frame. Steps of 1/60 s could miss it by a rounding error.
    QuarterSecondFrames();
    LoadRelays(Relay("OnInvoked", "invoked") +
               R"(, {"type": "OnLateStarted", "delay": 0.5, "onCondition": [)" +
               SinkCall("Say", "\"late started\"") + "]}");
    OnInvoked& invoked = *world.Find("Relays")->GetComponent<OnInvoked>();
    // Both calls stay pending side by side: 0.5 s falls on frame 2 and 1 s on frame 4.
    invoked.OnInvoke(0.5f);
    invoked.OnInvoke(1.0f);
    Lines perFrame;
    for (int f = 1; f <= 4; ++f) {
        trace.clear();
        world.Frame();
        // Each line is prefixed with its frame, so the comparison covers the time as well as the
        // order.
        for (const auto& l : trace) perFrame.push_back(std::to_string(f) + " " + l);
    }
    // The late start counts from its first frame, at 0.25 s.
    EXPECT_EQ(perFrame, (Lines{"2 invoked", "3 late started", "4 invoked"}));

    trace.clear();
    // At half speed a frame adds 0.125 s of game time. The delay of 0.25 s therefore needs two
    // frames, and the first must stay silent.
    Time::SetTimeScale(0.5f);
    invoked.OnInvoke(0.25f);
    world.Run(1);
    EXPECT_TRUE(trace.empty());
    world.Run(1);
    EXPECT_EQ(trace, (Lines{"invoked"}));
}

// Adds a waiter built in code and notes the frame of each raise, so that a wait is judged by when
// it ended.
class OnWaitedTest : public SceneEventsTest {
protected:
    OnWaitedTest() {
        QuarterSecondFrames();
        GameObject& g = GameObject::Create("Waiter");
        waiter = &g.AddComponent<OnWaited>();
        waiter->onCondition.AddListener(this, [this] { raisedAt.push_back(Time::frameCount()); });
    }
    // Runs before the base fixture's destructor, while the waiter still exists. The callback holds
    // a pointer to this fixture and must not outlive it.
    ~OnWaitedTest() override { waiter->onCondition.RemoveListener(this); }
    OnWaited* waiter;
    std::vector<std::int64_t> raisedAt;  // frame numbers
};

TEST_F(OnWaitedTest, ASingleWaiterIgnoresCallsWhileItWaits) {
    struct Case {
        bool isSingle;
        std::vector<std::int64_t> raisedAt;
    };
    for (const Case& c : {Case{true, {8}}, Case{false, {8, 12}}}) {
        SCOPED_TRACE(c.isSingle ? "single" : "several");
        raisedAt.clear();
        // Clears what the pass before may have left, the waiting mark included; a single waiter
        // still marked would ignore its first call.
        waiter->CancelWaiting();
        // The frame count starts again from zero, so both passes can name the same frames. The
        // quarter-second clock is then set anew.
        Time::Reset();
        QuarterSecondFrames();
        waiter->isSingle = c.isSingle;
        waiter->OnWait(2);  // real time 0: due at 2 s, frame 8
        world.Run(4);
        waiter->OnWait(2);  // due at 3 s, frame 12, unless ignored
        // Fourteen frames in all, well past frame 12, so a second wait that was not ignored would
        // show.
        world.Run(10);
        EXPECT_EQ(raisedAt, c.raisedAt);
    }
}

// With the time scale at zero, real time goes on and a wait of 1 s ends on frame 4. Game time
// stands still for six frames and then needs four more at full speed, which gives frame 10.
TEST_F(OnWaitedTest, RealOrGameTimeWhileTheEngineTimeScaleIsZero) {
    for (bool unscaled : {true, false}) {
        SCOPED_TRACE(unscaled ? "real time" : "game time");
        raisedAt.clear();
        Time::Reset();
        QuarterSecondFrames();
        waiter->isUnscaled = unscaled;
        Time::SetTimeScale(0);
        waiter->OnWait(1);
        world.Run(6);
        EXPECT_EQ(raisedAt, unscaled ? std::vector<std::int64_t>{4} : std::vector<std::int64_t>{});
        Time::SetTimeScale(1);
        world.Run(4);
        EXPECT_EQ(raisedAt,
                  unscaled ? std::vector<std::int64_t>{4} : std::vector<std::int64_t>{10});
    }
}

// The call is dropped, not put off: after reactivation four frames pass, four times the delay,
// without a raise.
TEST_F(OnWaitedTest, AnInactiveObjectIgnoresTheCall) {
    waiter->gameObject().SetActive(false);
    waiter->OnWait(0.25f);
    waiter->gameObject().SetActive(true);
    world.Run(4);
    EXPECT_TRUE(raisedAt.empty());
}

TEST_F(OnWaitedTest, DeactivationEndsTheWaitButLeavesASingleWaiterBlocked) {
    waiter->isSingle = true;
    waiter->OnWait(0.5f);
    world.Run(1);
    // Switched off and on within one frame: the wait is lost at once and does not resume when the
    // object returns.
    waiter->gameObject().SetActive(false);
    waiter->gameObject().SetActive(true);
    world.Run(4);
    EXPECT_TRUE(raisedAt.empty()) << "the wait ended without a raise";
    waiter->OnWait(0.25f);
    world.Run(4);
    EXPECT_TRUE(raisedAt.empty()) << "still marked as waiting";
    // CancelWaiting also takes back the mark that deactivation left behind. Without it this waiter
    // would stay deaf to further calls.
    waiter->CancelWaiting();
    waiter->OnWait(0.25f);
    world.Run(1);
    // Nine frames have passed by the last call (1 + 4 + 4), and 0.25 s is one frame more.
    EXPECT_EQ(raisedAt, (std::vector<std::int64_t>{10}));
}

TEST_F(OnWaitedTest, CancelWaitingEndsEveryPendingWait) {
    waiter->OnWait(0.5f);
    waiter->OnWait(0.75f);
    world.Run(1);
    waiter->CancelWaiting();
    // The waits were due on frames 2 and 3; running to frame 5 leaves both time to show.
    world.Run(4);
    EXPECT_TRUE(raisedAt.empty());
}

}  // namespace
}  // namespace Quarn::Testing
