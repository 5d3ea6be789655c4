/*
 * Finds its acceleration source on enabling, then on each Work scales the vector and raises one
 * event per axis.
 */
#include "motion/OnAccelerationLocalSmooth.h"

#include "engine/object/GameObject.h"

namespace Quarn {

namespace {
const Engine::Registered<OnAccelerationLocalSmooth> registered("OnAccelerationLocalSmooth");
}

void OnAccelerationLocalSmooth::Bind(Engine::TypeBuilder<OnAccelerationLocalSmooth>& type) {
    BindFlags(type);
    type.Field("xRigidTransform", &OnAccelerationLocalSmooth::xRigidTransform)
        .Field("valueMultiplier", &OnAccelerationLocalSmooth::valueMultiplier)
        .Field("onValueX", &OnAccelerationLocalSmooth::onValueX)
        .Field("onValueY", &OnAccelerationLocalSmooth::onValueY)
        .Field("onValueZ", &OnAccelerationLocalSmooth::onValueZ);
}

void OnAccelerationLocalSmooth::OnEnable() {
    // Inside this class the plain name means the member handle, which hides the type of the same
    // name; the template argument therefore needs the Quarn:: qualifier.
    if (!xRigidTransform)
        xRigidTransform = gameObject().GetComponentInParent<Quarn::xRigidTransform>();
    if (!xRigidTransform) SetEnabled(false);
}

void OnAccelerationLocalSmooth::Work() {
    if (!enabled()) return;
    const Quarn::xRigidTransform* source = xRigidTransform.Get();
    if (!source) return;  // destroyed since it was enabled
    // Acceleration (2, 0, -4) with multiplier (1, 1, 0.5) raises 2, 0 and -2. Zero values are
    // raised too.
    valueCurrent = Vector3::Scale(source->accelerationLocalSmooth, valueMultiplier);
    onValueX.Raise(valueCurrent.x);
    onValueY.Raise(valueCurrent.y);
    onValueZ.Raise(valueCurrent.z);
}

}  // namespace Quarn
