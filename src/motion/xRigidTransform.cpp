#include "motion/xRigidTransform.h"

#include "core/MnTime.h"
#include "engine/object/Transform.h"

namespace Quarn {

namespace {
const Engine::Registered<xRigidTransform> registered("xRigidTransform");

void Smooth(Vector3& value, Vector3 target, float rate, float step) {
    value += (target - value) * Mathf::Clamp01(rate * step);
}
}  // namespace

void xRigidTransform::Bind(Engine::TypeBuilder<xRigidTransform>& type) {
    type.Field("velocity", &xRigidTransform::velocity)
        .Field("acceleration", &xRigidTransform::acceleration)
        .Field("velocityLocal", &xRigidTransform::velocityLocal)
        .Field("accelerationLocal", &xRigidTransform::accelerationLocal)
        .Field("valueLerp", &xRigidTransform::valueLerp)
        .Field("velocitySmooth", &xRigidTransform::velocitySmooth)
        .Field("velocityLocalSmooth", &xRigidTransform::velocityLocalSmooth)
        .Field("accelerationLocalSmooth", &xRigidTransform::accelerationLocalSmooth);
}

void xRigidTransform::Restart() {
    position = positionPrevious = transform().position();
}

void xRigidTransform::OnEnable() {
    Restart();
}

void xRigidTransform::Start() {
    Restart();
}

void xRigidTransform::FixedUpdate() {
    // A zero step length (paused, or the game clock not yet stepped) would divide by zero and
    // leave NaN in the smoothed values for good: such a step measures nothing, and the next
    // one measures the motion since the last step that did.
    const float step = MnTime::fixedDeltaTime;
    if (MnTime::isPaused || !(step > 0)) return;
    const Engine::Transform& t = transform();

    position = t.position();
    velocity = (position - positionPrevious) / step;
    Smooth(velocitySmooth, velocity, valueLerp, step);
    positionPrevious = position;
    velocityLocal = t.InverseTransformDirection(velocity);
    Smooth(velocityLocalSmooth, velocityLocal, valueLerp, step);

    acceleration = (velocity - velocityPrevious) / step;
    velocityPrevious = velocity;
    accelerationLocal = t.InverseTransformDirection(acceleration);
    // The frame's step, not the physics one, as the parts swaying with it have always had.
    Smooth(accelerationLocalSmooth, accelerationLocal, valueLerp, MnTime::deltaTime);
}

}  // namespace Quarn
