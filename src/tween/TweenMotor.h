#pragma once
// The timing of a tween: a motor runs legs of `duration` seconds forward or backward, eases
// them through its curves and pushes the resulting ratio every frame into the tweens on its
// target objects. Its enabled flag is its playing flag: it steps only while enabled on an
// active object, and the play operations enable it.
//
// One frame step: the time moves by the direction times the clock's step and is clamped into
// the leg; the ratio is the forward curve at the share of the leg while the direction is
// positive, else the backward curve (run from its end to its start, not mirrored). At either
// end a leg ends: the count rises, the finish event of the direction fires, and then, reading
// the settings afresh, a ping-pong motor turns round, a looping one wraps its time, and one
// whose count is full completes (stops and fires onComplete). The ratio is pushed after all of
// that, so the events fire before the end pose is applied.
#include <cstdint>
#include <vector>

#include "common/Array.h"
#include "engine/math/AnimationCurve.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Handle.h"
#include "engine/reflect/EventHook.h"
#include "engine/reflect/Reflection.h"
#include "tween/TweenBase.h"

namespace Quarn::Tween {

class TweenMotor : public Engine::Component {
    // The state a step reads and writes comes first, beside the settings it reads, so that one
    // motor's step touches few cache lines; the events and targets it rarely reads come last.
    float currentTime_ = 0;
    float normalTime_ = 0;
    float curveValue_ = 0;
    std::uint8_t currentIteration_ = 0;
    std::vector<Engine::Handle<TweenBase>> tweens_;

public:
    bool isUnscaled = true;  // the game clock's unscaled step, else its scaled one
    float duration = 1;      // seconds of one leg
    bool isPingPong = false;
    std::uint8_t iteration = 1;  // legs until completion; 0 runs for ever
    float playDirection = 1;     // its sign is the direction, its size multiplies the clock
    Engine::AnimationCurve curveForward;
    Engine::AnimationCurve curveBackward;
    Array<Engine::Handle<Engine::GameObject>> targets;
    Engine::EventHook onFinishForward;
    Engine::EventHook onFinishBackward;
    Engine::EventHook onComplete;

    // A direction of 0 turns the present one round. The time stays, so the motion goes on
    // from where it stands; legs already ended still count.
    void Play(float direction);
    void Play(bool isForward) { Play(isForward ? 1.0f : -1.0f); }
    void PlayForward() { Play(1.0f); }
    void PlayReverse() { Play(-1.0f); }
    void PlayToggle() { Play(0.0f); }
    // From the start of the leg for a positive direction, from its end for a negative one.
    void PlayForced(float direction);
    void PlayForced(bool isForward) { PlayForced(isForward ? 1.0f : -1.0f); }
    void PlayForcedForward() { PlayForced(1.0f); }
    void PlayForcedReverse() { PlayForced(-1.0f); }
    // Count, direction and time back to the start; nothing is applied.
    void Reset();
    // Pushes a ratio to the tweens, unless it is the one last pushed.
    void SetRatio(float value);
    void SetRatio(bool isForward) { SetRatio(isForward ? 1.0f : 0.0f); }
    // Poses the tweens at a share of the leg without playing; the direction becomes the one
    // towards the new share. The time is left alone, so a running motor goes on from it.
    void SetNormalTime(float value);
    void SetNormalTime(bool isForward) { SetNormalTime(isForward ? 1.0f : 0.0f); }

    float currentTime() const { return currentTime_; }
    float normalTime() const { return normalTime_; }
    float curveValue() const { return curveValue_; }
    std::uint8_t currentIteration() const { return currentIteration_; }
    const std::vector<Engine::Handle<TweenBase>>& tweens() const { return tweens_; }

    void Awake() override;
    void Update() override;

    static void Bind(Engine::TypeBuilder<TweenMotor>& type);

private:
    void Register();
    void EndLeg();
    void WrapIteration();
    void Push();
};

}  // namespace Quarn::Tween
