#pragma once
// Parts that sway with the measured acceleration: every physics step the smoothed local
// acceleration of an xRigidTransform, scaled axis by axis, becomes an offset of the part's
// remembered local pose through its xTransform.
#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Reflection.h"
#include "motion/xRigidTransform.h"
#include "motion/xTransform.h"

namespace Quarn {

class AccelLocal : public Engine::Component {
public:
    // Found each time it is enabled when unset: on its own object, else the nearest parent.
    // Without either it disables itself.
    Engine::Handle<Quarn::xTransform> xTransform;
    Engine::Handle<Quarn::xRigidTransform> xRigidTransform;
    Vector3 valueMultiplier{1, 1, 1};

    void OnEnable() override;
    void FixedUpdate() override;

protected:
    template <class T>
    static void BindFields(Engine::TypeBuilder<T>& type) {
        type.Field("xTransform", &AccelLocal::xTransform)
            .Field("xRigidTransform", &AccelLocal::xRigidTransform)
            .Field("valueMultiplier", &AccelLocal::valueMultiplier);
    }
    virtual void Apply(Quarn::xTransform& target, Vector3 value) = 0;

private:
    Vector3 valueCurrent{};
};

class AccelLocalEuler : public AccelLocal {
public:
    static void Bind(Engine::TypeBuilder<AccelLocalEuler>& type) { BindFields(type); }

private:
    void Apply(Quarn::xTransform& target, Vector3 value) override {
        target.LocalEulerOffset(value);
    }
};

class AccelLocalPosition : public AccelLocal {
public:
    static void Bind(Engine::TypeBuilder<AccelLocalPosition>& type) { BindFields(type); }

private:
    void Apply(Quarn::xTransform& target, Vector3 value) override {
        target.LocalPositionOffset(value);
    }
};

}  // namespace Quarn
