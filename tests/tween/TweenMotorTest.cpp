// The motor's timing: legs, ends, counts, turns, and what it pushes to its tweens in which
// order. The game clock's steps are set by hand (no clock manager runs), so each frame moves
// the motor by exactly the step the test names.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/MnTime.h"
#include "engine/math/AnimationCurve.h"
#include "engine/object/GameObject.h"
#include "support/WorldFixture.h"
#include "tween/TweenMotor.h"
#include "tween/TweenRecorder.h"

namespace Quarn::Tween::Testing {
namespace {

using Engine::AnimationCurve;
using Engine::GameObject;
using Engine::Handle;
using Trace = std::vector<std::string>;

// Checks how a motor turns clock steps into time, ratios and events, by comparing the exact trace
// of a number of frames. MakeMotor builds a motor that drives a recorder on its own object and
// lets a setup function change it before the first frame. Ratios from the recorder and event names
// from Listen go into one shared trace, so their order is checked too. Both clock steps are static
// values, which is why they are set again for each test. Motors left alive would go on writing to
// that trace, so tests that build several destroy the earlier ones first.
class MotorTest : public Engine::Testing::WorldTest {
protected:
    MotorTest() {
        trace.clear();
        MnTime::unscaledDeltaTime = 0.25f;
        MnTime::deltaTime = 0.25f;
    }

    // Plain pointers into the world, valid until the holder is destroyed.
    struct Rig {
        GameObject* holder;
        TweenRecorder* tween;
        TweenMotor* motor;
    };

    // A motor that drives a recorder on its own object; `setup` runs before the first frame.
    static Rig MakeMotor(const std::function<void(TweenMotor&)>& setup = {}) {
        GameObject& g = GameObject::Create("Motor");
        g.SetActive(false);  // so that the motor registers once its targets are set
        auto& tween = g.AddComponent<TweenRecorder>();
        tween.canWork = true;
        auto& motor = g.AddComponent<TweenMotor>();
        motor.targets = {Handle<GameObject>(&g)};
        Listen(motor);
        g.SetActive(true);
        // Runs after the object has woken, so the motor has gathered its tweens and setup may
        // play, stop or change it before time moves.
        if (setup) setup(motor);
        return {&g, &tween, &motor};
    }

    Trace Frames(int n) {
        world.Run(n);
        return Take();
    }
};

TEST_F(MotorTest, PlaysFromTheFirstFrameAndFiresItsEventsBeforeTheEndPose) {
    const Rig rig = MakeMotor();
    // Steps of 0.25 s through the default leg of 1 s. On the last one the events fire before the
    // tweens receive 1.
    EXPECT_EQ(Frames(4), (Trace{"0.25", "0.5", "0.75", "finishForward", "complete", "1"}));
    EXPECT_FALSE(rig.motor->enabled());
    EXPECT_EQ(Frames(3), Trace{}) << "a completed motor stands still";
    EXPECT_EQ(rig.motor->currentTime(), 1);

    // Played forward again at the end: the first step ends a leg at once.
    rig.motor->PlayForward();
    EXPECT_TRUE(rig.motor->enabled());
    // The time already stands at the end, so the step is cut off there. The ratio 1 is pushed
    // again although it has not changed, which SetRatio would not do.
    EXPECT_EQ(Frames(1), (Trace{"finishForward", "complete", "1"}));
}

TEST_F(MotorTest, LegsEndAtEitherEndAndCountTowardsCompletion) {
    const AnimationCurve twice = AnimationCurve::Linear(0, 0, 1, 2);
    struct Case {
        const char* name;
        std::function<void(TweenMotor&)> setup;
        int frames;
        Trace trace;
        bool enabled;
        float time, direction;
    } cases[] = {
        {"reverse from time 0 ends a leg at once",
         [](TweenMotor& m) { m.PlayReverse(); },
         1,
         {"finishBackward", "complete", "0"},
         false,
         0,
         -1},
        {"a paused scaled clock ends a leg on the first step",
         [](TweenMotor& m) {
             // With a step of 0 the time stays at 0, and standing at either end ends the leg. The
             // event follows the play direction, so it is finishForward although the ratio is 0.
             m.isUnscaled = false;
             MnTime::deltaTime = 0;
         },
         1,
         {"finishForward", "complete", "0"},
         false,
         0,
         1},
        {"a negative step is clamped at the start, not carried",
         [](TweenMotor&) { MnTime::unscaledDeltaTime = -0.25f; },
         1,
         {"finishForward", "complete", "0"},
         false,
         0,
         1},
        {"ping-pong, two legs: there and back, stopped at 0 turned forward",
         [](TweenMotor& m) {
             // Two steps make a leg, so two legs take four frames and the fifth adds nothing. The
             // motor turns after its last leg as well, hence the final direction of 1.
             m.duration = 0.5f;
             m.isPingPong = true;
             m.iteration = 2;
         },
         5,
         {"0.5", "finishForward", "1", "0.5", "finishBackward", "complete", "0"},
         false,
         0,
         1},
        {"endless ping-pong turns at each end",
         [](TweenMotor& m) {
             m.duration = 0.5f;
             m.isPingPong = true;
             m.iteration = 0;
         },
         5,
         {"0.5", "finishForward", "1", "0.5", "finishBackward", "0", "0.5"},
         true,
         0.25f,
         1},
        {"an endless forward loop starts again at 0 each time",
         [](TweenMotor& m) {
             // Without ping-pong the time goes back to 0 after the end ratio has been pushed, so
             // the fifth frame finds it at 0.25 s again.
             m.duration = 0.5f;
             m.iteration = 0;
         },
         5,
         {"0.5", "finishForward", "1", "0.5", "finishForward", "1", "0.5"},
         true,
         0.25f,
         1},
        {"an endless backward loop stays at 0 and ends a leg every frame",
         [](TweenMotor& m) {
             m.duration = 0.5f;
             m.iteration = 0;
             // Starts at the end, 0.5 s, and takes two frames down to 0. The time is not put back
             // to the end there, so each later frame finds it at 0 and ends another leg.
             m.PlayForcedReverse();
         },
         4,
         {"0.5", "finishBackward", "0", "finishBackward", "0", "finishBackward", "0"},
         true,
         0,
         -1},
        {"three forward passes without ping-pong",
         [](TweenMotor& m) {
             // The restart at 0 happens between passes but not after the last one, so the time
             // ends at 0.5 and not at 0.
             m.duration = 0.5f;
             m.iteration = 3;
         },
         6,
         {"0.5", "finishForward", "1", "0.5", "finishForward", "1", "0.5", "finishForward",
          "complete", "1"},
         false,
         0.5f,
         1},
        {"Play(2) runs a leg in half the time",
         [](TweenMotor& m) { m.Play(2.0f); },
         2,
         {"0.5", "finishForward", "complete", "1"},
         false,
         1,
         2},
        {"PlayForced(-0.5) runs back from the end at half speed on the backward curve",
         [&twice](TweenMotor& m) {
             // Each step is 0.25 * 0.5 = 0.125 s back from 1 s, giving 0.875 and 0.75. The
             // backward curve doubles these to 1.75 and 1.5.
             m.curveBackward = twice;
             m.PlayForced(-0.5f);
         },
         2,
         {"1.75", "1.5"},
         true,
         0.75f,
         -0.5f},
        {"a leg without length ends at once instead of dividing by zero",
         [](TweenMotor& m) { m.duration = 0; },
         1,
         {"finishForward", "complete", "1"},
         false,
         0,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Put back for each case, because some setups change the static steps.
        MnTime::unscaledDeltaTime = MnTime::deltaTime = 0.25f;
        const Rig rig = MakeMotor(c.setup);
        EXPECT_EQ(Frames(c.frames), c.trace);
        EXPECT_EQ(rig.motor->enabled(), c.enabled);
        EXPECT_EQ(rig.motor->currentTime(), c.time);
        EXPECT_EQ(rig.motor->playDirection, c.direction);
        // Some cases are endless, and a motor left over would add its lines to the next case's
        // trace.
        Engine::DestroyImmediate(*rig.holder);
    }
}

TEST_F(MotorTest, ARunStoppedMidwayGoesOnWithItsTimeAndItsCount) {
    const Rig rig = MakeMotor([](TweenMotor& m) {
        m.duration = 0.5f;
        m.iteration = 3;
    });
    EXPECT_EQ(Frames(3), (Trace{"0.5", "finishForward", "1", "0.5"}));
    rig.motor->SetEnabled(false);
    EXPECT_EQ(Frames(2), Trace{});
    // Enabling resumes without a reset: 0.25 + 0.25 reaches the end of the second leg.
    rig.motor->SetEnabled(true);  // mid-leg: on from 0.25 s
    EXPECT_EQ(Frames(1), (Trace{"finishForward", "1"}));
    rig.holder->SetActive(false);  // an inactive object pauses its motor too
    EXPECT_EQ(Frames(2), Trace{});
    // Counts the legs finished so far, and neither pause has cleared it.
    EXPECT_EQ(rig.motor->currentIteration(), 2);
    rig.holder->SetActive(true);
    rig.motor->PlayForward();  // the count is kept: one more leg ends the run
    // The third leg takes two frames, and the third frame shows that the motor has stopped.
    // Completion also sets the count back to 0.
    EXPECT_EQ(Frames(3), (Trace{"0.5", "finishForward", "complete", "1"}));
    EXPECT_EQ(rig.motor->currentIteration(), 0);
}

TEST_F(MotorTest, HandlersSeeTheirChangesTakeEffectAtOnce) {
    // A ping-pong motor told by its first finish to loop instead does not turn round.
    const Rig loop = MakeMotor([](TweenMotor& m) {
        m.duration = 0.5f;
        m.isPingPong = true;
        m.iteration = 2;
    });
    // Added after the listener that records the event. The motor reads isPingPong after raising
    // it, so the change decides this very turn: the second leg runs forward from 0 where it would
    // have run back.
    loop.motor->onFinishForward.AddListener(loop.holder,
                                            [m = loop.motor] { m->isPingPong = false; });
    EXPECT_EQ(Frames(4),
              (Trace{"0.5", "finishForward", "1", "0.5", "finishForward", "complete", "1"}));
    EXPECT_EQ(loop.motor->playDirection, 1);
    // Both halves write to the same trace, so the first motor has to go before the second one
    // runs.
    Engine::DestroyImmediate(*loop.holder);

    // One that plays itself back from its completion runs back at once.
    const Rig back = MakeMotor([](TweenMotor& m) { m.duration = 0.5f; });
    back.motor->onComplete.AddListener(back.holder, [m = back.motor] {
        // The condition keeps the backward completion from playing in reverse again, which would
        // end a leg on each frame without stopping. The play from inside the event also wins over
        // the stop that completion brings.
        if (m->playDirection > 0) m->PlayReverse();
    });
    EXPECT_EQ(Frames(4), (Trace{"0.5", "finishForward", "complete", "1", "0.5", "finishBackward",
                                "complete", "0"}));
    EXPECT_FALSE(back.motor->enabled());
}

TEST_F(MotorTest, TheDirectOperationsSetTimeDirectionAndRatio) {
    const AnimationCurve twice = AnimationCurve::Linear(0, 0, 1, 2);
    const Rig rig = MakeMotor([&twice](TweenMotor& m) {
        // Stopped after it has woken, so its tweens are gathered but no time passes while the
        // ratio calls are checked.
        m.SetEnabled(false);
        m.curveBackward = twice;
    });
    TweenMotor& m = *rig.motor;

    m.SetRatio(false);  // the last ratio was 0 already
    m.SetRatio(0.5f);
    m.SetRatio(0.5f);
    m.SetRatio(true);
    EXPECT_EQ(Take(), (Trace{"0.5", "1"})) << "an unchanged ratio is not pushed again";

    // Towards a greater share plays forward, else backward, each on its own curve.
    m.SetNormalTime(0.75f);
    EXPECT_EQ(m.playDirection, 1);
    // Less than the 0.75 set before, so the direction turns and the backward curve applies: 0.25 *
    // 2 gives the 0.5 in the trace.
    m.SetNormalTime(0.25f);
    EXPECT_EQ(m.playDirection, -1);
    m.SetNormalTime(true);
    EXPECT_EQ(Take(), (Trace{"0.75", "0.5", "1"}));
    EXPECT_EQ(m.currentTime(), 0) << "posing leaves the time alone";
    EXPECT_FALSE(m.enabled()) << "and does not play";

    // Starts from the beginning whatever pose was set before, so the frames give 0.25 and 0.5.
    m.PlayForced(1.0f);
    EXPECT_EQ(Frames(2), (Trace{"0.25", "0.5"}));
    m.PlayToggle();  // back from where it stands
    // The time went from 0.5 s back to 0.25 s.
    EXPECT_EQ(Frames(1), (Trace{"0.5"})) << "0.25 s on the backward curve, twice as steep";
    m.PlayForced(0.0f);  // no time change: only the direction turns
    EXPECT_EQ(m.playDirection, 1);
    // From 0.25 s forward to 0.5 s. The ratio is the same as before but now comes from the forward
    // curve, and a frame's step pushes it again.
    EXPECT_EQ(Frames(1), (Trace{"0.5"}));

    m.Reset();
    EXPECT_EQ(Take(), Trace{}) << "a reset applies nothing";
    EXPECT_EQ(m.currentTime(), 0);
    EXPECT_EQ(m.playDirection, 1);
    EXPECT_EQ(m.currentIteration(), 0);
    EXPECT_TRUE(m.enabled());
}

TEST_F(MotorTest, OnlyTweensThatCanWorkAreDrivenAndClampedOnesStayWithin0To1) {
    GameObject& a = GameObject::Create("A");
    GameObject& b = GameObject::Create("B");
    auto& clamped = a.AddComponent<TweenRecorder>();
    clamped.canWork = clamped.isClamped = true;
    auto& idle = a.AddComponent<TweenRecorder>();  // canWork stays false
    auto& open = b.AddComponent<TweenRecorder>();
    open.canWork = true;
    GameObject& holder = GameObject::Create("Motor");
    holder.SetActive(false);
    auto& motor = holder.AddComponent<TweenMotor>();
    // B is listed first although A was created first, so the order checked below can only come
    // from this list. The empty third entry is reported by its index, counted from 0, and the
    // other two still work.
    motor.targets = {Handle<GameObject>(&b), Handle<GameObject>(&a), nullptr};
    motor.curveForward = AnimationCurve({{0, 0}, {0.5f, 1.2f}, {1, 1}});
    holder.SetActive(true);

    ASSERT_EQ(motor.tweens().size(), 2u);
    EXPECT_EQ(motor.tweens()[0].Get(), &open) << "in the order of the targets";
    EXPECT_EQ(motor.tweens()[1].Get(), &clamped);
    // The tween that cannot work was prepared once, on creation, because registering passed it
    // over.
    EXPECT_EQ(open.prepared, 2) << "prepared when created and again when registered";
    EXPECT_EQ(idle.prepared, 1);
    EXPECT_TRUE(
        log.Has(Engine::LogType::Error, "TweenMotor on Motor: target 2 holds no scene object"));

    motor.SetEnabled(false);
    // Exactly on the middle key of the curve, whose value of 1.2 lies outside 0 to 1 and so
    // separates the clamped tween from the open one.
    motor.SetNormalTime(0.5f);  // the overshoot
    EXPECT_FLOAT_EQ(open.last, 1.2f);
    EXPECT_FLOAT_EQ(clamped.last, 1.0f);
    EXPECT_EQ(idle.last, -99) << "never driven";
    motor.SetRatio(0.3f);
    EXPECT_EQ(idle.last, -99) << "not even by SetRatio";

    open.canWork = false;  // cleared later: ignores every ratio
    motor.SetRatio(0.7f);
    // Still the ratio from before canWork was cleared, while the other tween has moved on to 0.7.
    EXPECT_FLOAT_EQ(open.last, 0.3f);
    EXPECT_FLOAT_EQ(clamped.last, 0.7f);

    // Tweens added to a target later are not driven.
    auto& late = b.AddComponent<TweenRecorder>();
    late.canWork = true;
    // Two tweens were gathered when the motor woke, and a component added since is not among them.
    motor.SetRatio(0.1f);
    EXPECT_EQ(late.last, -99);
}

TEST_F(MotorTest, AMotorWithoutTargetsRunsAndCompletes) {
    GameObject& g = GameObject::Create("Empty");
    auto& motor = g.AddComponent<TweenMotor>();
    Listen(motor);
    // 0.25 * 4 is 1 s, so a single frame covers the whole leg.
    motor.Play(4.0f);
    EXPECT_EQ(Frames(1), (Trace{"finishForward", "complete"}));
    EXPECT_FALSE(motor.enabled());
    EXPECT_EQ(motor.curveValue(), 1);
}

TEST_F(MotorTest, ScenesSetTheMotorAndItsEventsCallOtherComponents) {
    auto roots = LoadText(R"({"objects": [
      {"name": "Panel", "components": [
        {"type": "TweenRecorder", "canWork": true},
        {"type": "TweenMotor", "duration": 0.5, "iteration": 2, "isPingPong": true,
         "curveForward": {"keys": [[0, 0, 0, 0], [1, 1, 0, 0]]},
         "targets": ["Panel"],
         "onComplete": [{"target": "Other", "component": "TweenMotor", "method": "PlayReverse"}]}
      ]},
      {"name": "Other", "components": [
        {"type": "TweenMotor", "enabled": false}
      ]}
    ]})");
    auto& other = *roots[1]->GetComponent<TweenMotor>();
    EXPECT_FALSE(other.enabled());
    // Level tangents at both keys make the curve symmetric, so 0.25 s of 0.5 s still gives 0.5.
    // Listen was not called, so the trace holds ratios alone.
    EXPECT_EQ(Frames(4), (Trace{"0.5", "1", "0.5", "0"}))
        << "eased out and in: half way is half way";
    // Read right after the frame that started it. From time 0 a backward leg ends on its first
    // step, and one more frame would have stopped it again.
    EXPECT_TRUE(other.enabled()) << "played by the first motor's completion";
    EXPECT_EQ(other.playDirection, -1);

    for (const char* bad :
         {R"("duration": 0)", R"("iteration": 256)", R"("playDirection": "up")"}) {
        SCOPED_TRACE(bad);
        try {
            LoadText(std::string(
                         R"({"objects": [{"name": "M", "components": [{"type": "TweenMotor", )") +
                         bad + "}]}]}",
                     "levels/Bad.json");
            ADD_FAILURE() << "loaded";
        } catch (const Engine::SceneError& e) {
            // The message has to name the file at fault, so the text is loaded under a path of its
            // own.
            EXPECT_NE(std::string(e.what()).find("levels/Bad.json"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace Quarn::Tween::Testing
