#pragma once
// A rigid body: it moves its object (and the children whose colliders it gathers into one
// compound shape) under the physics world's forces. Dynamic bodies write their pose back to the
// transform after each physics step; a transform moved by code teleports its body before the
// next one. Kinematic bodies follow their transform and push dynamic ones.
//
// Values set by code are checked: a non-finite or out-of-range value is refused with one error
// line and the body keeps its last good state.
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/reflect/Reflection.h"

class btRigidBody;
class btCompoundShape;
class btCollisionShape;

namespace Quarn::Engine {

class Collider;
class PhysicsWorld;
class Rigidbody;

namespace PhysicsBullet {
btRigidBody* BodyOf(Rigidbody& body);
}

// Axes a body may not move or turn along, combinable.
enum RigidbodyConstraints : std::int32_t {
    kFreezeNone = 0,
    kFreezePositionX = 1 << 1,
    kFreezePositionY = 1 << 2,
    kFreezePositionZ = 1 << 3,
    kFreezeRotationX = 1 << 4,
    kFreezeRotationY = 1 << 5,
    kFreezeRotationZ = 1 << 6,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

// Whether the pose drawn between physics steps is blended from the last two steps' poses.
enum class RigidbodyInterpolation : std::int32_t { None = 0, Interpolate = 1 };

class Rigidbody final : public Component {
public:
    float mass() const { return mass_; }
    void SetMass(float value);  // finite and above zero
    float drag() const { return drag_; }
    void SetDrag(float value);  // finite and not negative
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float value);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool value);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool value);
    std::int32_t constraints() const { return constraints_; }
    void SetConstraints(std::int32_t value);

    // World-space velocities (angular in radians per second); setting one wakes the body.
    Vector3 velocity() const;
    void SetVelocity(Vector3 value);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 value);

    // The centre of mass, in the object's axes from its origin (in metres: the object's scale
    // does not apply). Until set it is worked out from the solid colliders, each weighted by the
    // volume of its bounds, or is the origin when there are none; once set it stays until
    // ResetCenterOfMass. worldCenterOfMass is where it lies now.
    Vector3 centerOfMass() const { return centerOfMass_; }
    void SetCenterOfMass(Vector3 value);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;

    // Off by default: the drawn pose is the transform's, which moves once per physics step.
    RigidbodyInterpolation interpolation() const { return interpolation_; }
    void SetInterpolation(RigidbodyInterpolation value) { interpolation_ = value; }
    // The pose to draw this frame: with interpolation, the blend of the last two physics steps'
    // poses by how far game time has run into the next step (so it trails by up to a step,
    // and never overshoots); else the transform's.
    Vector3 RenderPosition() const;
    Quaternion RenderRotation() const;
    // How far the drawn pose has gone from the step before the last towards the last: what
    // follows the body (a wheel turned by its steps) blends its own steps by the same share.
    float RenderFraction() const;

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

    static void Bind(TypeBuilder<Rigidbody>& type);

private:
    friend class PhysicsWorld;
    friend btRigidBody* PhysicsBullet::BodyOf(Rigidbody& body);
    bool Check(bool good, const char* field, float value, const char* rule) const;
    // `broken` is what a rule says of the value: null when it is good.
    bool Check(const char* field, float value, const char* broken) const {
        return Check(!broken, field, value, broken);
    }
    bool CheckVector(Vector3 v, const char* field) const;
    void ApplySettings();  // mass, damping, gravity, factors onto the live body
    void Changed();        // the body must be built again

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    std::int32_t constraints_ = kFreezeNone;
    Vector3 velocity_{};
    Vector3 angularVelocity_{};
    Vector3 centerOfMass_{};
    bool automaticCenterOfMass_ = true;
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;

    // Physics world state.
    bool inWorld_ = false;
    bool dirty_ = false;
    int slot_ = -1;
    btRigidBody* body_ = nullptr;
    btCompoundShape* compound_ = nullptr;  // its shapes, or
    btCollisionShape* single_ = nullptr;   // its one shape, when that sits at the centre of mass
    std::vector<Collider*> parts_;         // the colliders attached to it, triggers included
    // The pose last written to (or read from) the transform: a different one was set by code.
    Vector3 syncedPosition_{};
    Quaternion syncedRotation_{};
    std::uint64_t syncedVersion_ = 0;  // the transform's pose version when last synced
    Vector3 previousPosition_{};       // the pose before the last step, for interpolation
    Quaternion previousRotation_{};
    Vector3 stepVelocity_{};  // the velocity before the last step, for contact notifications
};

}  // namespace Quarn::Engine
