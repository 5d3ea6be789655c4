#pragma once
// The Bullet side of the physics world, shared by its source files and by the packages built on
// Bullet (the vehicle): conversions, collision groups, the world's Bullet objects, and the
// colliders behind Bullet's shapes. Game code never includes it.
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Object.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace Quarn::Engine {

class Collider;
class Rigidbody;

namespace PhysicsBullet {

// Collision groups: triggers have one of their own, so neither bodies nor rays meet them
// unless asked. A trigger that is part of a body carries a second bit: it meets static
// colliders and other triggers, which a static trigger does not.
inline constexpr int kGroupDynamic = btBroadphaseProxy::DefaultFilter;
inline constexpr int kGroupStatic = btBroadphaseProxy::StaticFilter;
inline constexpr int kGroupKinematic = btBroadphaseProxy::KinematicFilter;
inline constexpr int kGroupTrigger = btBroadphaseProxy::SensorTrigger;
inline constexpr int kGroupBodyTrigger = kGroupTrigger | 64;
inline constexpr int kSolidGroups = kGroupDynamic | kGroupStatic | kGroupKinematic;

// What each kind meets; Bullet pairs two objects when each one's group is in the other's mask.
inline constexpr int kMaskDynamic = kSolidGroups | kGroupTrigger;
inline constexpr int kMaskKinematic = kGroupDynamic | kGroupTrigger;
inline constexpr int kMaskStatic = kGroupDynamic | (kGroupBodyTrigger & ~kGroupTrigger);
inline constexpr int kMaskTrigger = kGroupDynamic | kGroupKinematic | kMaskStatic;
inline constexpr int kMaskBodyTrigger = kSolidGroups | kGroupTrigger;

inline btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The collider behind a Bullet object's shape: a child of a body's compound shape (by child
// index, as rays and contact points give it), or the shape of a static or trigger object.
inline Collider* ColliderOf(const btCollisionObject* object, int child) {
    const btCollisionShape* shape = object->getCollisionShape();
    if (shape->isCompound()) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        if (child < 0 || child >= compound->getNumChildShapes()) return nullptr;
        shape = compound->getChildShape(child);
    }
    return static_cast<Collider*>(shape->getUserPointer());
}

// The physics world's one ray walk, for its queries and for the packages built on Bullet (a car's
// wheels and camera, inside the step too): the nearest collider along the ray from `from` to
// `to` whose object's layer is in layerMask, triggers only when asked, past every shape of the
// `ignore` object. A ray that starts inside a collider does not meet it. It walks the world as
// it stands: nothing is built or moved first.
struct RayHit {
    Collider* collider = nullptr;
    const btCollisionObject* object = nullptr;  // the collider's own, or its body's
    btScalar fraction = 1;                      // of the way from `from` to `to`
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 1, 0};
};
bool CastRay(const btCollisionWorld& world, const btVector3& from, const btVector3& to,
             int layerMask, bool hitTriggers, const btCollisionObject* ignore, RayHit& hit);
// The layers a layer meets, as a mask.
int LayersMeeting(int layer);

// The live Bullet body of a rigid body, or null while it is out of the world. Bodies added or
// changed are built at the start of each step, so an action finds its body built; hold it no
// longer than one step.
btRigidBody* BodyOf(Rigidbody& body);

// The physics world's Bullet world, or null while nothing is in it.
btDiscreteDynamicsWorld* World();

// Work done inside each Bullet step once the solver has moved the bodies, as a vehicle's wheels
// do: it reads the step's poses and may change bodies' velocities for the next step. It runs in
// the order the actions were added, and calls no game code.
class Action {
public:
    virtual void StepAction(float seconds) = 0;

protected:
    ~Action() = default;
};

// An action stays added across worlds (a world ends once nothing is in it) until removed.
void AddAction(Action& action);
void RemoveAction(Action& action);

}  // namespace PhysicsBullet

struct PhysicsWorld::Impl {
    // A run of one manifold's contact points between the same two colliders, before the runs
    // are grouped by pair; its points lie in the step's point buffers from `first` on.
    struct PointRun {
        ObjectId a;
        ObjectId b;
        std::uint32_t first;  // also the run's place in the step's manifolds, for a stable order
        std::uint32_t count;
        bool trigger;
        bool asleep;
        Vector3 velocity;
        Vector3 impulse;
    };
    // Pairs what the groups let meet, and two bodies only when their layers meet too; a
    // collision object's user index holds the layer it was built on.
    struct LayerFilter final : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    };
    // Meets the pairs whose layers meet, read as the step comes to them.
    static void MeetingPairs(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info);
    // Runs the added actions inside the Bullet step.
    struct Actions final : btActionInterface {
        void updateAction(btCollisionWorld* /*world*/, btScalar seconds) override;
        void debugDraw(btIDebugDraw* /*drawer*/) override {}
    };
    // Reused from step to step.
    std::vector<PointRun> runs;
    std::vector<ContactPoint> pointsA;
    std::vector<ContactPoint> pointsB;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    Actions actions;
    LayerFilter filter;
};

}  // namespace Quarn::Engine
