/*
 * Moves a time within one leg, turns it into an eased ratio and hands that to the tweens gathered
 * in Awake. Update works out the ratio, lets EndLeg count, raise events and decide what follows,
 * and then pushes. The play operations only set direction, time and count and enable the motor, so
 * their effect shows at the next step, whereas SetRatio and SetNormalTime push at once.
 */
#include "tween/TweenMotor.h"

#include <cmath>
#include <string>

#include "core/MnTime.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Log.h"
#include "engine/reflect/CurveCodec.h"
#include "engine/reflect/FieldRules.h"

namespace Quarn::Tween {

namespace Rules = Engine::Rules;
using Engine::Mathf::Clamp;
using Engine::Mathf::Clamp01;

namespace {
const Engine::Registered<TweenMotor> registered("TweenMotor");
}

void TweenMotor::Bind(Engine::TypeBuilder<TweenMotor>& type) {
    using M = TweenMotor;
    // The casts pick one overload each; the bool forms need names of their own because a method is
    // bound by its name.
    type.Field("isUnscaled", &M::isUnscaled)
        .Field("duration", &M::duration, Rules::Positive)
        .Field("isPingPong", &M::isPingPong)
        .Field("iteration", &M::iteration)
        .Field("playDirection", &M::playDirection, Rules::Finite)
        .Field("curveForward", &M::curveForward)
        .Field("curveBackward", &M::curveBackward)
        .Field("targets", &M::targets)
        .Field("onFinishForward", &M::onFinishForward)
        .Field("onFinishBackward", &M::onFinishBackward)
        .Field("onComplete", &M::onComplete)
        .Method("Play", static_cast<void (M::*)(float)>(&M::Play))
        .Method("PlayBool", static_cast<void (M::*)(bool)>(&M::Play))
        .Method("PlayForward", &M::PlayForward)
        .Method("PlayReverse", &M::PlayReverse)
        .Method("PlayToggle", &M::PlayToggle)
        .Method("PlayForced", static_cast<void (M::*)(float)>(&M::PlayForced))
        .Method("PlayForcedBool", static_cast<void (M::*)(bool)>(&M::PlayForced))
        .Method("PlayForcedForward", &M::PlayForcedForward)
        .Method("PlayForcedReverse", &M::PlayForcedReverse)
        .Method("Reset", &M::Reset)
        .Method("SetRatio", static_cast<void (M::*)(float)>(&M::SetRatio))
        .Method("SetRatioBool", static_cast<void (M::*)(bool)>(&M::SetRatio))
        .Method("SetNormalTime", static_cast<void (M::*)(float)>(&M::SetNormalTime))
        .Method("SetNormalTimeBool", static_cast<void (M::*)(bool)>(&M::SetNormalTime));
}

void TweenMotor::Awake() {
    Register();
}

// The list is built once: tweens added to the targets later are not driven.
void TweenMotor::Register() {
    tweens_.clear();
    std::vector<TweenBase*> found;
    for (int i = 0; i < targets.Length(); ++i) {
        const Engine::GameObject* target = targets[i].Get();
        if (!target) {
            Engine::Debug::LogError("TweenMotor on " + gameObject().name + ": target " +
                                    std::to_string(i) + " holds no scene object");
            // An empty target costs only itself: the targets after it are still registered.
            continue;
        }
        target->GetComponents(found);
        for (TweenBase* t : found) {
            if (t->canWork) tweens_.emplace_back(t);
        }
    }
    for (const auto& t : tweens_) {
        if (TweenBase* tween = t.Get()) tween->Prepare();
    }
}

void TweenMotor::Update() {
    const float step = isUnscaled ? MnTime::unscaledDeltaTime : MnTime::deltaTime;
    // Time past the end is dropped, not carried into the next leg: at 1.9 of 2 seconds, a step of
    // 0.2 gives 2, not 2.1.
    currentTime_ = Clamp(currentTime_ + playDirection * step, 0.0f, duration);
    // A leg without length would divide by zero: it ends as soon as it starts.
    if (duration > 0)
        normalTime_ = Clamp01(currentTime_ / duration);
    else
        normalTime_ = playDirection > 0 ? 1.0f : 0.0f;
    curveValue_ = (playDirection > 0 ? curveForward : curveBackward).Evaluate(normalTime_);
    // Either end, whatever the direction: a motor left enabled at an end ends a leg each step.
    if (normalTime_ == 0 || normalTime_ == 1) EndLeg();
    // EndLeg may already have wrapped the time to 0, but the ratio was worked out before that, so
    // the end of the leg is still shown for this frame.
    Push();
}

void TweenMotor::EndLeg() {
    ++currentIteration_;
    if (playDirection > 0)
        onFinishForward.Raise();
    else
        onFinishBackward.Raise();
    // The handlers may have changed the settings or played the motor: read them afresh.
    if (isPingPong) {
        // With iteration 2, the forward leg makes the count 1 and the backward leg makes it 2; the
        // second turn leaves the direction forward again, ready for the next run.
        playDirection = -playDirection;
        if (iteration == 0) return;
    } else {
        // A forward leg that ended at the end starts again at 0; a backward one stays at 0.
        if (iteration == 0 || currentIteration_ < iteration)
            currentTime_ = duration > 0 ? std::fmod(currentTime_, duration) : 0.0f;
        if (iteration == 0) return;
    }
    if (currentIteration_ >= iteration) {
        // Iteration cannot be 0 here, since both branches above have returned. A count of 3 out of
        // 3 becomes 0, so the next run counts from the start.
        currentIteration_ = static_cast<std::uint8_t>(currentIteration_ % iteration);
        // A handler may have shortened the duration since the time was last clamped.
        currentTime_ = Clamp(currentTime_, 0.0f, duration);
        // Disabled before the event, so that a handler which plays the motor again leaves it
        // running.
        SetEnabled(false);
        onComplete.Raise();
    }
}

// Brings an old count below the present limit: 4 legs counted while endless become 1 under an
// iteration of 3, leaving two more to run. Without this the next leg would complete the motor.
void TweenMotor::WrapIteration() {
    if (iteration != 0)
        currentIteration_ = static_cast<std::uint8_t>(currentIteration_ % iteration);
}

void TweenMotor::Push() {
    for (const auto& t : tweens_) {
        if (TweenBase* tween = t.Get()) tween->SetBaseRatio(curveValue_);
    }
}

void TweenMotor::Play(float direction) {
    // Turning round keeps the speed: 2 becomes -2.
    if (direction == 0) direction = -playDirection;
    playDirection = direction;
    // A finish handler that plays the motor on its last leg thereby brings the count back to 0, so
    // EndLeg does not complete it and the motion goes on.
    WrapIteration();
    SetEnabled(true);
}

void TweenMotor::PlayForced(float direction) {
    if (direction > 0)
        currentTime_ = 0;
    else if (direction < 0)
        currentTime_ = duration;
    Play(direction);
}

// The enabled flag stays as it is, so a running motor carries on from the start.
void TweenMotor::Reset() {
    currentIteration_ = 0;
    playDirection = 1;
    currentTime_ = 0;
}

void TweenMotor::SetRatio(float value) {
    if (value == curveValue_) return;
    curveValue_ = value;
    Push();
}

void TweenMotor::SetNormalTime(float value) {
    // An unchanged share counts as backward and so reads the backward curve.
    playDirection = value > normalTime_ ? 1.0f : -1.0f;
    normalTime_ = value;
    curveValue_ = (playDirection > 0 ? curveForward : curveBackward).Evaluate(normalTime_);
    Push();
}

}  // namespace Quarn::Tween
