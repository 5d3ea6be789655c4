/*
 * Holds chosen axes of the world angles or position at fixed target values, overwriting them on
 * each Work call while the other axes keep their current values.
 */
#include "motion/Freeze.h"

#include "engine/object/Transform.h"

namespace Quarn {

namespace {
const Engine::Registered<FreezeEuler> registeredEuler("FreezeEuler");
const Engine::Registered<FreezePosition> registeredPosition("FreezePosition");

template <class T>
void BindFreeze(Engine::TypeBuilder<T>& type) {
    StepFlags::BindFlags(type, false);
    type.Field("target", &T::target).Field("freezeAxis", &T::freezeAxis);
}

// Axes without an entry stay free, so an empty array freezes nothing. With value (10, 20, 30),
// target (0, 5, 0) and axes {false, true} the result is (10, 5, 30).
Vector3 Frozen(Vector3 value, Vector3 target, const Engine::Array<bool>& axes) {
    for (int i = 0; i < 3 && i < axes.Length(); ++i) {
        if (axes[i]) value[i] = target[i];
    }
    return value;
}
}  // namespace

void FreezeEuler::Bind(Engine::TypeBuilder<FreezeEuler>& type) {
    BindFreeze(type);
}
void FreezePosition::Bind(Engine::TypeBuilder<FreezePosition>& type) {
    BindFreeze(type);
}

void FreezeEuler::Work() {
    Engine::Transform& t = transform();
    t.SetEulerAngles(Frozen(t.eulerAngles(), target, freezeAxis));
}

void FreezePosition::Work() {
    Engine::Transform& t = transform();
    t.SetPosition(Frozen(t.position(), target, freezeAxis));
}

}  // namespace Quarn
