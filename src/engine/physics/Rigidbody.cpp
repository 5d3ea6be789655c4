/*
 * Holds a rigid body's settings and passes them on to its Bullet body. Setters check a value,
 * store it in a field, then take one of two routes: a change the live body can take goes straight
 * to it, often through ApplySettings, while mass, kinematic state or centre of mass marks the body
 * dirty for PhysicsWorld to build again. Without a live body only the fields change, and the
 * velocity getters answer from them; with one they read Bullet. The Render methods blend the last
 * two step poses for drawing and leave the transform alone.
 */
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Log.h"
#include "engine/reflect/FieldRules.h"
#include "engine/world/Time.h"

namespace Quarn::Engine {

namespace {
bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
// How far game time has run into the next physics step, 0..1.
float StepFraction() {
    // With steps of 0.02 s, a fixed time of 1.00 and a game time of 1.005, this gives 0.25. The
    // clamp keeps the blend between its two poses when game time lies outside that step.
    double into = (Time::time() - Time::fixedTime()) / static_cast<double>(Time::fixedDeltaTime());
    return static_cast<float>(std::clamp(into, 0.0, 1.0));
}
// Drag slows a body by the factor e^-drag each second; Bullet keeps 1 - damping each second.
btScalar Damping(float drag) {
    // A drag of 0.05 gives about 0.049, so about 95% of the speed is left after a second. Zero
    // drag gives zero damping, and a large drag nears 1 without passing it.
    return static_cast<btScalar>(1 - std::exp(-drag));
}
}  // namespace

bool Rigidbody::Check(bool good, const char* field, float value, const char* rule) const {
    if (good) return true;
    char number[32];
    std::snprintf(number, sizeof number, "%g", static_cast<double>(value));
    Debug::LogError(std::string("Rigidbody.") + field + " on \"" + gameObject().name +
                    "\": refused " + number + " (" + rule + ")");
    return false;
}

bool Rigidbody::CheckVector(Vector3 v, const char* field) const {
    if (Finite(v)) return true;
    // Reports the first bad component; when x and y are finite, the bad one must be z.
    float bad = !std::isfinite(v.x) ? v.x : (!std::isfinite(v.y) ? v.y : v.z);
    return Check(false, field, bad, Rules::Finite(v));
}

// Outside the world there is nothing to mark: the fields simply hold the new values.
void Rigidbody::Changed() {
    if (inWorld_) PhysicsWorld::Get().MarkDirty(*this);
}

void Rigidbody::SetMass(float value) {
    if (!Check("mass", value, Rules::Positive(value))) return;
    mass_ = value;
    Changed();
}

void Rigidbody::SetDrag(float value) {
    if (!Check("drag", value, Rules::NotNegative(value))) return;
    drag_ = value;
    if (body_) ApplySettings();
}

void Rigidbody::SetAngularDrag(float value) {
    if (!Check("angularDrag", value, Rules::NotNegative(value))) return;
    angularDrag_ = value;
    if (body_) ApplySettings();
}

void Rigidbody::SetIsKinematic(bool value) {
    if (value == isKinematic_) return;
    isKinematic_ = value;
    // A body turned kinematic drops its stored velocities, so turning it dynamic again doesn't
    // bring the old motion back from these fields.
    if (value) velocity_ = angularVelocity_ = Vector3{};
    Changed();
}

void Rigidbody::SetUseGravity(bool value) {
    useGravity_ = value;
    if (body_) ApplySettings();
}

void Rigidbody::SetConstraints(std::int32_t value) {
    // Bits that name no axis are dropped: 1 is stored as 0, and 127 as 126.
    constraints_ = value & kFreezeAll;
    if (body_) ApplySettings();
}

Vector3 Rigidbody::velocity() const {
    if (!body_) return velocity_;
    const btVector3& v = body_->getLinearVelocity();
    return {v.x(), v.y(), v.z()};
}

void Rigidbody::SetVelocity(Vector3 value) {
    if (!CheckVector(value, "velocity")) return;
    velocity_ = value;
    if (body_ && !isKinematic_) {
        // The factor is 0 on frozen axes, so with Y frozen (3, 5, 0) reaches Bullet as (3, 0, 0).
        body_->setLinearVelocity(btVector3(value.x, value.y, value.z) * body_->getLinearFactor());
        body_->activate(true);
    }
}

Vector3 Rigidbody::angularVelocity() const {
    if (!body_) return angularVelocity_;
    const btVector3& v = body_->getAngularVelocity();
    return {v.x(), v.y(), v.z()};
}

void Rigidbody::SetAngularVelocity(Vector3 value) {
    if (!CheckVector(value, "angularVelocity")) return;
    angularVelocity_ = value;
    if (body_ && !isKinematic_) {
        body_->setAngularVelocity(btVector3(value.x, value.y, value.z) * body_->getAngularFactor());
        body_->activate(true);
    }
}

void Rigidbody::SetCenterOfMass(Vector3 value) {
    if (!CheckVector(value, "centerOfMass")) return;
    centerOfMass_ = value;
    automaticCenterOfMass_ = false;
    Changed();
}

void Rigidbody::ResetCenterOfMass() {
    automaticCenterOfMass_ = true;
    Changed();
}

Vector3 Rigidbody::worldCenterOfMass() const {
    const Transform& t = transform();
    // Scale is left out: an unrotated object at (10, 0, 0) with scale 2 and centre (0, 1, 0) gives
    // (10, 1, 0).
    return t.position() + t.rotation() * centerOfMass_;
}

Vector3 Rigidbody::RenderPosition() const {
    if (interpolation_ == RigidbodyInterpolation::None || !body_ || isKinematic_)
        return transform().position();
    return Vector3::Lerp(previousPosition_, syncedPosition_, StepFraction());
}

Quaternion Rigidbody::RenderRotation() const {
    if (interpolation_ == RigidbodyInterpolation::None || !body_ || isKinematic_)
        return transform().rotation();
    return Quaternion::Slerp(previousRotation_, syncedRotation_, StepFraction());
}

float Rigidbody::RenderFraction() const {
    // 1 means the last step in full, matching the transform's own pose that RenderPosition and
    // RenderRotation return in these cases.
    if (interpolation_ == RigidbodyInterpolation::None || !body_ || isKinematic_) return 1;
    return StepFraction();
}

bool Rigidbody::IsSleeping() const {
    return body_ && body_->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    if (!body_ || isKinematic_) return;
    // Velocities are cleared first because Bullet keeps them on a sleeping body: velocity() would
    // still report them, and waking would resume the motion.
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (body_ && !isKinematic_) body_->activate(true);
}

// Needs a live body, so callers test body_ first. It sets everything from the fields each time, so
// one changed setting can't leave another stale.
void Rigidbody::ApplySettings() {
    body_->setDamping(Damping(drag_), Damping(angularDrag_));
    int flags = body_->getFlags();
    Vector3 g = PhysicsWorld::Get().gravity();
    if (useGravity_) {
        body_->setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
        body_->setGravity(btVector3(g.x, g.y, g.z));
    } else {
        // The flag stops Bullet from giving the body the world's gravity; gravity it already has
        // must be zeroed as well.
        body_->setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
        body_->setGravity(btVector3(0, 0, 0));
    }
    // Freezing position Y and rotation X (4 | 16 = 20) gives linear factors (1, 0, 1) and angular
    // factors (0, 1, 1).
    auto free = [this](std::int32_t bit) { return (constraints_ & bit) ? 0.0f : 1.0f; };
    body_->setLinearFactor(
        btVector3(free(kFreezePositionX), free(kFreezePositionY), free(kFreezePositionZ)));
    body_->setAngularFactor(
        btVector3(free(kFreezeRotationX), free(kFreezeRotationY), free(kFreezeRotationZ)));
    // Bullet's factors scale forces and impulses only: a frozen axis also loses its velocity.
    body_->setLinearVelocity(body_->getLinearVelocity() * body_->getLinearFactor());
    body_->setAngularVelocity(body_->getAngularVelocity() * body_->getAngularFactor());
    if (!isKinematic_) body_->activate(true);
}

void Rigidbody::OnEnable() {
    // The constraints field is bound without a rule, so a value set through reflection may carry
    // stray bits; they are masked off before the body joins the world.
    constraints_ &= kFreezeAll;
    PhysicsWorld::Get().Add(*this);
}

void Rigidbody::OnDisable() {
    PhysicsWorld::Get().Remove(*this);
}

void Rigidbody::Bind(TypeBuilder<Rigidbody>& type) {
    type.Field("mass", &Rigidbody::mass_, Rules::Positive)
        .Field("drag", &Rigidbody::drag_, Rules::NotNegative)
        .Field("angularDrag", &Rigidbody::angularDrag_, Rules::NotNegative)
        .Field("isKinematic", &Rigidbody::isKinematic_)
        .Field("useGravity", &Rigidbody::useGravity_)
        .Field("constraints", &Rigidbody::constraints_)
        .Field("velocity", &Rigidbody::velocity_, Rules::Finite)
        .Field("angularVelocity", &Rigidbody::angularVelocity_, Rules::Finite)
        .Field("centerOfMass", &Rigidbody::centerOfMass_, Rules::Finite)
        .Field("automaticCenterOfMass", &Rigidbody::automaticCenterOfMass_)
        .Field("interpolation", &Rigidbody::interpolation_);
}

namespace {
const Registered<Rigidbody> registered("Rigidbody");
}

}  // namespace Quarn::Engine
