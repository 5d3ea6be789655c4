#include "vehicle/SolidRay.h"

#include "engine/physics/PhysicsBullet.h"

namespace Quarn::Vehicle {

namespace {
struct PastSelf final : btCollisionWorld::ClosestRayResultCallback {
    PastSelf(const btVector3& from, const btVector3& to, const btCollisionObject* self_)
        : ClosestRayResultCallback(from, to), self(self_) {
        m_collisionFilterGroup = Engine::PhysicsBullet::kGroupDynamic;
        m_collisionFilterMask = Engine::PhysicsBullet::kSolidGroups;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return proxy->m_clientObject != self && ClosestRayResultCallback::needsCollision(proxy);
    }
    const btCollisionObject* self;
};
}  // namespace

bool CastSolidRay(const btCollisionWorld& world, const btCollisionObject* self,
                  const btVector3& from, const btVector3& to, SolidHit& hit) {
    PastSelf ray(from, to, self);
    world.rayTest(from, to, ray);
    if (!ray.hasHit()) return false;
    hit.object = ray.m_collisionObject;
    hit.point = ray.m_hitPointWorld;
    hit.normal = ray.m_hitNormalWorld.safeNormalize();
    hit.fraction = ray.m_closestHitFraction;
    return true;
}

}  // namespace Quarn::Vehicle
