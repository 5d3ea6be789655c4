/*
 * Holds the collider settings and turns them into Bullet shapes. A setter checks its value, stores
 * it and calls Changed, which marks a collider that is in the physics world; the enable and
 * disable callbacks put it into that world and take it out. The BuildShape methods bake the
 * object's scale into the dimensions and do not apply center_.
 */
#include "engine/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Log.h"
#include "engine/reflect/FieldRules.h"

namespace Quarn::Engine {

namespace {
bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool NotNegative(Vector3 v) {
    // Finite comes first because infinity would pass the >= 0 tests.
    return Finite(v) && v.x >= 0 && v.y >= 0 && v.z >= 0;
}
float Largest(Vector3 v) {
    return std::max({v.x, v.y, v.z});
}
}  // namespace

bool Collider::Check(bool good, const char* field, float value, const char* rule) const {
    if (good) return true;
    char number[32];
    std::snprintf(number, sizeof number, "%g", static_cast<double>(value));
    Debug::LogError(std::string(Type().name) + "." + field + " on \"" + gameObject().name +
                    "\": refused " + number + " (" + rule + ")");
    return false;
}

void Collider::Changed() {
    // Outside the world there is nothing to mark: the new value sits in its field until BuildShape
    // reads it.
    if (inWorld_) PhysicsWorld::Get().MarkDirty(*this);
}

void Collider::SetIsTrigger(bool value) {
    if (value == isTrigger_) return;
    isTrigger_ = value;
    Changed();
}

void Collider::SetFriction(float value) {
    // The rule returns null for a good value and its complaint for a bad one, which is the form
    // this overload of Check expects.
    if (!Check("friction", value, Rules::NotNegative(value))) return;
    friction_ = value;
    Changed();
}

void Collider::SetBounciness(float value) {
    if (!Check("bounciness", value, Rules::Fraction(value))) return;
    bounciness_ = value;
    Changed();
}

void Collider::SetCenter(Vector3 value) {
    if (!Finite(value)) {
        // Check logs a single number, so the first component that is not finite is picked: (1,
        // NaN, 2) reports the y value.
        Check(false, "center",
              std::isfinite(value.x) ? (std::isfinite(value.y) ? value.z : value.y) : value.x,
              Rules::Finite(value));
        return;
    }
    center_ = value;
    Changed();
}

void Collider::OnEnable() {
    PhysicsWorld::Get().Add(*this);
}

void Collider::OnDisable() {
    PhysicsWorld::Get().Remove(*this);
}

void Collider::OnDestroy() {
    PhysicsWorld::Get().EndPairs(*this);
}

void Collider::Bind(TypeBuilder<Collider>& type) {
    // Each rule given here is the one the matching setter checks, so keep the two in step when a
    // range changes.
    type.Field("isTrigger", &Collider::isTrigger_)
        .Field("friction", &Collider::friction_, Rules::NotNegative)
        .Field("bounciness", &Collider::bounciness_, Rules::Fraction)
        .Field("center", &Collider::center_, Rules::Finite);
}

// ---- box ----

void BoxCollider::SetSize(Vector3 value) {
    if (!NotNegative(value)) {
        // Reports the first axis that fails either test, so (1, -2, 3) logs -2; if x and y are
        // good, z must be the bad one.
        float bad = !(std::isfinite(value.x) && value.x >= 0)   ? value.x
                    : !(std::isfinite(value.y) && value.y >= 0) ? value.y
                                                                : value.z;
        Check(false, "size", bad, Rules::NotNegative(value));
        return;
    }
    size_ = value;
    Changed();
}

btCollisionShape* BoxCollider::BuildShape(Vector3 scale) const {
    // Bullet takes half extents: size 1 at scale 4 gives a half of 2.
    Vector3 half{size_.x * scale.x / 2, size_.y * scale.y / 2, size_.z * scale.z / 2};
    // Bullet keeps a collision margin inside the box: none wider than its thinnest half.
    auto* box = new btBoxShape(btVector3(half.x, half.y, half.z));
    // A box with size 0 on one axis ends up with margin 0.
    box->setMargin(std::min({box->getMargin(), half.x, half.y, half.z}));
    return box;
}

void BoxCollider::Bind(TypeBuilder<BoxCollider>& type) {
    type.Base<Collider>().Field("size", &BoxCollider::size_, Rules::NotNegative);
}

// ---- sphere ----

void SphereCollider::SetRadius(float value) {
    if (!Check("radius", value, Rules::NotNegative(value))) return;
    radius_ = value;
    Changed();
}

btCollisionShape* SphereCollider::BuildShape(Vector3 scale) const {
    // A Bullet sphere has one radius, so uneven scale takes its largest axis: radius 0.5 at scale
    // (1, 3, 2) gives 1.5.
    return new btSphereShape(radius_ * Largest(scale));
}

void SphereCollider::Bind(TypeBuilder<SphereCollider>& type) {
    type.Base<Collider>().Field("radius", &SphereCollider::radius_, Rules::NotNegative);
}

// ---- capsule ----

void CapsuleCollider::SetRadius(float value) {
    if (!Check("radius", value, Rules::NotNegative(value))) return;
    radius_ = value;
    Changed();
}

void CapsuleCollider::SetHeight(float value) {
    if (!Check("height", value, Rules::NotNegative(value))) return;
    height_ = value;
    Changed();
}

void CapsuleCollider::SetDirection(int value) {
    // Must be refused before it is stored, since BuildShape uses direction_ as an index into the
    // scale.
    if (!Check("direction", static_cast<float>(value), Rules::Axis(value))) return;
    direction_ = value;
    Changed();
}

btCollisionShape* CapsuleCollider::BuildShape(Vector3 scale) const {
    int axis = direction_;
    // The radius follows the larger scale across the axis, the height the scale along it.
    float across = axis == 0
                       ? std::max(scale.y, scale.z)
                       : (axis == 1 ? std::max(scale.x, scale.z) : std::max(scale.x, scale.y));
    float along = scale[axis];
    float radius = radius_ * across;
    // Bullet's capsule height leaves out the caps. Height 2 with radius 0.5 at scale 1 gives a
    // cylinder of 1; height 1 with radius 1 would give -1, so it is held at 0 and the capsule
    // becomes a sphere.
    float cylinder = std::max(height_ * along - 2 * radius, 0.0f);
    switch (axis) {
        case 0:
            return new btCapsuleShapeX(radius, cylinder);
        case 2:
            return new btCapsuleShapeZ(radius, cylinder);
        // Axis 1 lands here, as Bullet's plain capsule lies along y.
        default:
            return new btCapsuleShape(radius, cylinder);
    }
}

void CapsuleCollider::Bind(TypeBuilder<CapsuleCollider>& type) {
    type.Base<Collider>()
        .Field("radius", &CapsuleCollider::radius_, Rules::NotNegative)
        .Field("height", &CapsuleCollider::height_, Rules::NotNegative)
        .Field("direction", &CapsuleCollider::direction_, Rules::Axis);
}

namespace {
// Constructing these constants does the registering, during static initialisation. Collider is
// abstract and is named as the base in the Bind of each shape.
const Registered<Collider> registeredCollider("Collider");
const Registered<BoxCollider> registeredBox("BoxCollider");
const Registered<SphereCollider> registeredSphere("SphereCollider");
const Registered<CapsuleCollider> registeredCapsule("CapsuleCollider");
}  // namespace

}  // namespace Quarn::Engine
