/*
 * Turns a measured acceleration into an offset once per physics step: OnEnable finds the two
 * components, FixedUpdate scales the reading, and the subclass's Apply picks angles or position.
 */
#include "motion/AccelLocal.h"

#include "engine/object/GameObject.h"

namespace Quarn {

namespace {
const Engine::Registered<AccelLocalEuler> registeredEuler("AccelLocalEuler");
const Engine::Registered<AccelLocalPosition> registeredPosition("AccelLocalPosition");
}  // namespace

void AccelLocal::OnEnable() {
    // A reference that is already set is kept, so the search only fills gaps.
    if (!xTransform) xTransform = gameObject().GetComponentInParent<Quarn::xTransform>();
    if (!xTransform) {
        SetEnabled(false);
        return;
    }
    if (!xRigidTransform)
        xRigidTransform = gameObject().GetComponentInParent<Quarn::xRigidTransform>();
    if (!xRigidTransform) SetEnabled(false);
}

void AccelLocal::FixedUpdate() {
    Quarn::xTransform* target = xTransform.Get();
    const Quarn::xRigidTransform* source = xRigidTransform.Get();
    // Both handles are read anew in every step, so losing either one just stops the offsets.
    if (!target || !source) return;  // destroyed since it was enabled
    valueCurrent = Vector3::Scale(source->accelerationLocalSmooth, valueMultiplier);
    Apply(*target, valueCurrent);
}

}  // namespace Quarn
