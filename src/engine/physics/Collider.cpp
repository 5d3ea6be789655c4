#include "engine/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Log.h"

namespace Quarn::Engine {

namespace {
bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool NotNegative(Vector3 v) {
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
    if (inWorld_) PhysicsWorld::Get().MarkDirty(*this);
}

void Collider::SetIsTrigger(bool value) {
    if (value == isTrigger_) return;
    isTrigger_ = value;
    Changed();
}

void Collider::SetFriction(float value) {
    if (!Check(std::isfinite(value) && value >= 0, "friction", value,
               "must be finite, not below 0"))
        return;
    friction_ = value;
    Changed();
}

void Collider::SetBounciness(float value) {
    if (!Check(std::isfinite(value) && value >= 0 && value <= 1, "bounciness", value,
               "must lie in 0..1"))
        return;
    bounciness_ = value;
    Changed();
}

void Collider::SetCenter(Vector3 value) {
    if (!Finite(value)) {
        Check(false, "center",
              std::isfinite(value.x) ? (std::isfinite(value.y) ? value.z : value.y) : value.x,
              "must be finite");
        return;
    }
    center_ = value;
    Changed();
}

void Collider::OnEnable() {
    // Scene data sets the fields directly: out-of-range ones fall back to their defaults.
    if (!Check(std::isfinite(friction_) && friction_ >= 0, "friction", friction_,
               "must be finite, not below 0"))
        friction_ = 0.6f;
    if (!Check(std::isfinite(bounciness_) && bounciness_ >= 0 && bounciness_ <= 1, "bounciness",
               bounciness_, "must lie in 0..1"))
        bounciness_ = 0;
    if (!Finite(center_)) {
        Check(false, "center", center_.x, "must be finite");
        center_ = {};
    }
    PhysicsWorld::Get().Add(*this);
}

void Collider::OnDisable() {
    PhysicsWorld::Get().Remove(*this);
}

void Collider::Bind(TypeBuilder<Collider>& type) {
    type.Field("isTrigger", &Collider::isTrigger_)
        .Field("friction", &Collider::friction_)
        .Field("bounciness", &Collider::bounciness_)
        .Field("center", &Collider::center_);
}

// ---- box ----

void BoxCollider::SetSize(Vector3 value) {
    if (!NotNegative(value)) {
        float bad = !(std::isfinite(value.x) && value.x >= 0)   ? value.x
                    : !(std::isfinite(value.y) && value.y >= 0) ? value.y
                                                                : value.z;
        Check(false, "size", bad, "every axis must be finite, not below 0");
        return;
    }
    size_ = value;
    Changed();
}

btCollisionShape* BoxCollider::BuildShape(Vector3 scale) const {
    Vector3 s = size_;
    if (!NotNegative(s)) {
        Check(false, "size", s.x, "every axis must be finite, not below 0");
        s = {1, 1, 1};
    }
    Vector3 half{s.x * scale.x / 2, s.y * scale.y / 2, s.z * scale.z / 2};
    // Bullet keeps a collision margin inside the box: none wider than its thinnest half.
    auto* box = new btBoxShape(btVector3(half.x, half.y, half.z));
    box->setMargin(std::min({box->getMargin(), half.x, half.y, half.z}));
    return box;
}

void BoxCollider::Bind(TypeBuilder<BoxCollider>& type) {
    type.Base<Collider>().Field("size", &BoxCollider::size_);
}

// ---- sphere ----

void SphereCollider::SetRadius(float value) {
    if (!Check(std::isfinite(value) && value >= 0, "radius", value, "must be finite, not below 0"))
        return;
    radius_ = value;
    Changed();
}

btCollisionShape* SphereCollider::BuildShape(Vector3 scale) const {
    float r = radius_;
    if (!Check(std::isfinite(r) && r >= 0, "radius", r, "must be finite, not below 0")) r = 0.5f;
    return new btSphereShape(r * Largest(scale));
}

void SphereCollider::Bind(TypeBuilder<SphereCollider>& type) {
    type.Base<Collider>().Field("radius", &SphereCollider::radius_);
}

// ---- capsule ----

void CapsuleCollider::SetRadius(float value) {
    if (!Check(std::isfinite(value) && value >= 0, "radius", value, "must be finite, not below 0"))
        return;
    radius_ = value;
    Changed();
}

void CapsuleCollider::SetHeight(float value) {
    if (!Check(std::isfinite(value) && value >= 0, "height", value, "must be finite, not below 0"))
        return;
    height_ = value;
    Changed();
}

void CapsuleCollider::SetDirection(int value) {
    if (!Check(value >= 0 && value <= 2, "direction", static_cast<float>(value),
               "must be 0 (x), 1 (y) or 2 (z)"))
        return;
    direction_ = value;
    Changed();
}

btCollisionShape* CapsuleCollider::BuildShape(Vector3 scale) const {
    float r = radius_;
    float h = height_;
    int axis = direction_;
    if (!Check(std::isfinite(r) && r >= 0, "radius", r, "must be finite, not below 0")) r = 0.5f;
    if (!Check(std::isfinite(h) && h >= 0, "height", h, "must be finite, not below 0")) h = 2;
    if (!Check(axis >= 0 && axis <= 2, "direction", static_cast<float>(axis),
               "must be 0 (x), 1 (y) or 2 (z)"))
        axis = 1;
    // The radius follows the larger scale across the axis, the height the scale along it.
    float across = axis == 0
                       ? std::max(scale.y, scale.z)
                       : (axis == 1 ? std::max(scale.x, scale.z) : std::max(scale.x, scale.y));
    float along = scale[axis];
    float radius = r * across;
    float cylinder = std::max(h * along - 2 * radius, 0.0f);
    switch (axis) {
        case 0:
            return new btCapsuleShapeX(radius, cylinder);
        case 2:
            return new btCapsuleShapeZ(radius, cylinder);
        default:
            return new btCapsuleShape(radius, cylinder);
    }
}

void CapsuleCollider::Bind(TypeBuilder<CapsuleCollider>& type) {
    type.Base<Collider>()
        .Field("radius", &CapsuleCollider::radius_)
        .Field("height", &CapsuleCollider::height_)
        .Field("direction", &CapsuleCollider::direction_);
}

namespace {
const Registered<Collider> registeredCollider("Collider");
const Registered<BoxCollider> registeredBox("BoxCollider");
const Registered<SphereCollider> registeredSphere("SphereCollider");
const Registered<CapsuleCollider> registeredCapsule("CapsuleCollider");
}  // namespace

}  // namespace Quarn::Engine
