/*
 * Applies a ratio to the transform of the object the tween sits on. The position, scale and plain
 * angle kinds compute the result from their two ends alone, so repeating a ratio changes nothing.
 * TweenLocalEulerAdd and TweenTransformTo start from the present transform instead, so their
 * result depends on how often they are called. The kinds that need other transforms read them at
 * each ratio and so follow them as they move.
 */
#include "tween/TransformTweens.h"

#include "motion/ExtTransform.h"

namespace Quarn::Tween {

namespace {
const Engine::Registered<TweenLocalEuler> registeredLocalEuler("TweenLocalEuler");
const Engine::Registered<TweenLocalEulerAdd> registeredLocalEulerAdd("TweenLocalEulerAdd");
const Engine::Registered<TweenLocalPosition> registeredLocalPosition("TweenLocalPosition");
const Engine::Registered<TweenLocalScale> registeredLocalScale("TweenLocalScale");
const Engine::Registered<TweenSetParent> registeredSetParent("TweenSetParent");
const Engine::Registered<TweenTransform> registeredTransform("TweenTransform");
const Engine::Registered<TweenTransformTo> registeredTransformTo("TweenTransformTo");
}  // namespace

void TweenLocalEuler::Bind(Engine::TypeBuilder<TweenLocalEuler>& type) {
    type.Base<TweenBase>().Field("from", &TweenLocalEuler::from).Field("to", &TweenLocalEuler::to);
}

void TweenLocalEuler::SetRatio(float value) {
    // The angles are blended as plain numbers, not along the shortest turn: from 350 to 10 degrees
    // passes through 180 at the halfway ratio, while 0 to 360 makes a full turn.
    transform().SetLocalEulerAngles(Vector3::LerpUnclamped(from, to, value));
}

void TweenLocalEulerAdd::Bind(Engine::TypeBuilder<TweenLocalEulerAdd>& type) {
    type.Base<TweenBase>()
        .Field("min", &TweenLocalEulerAdd::min)
        .Field("max", &TweenLocalEulerAdd::max);
}

void TweenLocalEulerAdd::SetRatio(float value) {
    Engine::Transform& t = transform();
    // With min 0 and max 10, each call at ratio 0.5 adds 5 degrees, so two calls add 10. A ratio
    // of 0 still adds min.
    t.SetLocalEulerAngles(t.localEulerAngles() + Vector3::LerpUnclamped(min, max, value));
}

void TweenLocalPosition::Bind(Engine::TypeBuilder<TweenLocalPosition>& type) {
    type.Base<TweenBase>()
        .Field("from", &TweenLocalPosition::from)
        .Field("to", &TweenLocalPosition::to);
}

void TweenLocalPosition::SetRatio(float value) {
    transform().SetLocalPosition(Vector3::LerpUnclamped(from, to, value));
}

void TweenLocalScale::Bind(Engine::TypeBuilder<TweenLocalScale>& type) {
    type.Base<TweenBase>().Field("from", &TweenLocalScale::from).Field("to", &TweenLocalScale::to);
}

void TweenLocalScale::SetRatio(float value) {
    transform().SetLocalScale(Vector3::LerpUnclamped(from, to, value));
}

void TweenSetParent::Bind(Engine::TypeBuilder<TweenSetParent>& type) {
    type.Base<TweenBase>()
        .Field("to", &TweenSetParent::to)
        .Field("threshold", &TweenSetParent::threshold);
}

void TweenSetParent::SetRatio(float value) {
    // With the default threshold of 1, a ratio of 0.99 does nothing. Falling below the threshold
    // again does not bring the old parent back, and if the base clamps the ratio, a threshold
    // above 1 is never reached.
    if (value < threshold) return;
    transform().SetParent(to.Get(), false);
    // Must come after SetParent, because local values are measured against the new parent.
    ExtTransform::Reset(transform(), true);
}

void TweenTransform::Bind(Engine::TypeBuilder<TweenTransform>& type) {
    type.Base<TweenBase>().Field("from", &TweenTransform::from).Field("to", &TweenTransform::to);
}

void TweenTransform::SetRatio(float value) {
    const Engine::Transform* a = from.Get();
    const Engine::Transform* b = to.Get();
    // Both ends are needed; with either one absent the object stays where it is.
    if (!a || !b) return Missing("scene data names no \"from\" or no \"to\" transform");
    Found();
    ExtTransform::Lerp(transform(), *a, *b, value);
}

void TweenTransformTo::Bind(Engine::TypeBuilder<TweenTransformTo>& type) {
    type.Base<TweenBase>().Field("to", &TweenTransformTo::to);
}

void TweenTransformTo::SetRatio(float value) {
    const Engine::Transform* b = to.Get();
    if (!b) return Missing("scene data names no \"to\" transform");
    Found();
    // Two calls at ratio 0.5 towards a target 8 units away move 4 and then 2 units, leaving 2.
    ExtTransform::LerpTo(transform(), *b, value);
}

}  // namespace Quarn::Tween
