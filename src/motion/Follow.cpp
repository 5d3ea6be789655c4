/*
 * Moves a transform towards its target by a share of the remaining gap on each Work call, so the
 * motion slows as it gets closer. The classes differ in what they follow: angles, position, or
 * both together. Each looks up its target handle again on every call.
 */
#include "motion/Follow.h"

#include "core/MnTime.h"
#include "motion/ExtTransform.h"
#include "motion/MathVector3.h"

namespace Quarn {

namespace {
const Engine::Registered<FollowEuler> registeredEuler("FollowEuler");
const Engine::Registered<FollowPosition> registeredPosition("FollowPosition");
const Engine::Registered<FollowTransform> registeredTransform("FollowTransform");

template <class T>
void BindFollow(Engine::TypeBuilder<T>& type) {
    StepFlags::BindFlags(type);
    type.Field("lerpSpeed", &T::lerpSpeed).Field("target", &T::target);
}

// A speed of 5 with a step of 0.02 closes 0.1 of the gap; a speed of 100 would give 2 and is cut
// to 1.
float Share(float lerpSpeed) {
    return Mathf::Clamp01(lerpSpeed * MnTime::deltaTime);
}
}  // namespace

void FollowEuler::Bind(Engine::TypeBuilder<FollowEuler>& type) {
    BindFollow(type);
}
void FollowPosition::Bind(Engine::TypeBuilder<FollowPosition>& type) {
    BindFollow(type);
    type.Method("Snap", &FollowPosition::Snap);
}
void FollowTransform::Bind(Engine::TypeBuilder<FollowTransform>& type) {
    BindFollow(type);
}

void FollowEuler::Work() {
    const Engine::Transform* to = target.Get();
    if (!to) return;
    Engine::Transform& t = transform();
    t.SetEulerAngles(MathVector3::LerpAngle(t.eulerAngles(), to->eulerAngles(), Share(lerpSpeed)));
}

void FollowPosition::Work() {
    const Engine::Transform* to = target.Get();
    if (!to) return;
    Engine::Transform& t = transform();
    float share = Share(lerpSpeed);
    // A full share takes the target's position itself, so it arrives without rounding error.
    t.SetPosition(share >= 1 ? to->position() : Vector3::Lerp(t.position(), to->position(), share));
}

// Ignores lerpSpeed and the clock.
void FollowPosition::Snap() {
    if (const Engine::Transform* to = target.Get()) transform().SetPosition(to->position());
}

void FollowTransform::Work() {
    // The product goes in unclamped because LerpTo limits it itself.
    if (const Engine::Transform* to = target.Get())
        ExtTransform::LerpTo(transform(), *to, lerpSpeed * MnTime::deltaTime);
}

}  // namespace Quarn
