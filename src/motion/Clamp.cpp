/*
 * Reads one part of the transform's pose, limits it axis by axis between min and max, and writes
 * it back, once per Work call. The three classes differ only in the part they limit and in whether
 * the limit understands angles.
 */
#include "motion/Clamp.h"

#include "engine/object/Transform.h"
#include "motion/MathVector3.h"

namespace Quarn {

namespace {
const Engine::Registered<ClampEuler> registeredEuler("ClampEuler");
const Engine::Registered<ClampLocalEuler> registeredLocalEuler("ClampLocalEuler");
const Engine::Registered<ClampLocalPosition> registeredLocalPosition("ClampLocalPosition");

// Takes the concrete type because each class declares its own min and max; StepFlags has neither.
template <class T>
void BindBounds(Engine::TypeBuilder<T>& type) {
    StepFlags::BindFlags(type);
    type.Field("min", &T::min).Field("max", &T::max);
}
}  // namespace

void ClampEuler::Bind(Engine::TypeBuilder<ClampEuler>& type) {
    BindBounds(type);
}
void ClampLocalEuler::Bind(Engine::TypeBuilder<ClampLocalEuler>& type) {
    BindBounds(type);
}
void ClampLocalPosition::Bind(Engine::TypeBuilder<ClampLocalPosition>& type) {
    BindBounds(type);
}

void ClampEuler::Work() {
    Engine::Transform& t = transform();
    t.SetEulerAngles(MathVector3::ClampAngle(t.eulerAngles(), min, max));
}

void ClampLocalEuler::Work() {
    Engine::Transform& t = transform();
    t.SetLocalEulerAngles(MathVector3::ClampAngle(t.localEulerAngles(), min, max));
}

// Positions do not wrap, so this uses the plain clamp instead of the angle clamp.
void ClampLocalPosition::Work() {
    Engine::Transform& t = transform();
    t.SetLocalPosition(MathVector3::Clamp(t.localPosition(), min, max));
}

}  // namespace Quarn
