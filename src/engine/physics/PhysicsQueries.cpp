// The physics world's queries: rays, casts and overlaps.
#include <algorithm>
#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsBullet.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Log.h"

namespace Quarn::Engine {

namespace {

using namespace PhysicsBullet;

struct RayCallback final : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, int layers, int groups)
        : ClosestRayResultCallback(from, to), layerMask(layers), wanted(groups) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return (proxy->m_collisionFilterGroup & wanted) != 0;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorldSpace) override {
        // A compound shape's child index, as Bullet reports it for rays.
        const btCollisionWorld::LocalShapeInfo* info = result.m_localShapeInfo;
        Collider* c = ColliderOf(result.m_collisionObject, info ? info->m_triangleIndex : -1);
        int layer = c ? c->gameObject().layer : 0;
        bool inMask = layer >= 0 && layer < 32 && (layerMask & (1 << layer)) != 0;
        if (!c || !inMask || (c->isTrigger() && !(wanted & kGroupTrigger)))
            return m_closestHitFraction;  // passed through: the nearest hit so far stands
        collider = c;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    int layerMask;
    int wanted;
    Collider* collider = nullptr;
};

}  // namespace

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                           int layerMask, bool hitTriggers) {
    hit = RaycastHit{};
    float length = direction.Magnitude();
    if (!Finite(origin) || !Finite(direction) || length == 0 || std::isnan(maxDistance) ||
        maxDistance < 0) {
        Debug::LogError(
            "Physics.Raycast: refused a ray with a non-finite origin, a zero or "
            "non-finite direction, or a negative distance");
        return false;
    }
    if (!impl_ || maxDistance == 0) return false;
    // Bodies and colliders added or changed count at once; transforms moved by code count from
    // the next step (or SyncTransforms), so a query walks no transforms.
    Rebuild();
    Vector3 dir = direction / length;
    // An endless ray ends past the farthest corner of everything in the world: a finite end
    // keeps the hit distance as precise as the world's size allows.
    if (!std::isfinite(maxDistance)) {
        btVector3 lo;
        btVector3 hi;
        impl_->broadphase.getBroadphaseAabb(lo, hi);
        float reach = 0;
        for (int i = 0; i < 8; ++i) {
            Vector3 corner{(i & 1) ? hi.x() : lo.x(), (i & 2) ? hi.y() : lo.y(),
                           (i & 4) ? hi.z() : lo.z()};
            reach = std::max(reach, Vector3::Distance(origin, corner));
        }
        maxDistance = reach + 1;
    }
    btVector3 from = ToBt(origin);
    btVector3 to = ToBt(origin + dir * maxDistance);
    RayCallback callback(from, to, layerMask, kSolidGroups | (hitTriggers ? kGroupTrigger : 0));
    impl_->world.rayTest(from, to, callback);
    if (!callback.hasHit() || !callback.collider) return false;
    hit.collider = callback.collider;
    hit.distance = callback.m_closestHitFraction * maxDistance;
    hit.point = origin + dir * hit.distance;
    hit.normal = FromBt(callback.m_hitNormalWorld.normalized());
    return true;
}

Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

namespace Physics {

bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
             bool hitTriggers) {
    return PhysicsWorld::Get().Raycast(origin, direction, hit, maxDistance, layerMask, hitTriggers);
}

bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
             bool hitTriggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, hitTriggers);
}

}  // namespace Physics
}  // namespace Quarn::Engine
