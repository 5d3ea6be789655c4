#pragma once
// Colliders: the shapes of the physics world. A collider whose object and ancestors carry no
// rigid body is static; otherwise it is part of the nearest body's compound shape. A trigger
// collider takes part in no collision: it lies in a collision group of its own, which rays
// see only when asked (trigger notifications come later).
//
// Sizes are in the object's local space and follow its scale when the shape is built.
#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/reflect/Reflection.h"

class btCollisionShape;
class btCollisionObject;

namespace Quarn::Engine {

class Rigidbody;
class PhysicsWorld;

class Collider : public Component {
public:
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool value);
    float friction() const { return friction_; }
    // Friction and bounciness: finite, not negative (bounciness at most 1); else refused.
    void SetFriction(float value);
    float bounciness() const { return bounciness_; }
    void SetBounciness(float value);
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 value);

    // The body this collider is part of, or null while it is static or out of the world.
    Rigidbody* attachedRigidbody() const { return body_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Bind(TypeBuilder<Collider>& type);

protected:
    Collider() = default;
    // Refuses a value with one error line naming the field; returns whether it was good.
    bool Check(bool good, const char* field, float value, const char* rule) const;
    // `broken` is what a rule says of the value: null when it is good.
    bool Check(const char* field, float value, const char* broken) const {
        return Check(!broken, field, value, broken);
    }
    void Changed();  // the shape must be built again

private:
    friend class PhysicsWorld;
    // A new shape in world units for the object's scale; the physics world owns it.
    virtual btCollisionShape* BuildShape(Vector3 scale) const = 0;
    // Whether the shape can be part of the body's compound; one that cannot logs why.
    virtual bool CanJoin(const Rigidbody& /*body*/) const { return true; }

    bool isTrigger_ = false;
    float friction_ = 0.6f;
    float bounciness_ = 0;
    Vector3 center_{};

    // Physics world state.
    bool inWorld_ = false;
    bool dirty_ = false;
    int slot_ = -1;
    Rigidbody* body_ = nullptr;
    btCollisionShape* shape_ = nullptr;    // own shape (a child of the body's compound if solid)
    btCollisionObject* object_ = nullptr;  // static or trigger collision object
    Vector3 syncedPosition_{};             // object_'s pose as last taken from the transform
    Quaternion syncedRotation_{};
};

class BoxCollider final : public Collider {
public:
    Vector3 size() const { return size_; }
    // Finite and not negative in every axis; else refused.
    void SetSize(Vector3 value);
    static void Bind(TypeBuilder<BoxCollider>& type);

private:
    btCollisionShape* BuildShape(Vector3 scale) const override;
    Vector3 size_{1, 1, 1};
};

class SphereCollider final : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float value);
    static void Bind(TypeBuilder<SphereCollider>& type);

private:
    btCollisionShape* BuildShape(Vector3 scale) const override;
    float radius_ = 0.5f;
};

class CapsuleCollider final : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float value);
    // The full height, end caps included; never less than the diameter when built.
    float height() const { return height_; }
    void SetHeight(float value);
    // The axis the capsule lies along: 0 x, 1 y, 2 z.
    int direction() const { return direction_; }
    void SetDirection(int value);
    static void Bind(TypeBuilder<CapsuleCollider>& type);

private:
    btCollisionShape* BuildShape(Vector3 scale) const override;
    float radius_ = 0.5f;
    float height_ = 2;
    int direction_ = 1;
};

}  // namespace Quarn::Engine
