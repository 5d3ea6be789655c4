#pragma once
// Reads a rigid body's velocity in its object's own axes, scaled for the speed readouts.
#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Reflection.h"

namespace Quarn {

class xRigidBody : public Engine::Component {
public:
    // The body on its own object unless scene data names another.
    Engine::Handle<Engine::Rigidbody> rigid;
    // The body's velocity in the object's own axes, times kScale.
    Vector3 localVelocity{};

    // Not the 3.6 of metres per second to kilometres an hour: the readouts were tuned with this.
    static constexpr float kScale = 3.77f;

    void Awake() override;
    void FixedUpdate() override;

    static void Bind(Engine::TypeBuilder<xRigidBody>& type);
};

// A marker without fields or behaviour.
class xRigidTransformNormal : public Engine::Component {};

}  // namespace Quarn
