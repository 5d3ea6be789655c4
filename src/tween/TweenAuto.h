#pragma once
// Plays the motor beside it forward when enabled and backward when disabled, and, with its
// flags, keeps swinging it back and forth with a rest at each end: each next play is due the
// motor's duration plus the rest after the previous one began. The plays are delayed calls by
// name, so they run at the next turn of the clock, never inside the enable or disable step.
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Reflection.h"
#include "tween/TweenMotor.h"

namespace Quarn::Tween {

class TweenAuto : public Engine::Component {
public:
    bool autoForward = true;  // after a backward play, schedule the next forward one
    float forwardDelay = 0.5f;
    bool autoReverse = true;  // after a forward play, schedule the next backward one
    float reverseDelay = 0.5f;

    void PlayForward();
    void PlayReverse();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Bind(Engine::TypeBuilder<TweenAuto>& type);

private:
    void CancelPending();

    Engine::Handle<TweenMotor> tweenMotor_;
};

}  // namespace Quarn::Tween
