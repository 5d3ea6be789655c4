#include "vehicle/SolidRay.h"

#include <cmath>

#include "engine/physics/PhysicsBullet.h"

namespace Quarn::Vehicle {

namespace {

// Where a ray from `from` along `along` (the whole ray, fraction 0..1) enters a box of half
// extents `half` centred on `pose`'s origin, if it does so before `closest`; the entered face's
// outward normal in world space. A ray that starts inside meets it at once, facing back along
// the ray.
bool RayBox(const btTransform& pose, const btVector3& half, const btVector3& from,
            const btVector3& along, btScalar closest, btScalar& fraction, btVector3& normal) {
    const btMatrix3x3& basis = pose.getBasis();
    const btVector3 o = (from - pose.getOrigin()) * basis;  // into the box's space
    const btVector3 d = along * basis;
    btScalar enter = 0;
    btScalar leave = closest;
    int face = -1;
    btScalar side = 0;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::fabs(d[axis]) < 1e-9f) {
            if (o[axis] < -half[axis] || o[axis] > half[axis]) return false;
            continue;
        }
        btScalar inv = 1 / d[axis];
        btScalar near = (-half[axis] - o[axis]) * inv;
        btScalar far = (half[axis] - o[axis]) * inv;
        btScalar sign = -1;
        if (near > far) {
            std::swap(near, far);
            sign = 1;
        }
        if (near > enter) {
            enter = near;
            face = axis;
            side = sign;
        }
        leave = std::fmin(leave, far);
        if (enter > leave) return false;
    }
    fraction = enter;
    if (face < 0) {
        normal = along.length2() > 0 ? -along.normalized() : btVector3(0, 1, 0);
    } else {
        btVector3 local(0, 0, 0);
        local[face] = side;
        normal = basis * local;
    }
    return true;
}

// Bullet's ray test through its broadphase. Boxes, alone or in a body's compound, are met here
// with a slab test, far cheaper than Bullet's general convex cast, which then skips them;
// other shapes go on to Bullet's own test.
struct PastSelf final : btCollisionWorld::ClosestRayResultCallback {
    PastSelf(const btVector3& from, const btVector3& to, const btCollisionObject* self_, int layer_)
        : ClosestRayResultCallback(from, to), self(self_), layer(layer_) {
        m_collisionFilterGroup = Engine::PhysicsBullet::kGroupDynamic;
        m_collisionFilterMask = Engine::PhysicsBullet::kSolidGroups;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (proxy->m_clientObject == self || !ClosestRayResultCallback::needsCollision(proxy))
            return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // A collision object's user index is its layer.
        if (layer >= 0 && Engine::Physics::GetIgnoreLayerCollision(layer, object->getUserIndex()))
            return false;
        const btCollisionShape* shape = object->getCollisionShape();
        const btTransform& pose = object->getWorldTransform();
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            Box(object, static_cast<const btBoxShape&>(*shape), pose);
            return false;
        }
        if (!shape->isCompound()) return true;
        const auto& compound = static_cast<const btCompoundShape&>(*shape);
        bool others = false;
        for (int i = 0; i < compound.getNumChildShapes(); ++i) {
            const btCollisionShape* child = compound.getChildShape(i);
            if (child->getShapeType() == BOX_SHAPE_PROXYTYPE) {
                Box(object, static_cast<const btBoxShape&>(*child),
                    pose * compound.getChildTransform(i));
            } else {
                others = true;
            }
        }
        // A compound with other shapes goes to Bullet whole; its boxes give the same hits.
        return others;
    }

    void Box(const btCollisionObject* object, const btBoxShape& box,
             const btTransform& pose) const {
        btScalar fraction = 0;
        btVector3 normal;
        if (!RayBox(pose, box.getHalfExtentsWithMargin(), m_rayFromWorld,
                    m_rayToWorld - m_rayFromWorld, m_closestHitFraction, fraction, normal))
            return;
        // The closest hit so far, as Bullet's own test would record it.
        auto& self_ = const_cast<PastSelf&>(*this);  // NOLINT: Bullet's filter is const
        self_.m_closestHitFraction = fraction;
        self_.m_collisionObject = object;
        self_.m_hitNormalWorld = normal;
        self_.m_hitPointWorld = m_rayFromWorld.lerp(m_rayToWorld, fraction);
    }

    const btCollisionObject* self;
    int layer;
};

}  // namespace

bool CastSolidRay(const btCollisionWorld& world, const btCollisionObject* self,
                  const btVector3& from, const btVector3& to, SolidHit& hit, int layer) {
    PastSelf ray(from, to, self, layer);
    world.rayTest(from, to, ray);
    if (!ray.hasHit()) return false;
    hit.object = ray.m_collisionObject;
    hit.point = ray.m_hitPointWorld;
    hit.normal = ray.m_hitNormalWorld.safeNormalize();
    hit.fraction = ray.m_closestHitFraction;
    return true;
}

}  // namespace Quarn::Vehicle
