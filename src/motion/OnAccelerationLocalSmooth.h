#pragma once
// Passes the smoothed local acceleration of an xRigidTransform, scaled axis by axis, to three
// float events in the flagged steps: x, then y, then z.
#include "core/xEvent.h"
#include "engine/math/Math.h"
#include "engine/object/Handle.h"
#include "motion/StepFlags.h"
#include "motion/xRigidTransform.h"

namespace Quarn {

class OnAccelerationLocalSmooth : public StepFlags {
public:
    // Found each time it is enabled when unset: on its own object, else the nearest parent.
    // Without one it disables itself.
    Engine::Handle<Quarn::xRigidTransform> xRigidTransform;
    Vector3 valueMultiplier{1, 1, 1};
    xEvent::EventFloat onValueX;
    xEvent::EventFloat onValueY;
    xEvent::EventFloat onValueZ;

    void OnEnable() override;
    // Nothing while the component is disabled, even when a control calls it.
    void Work() override;

    static void Bind(Engine::TypeBuilder<OnAccelerationLocalSmooth>& type);

private:
    Vector3 valueCurrent{};
};

}  // namespace Quarn
