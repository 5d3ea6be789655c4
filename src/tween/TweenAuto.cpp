/*
 * Swings the motor on its own object back and forth through delayed calls. Enabling or disabling
 * clears whatever play is pending and schedules a fresh one; each play then schedules its opposite
 * if the matching flag is set and the component is enabled. Awake must have found the motor,
 * otherwise the plays return without scheduling anything.
 */
#include "tween/TweenAuto.h"

#include "engine/object/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/reflect/FieldRules.h"

namespace Quarn::Tween {

namespace {
const Engine::Registered<TweenAuto> registered("TweenAuto");
}

void TweenAuto::Bind(Engine::TypeBuilder<TweenAuto>& type) {
    namespace Rules = Engine::Rules;
    // Invoke, IsInvoking and CancelInvoke use the same two method names as strings, so a rename
    // has to reach all of them.
    type.Field("autoForward", &TweenAuto::autoForward)
        .Field("forwardDelay", &TweenAuto::forwardDelay, Rules::NotNegative)
        .Field("autoReverse", &TweenAuto::autoReverse)
        .Field("reverseDelay", &TweenAuto::reverseDelay, Rules::NotNegative)
        .Method("PlayForward", &TweenAuto::PlayForward)
        .Method("PlayReverse", &TweenAuto::PlayReverse);
}

void TweenAuto::Awake() {
    tweenMotor_ = gameObject().GetComponent<TweenMotor>();
    if (!tweenMotor_)
        Engine::Debug::LogError("TweenAuto on " + gameObject().name +
                                ": no TweenMotor on its object to play");
}

void TweenAuto::OnEnable() {
    CancelPending();
    Invoke("PlayForward", 0);
}

void TweenAuto::OnDisable() {
    // Drops the swing's next play, which could otherwise still run after the closing backward one.
    CancelPending();
    Invoke("PlayReverse", 0);
}

void TweenAuto::CancelPending() {
    if (IsInvoking("PlayForward")) CancelInvoke("PlayForward");
    if (IsInvoking("PlayReverse")) CancelInvoke("PlayReverse");
}

void TweenAuto::PlayForward() {
    // A direct call may come while a delayed one is pending; removing that one keeps a second
    // chain of plays from starting.
    CancelInvoke("PlayForward");
    TweenMotor* motor = tweenMotor_.Get();
    if (!motor) return;
    motor->PlayForward();
    // The swing goes on only while the component stays enabled: the play that its disabling
    // schedules is the last.
    if (autoReverse && enabled()) Invoke("PlayReverse", motor->duration + reverseDelay);
}

void TweenAuto::PlayReverse() {
    CancelInvoke("PlayReverse");
    TweenMotor* motor = tweenMotor_.Get();
    if (!motor) return;
    motor->PlayReverse();
    // With a motor duration of 1 and a rest of 0.5, the forward play is due 1.5 after this one
    // began.
    if (autoForward && enabled()) Invoke("PlayForward", motor->duration + forwardDelay);
}

}  // namespace Quarn::Tween
