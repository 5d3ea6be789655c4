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

// Where the ray meets a sphere of `radius` about `centre` before `closest`, as RayBox does.
bool RaySphere(const btVector3& centre, btScalar radius, const btVector3& from,
               const btVector3& along, btScalar closest, btScalar& fraction, btVector3& normal) {
    const btVector3 o = from - centre;
    const btScalar a = along.length2();
    const btScalar b = o.dot(along);
    const btScalar c = o.length2() - radius * radius;
    if (c <= 0) {
        fraction = 0;
        normal = a > 0 ? -along.normalized() : btVector3(0, 1, 0);
        return true;
    }
    const btScalar disc = b * b - a * c;
    if (a == 0 || b >= 0 || disc < 0) return false;
    const btScalar t = (-b - std::sqrt(disc)) / a;
    if (t > closest) return false;
    fraction = t;
    normal = (o + along * t) / radius;
    return true;
}

// Bullet's ray test through its broadphase, with each shape it passes met here: boxes and
// spheres exactly, other shapes by Bullet's test of that one shape, each child of a body's
// compound on its own. The filter then tells Bullet to skip the object, so Bullet's general
// convex cast, a centimetre or two off on a long slanting ray, never runs.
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
        // Bullet's filter is const; the hits it finds are the callback's to record.
        auto& ray = const_cast<PastSelf&>(*this);  // NOLINT
        const btCollisionShape* shape = object->getCollisionShape();
        const btTransform& pose = object->getWorldTransform();
        if (shape->isCompound()) {
            const auto& compound = static_cast<const btCompoundShape&>(*shape);
            for (int i = 0; i < compound.getNumChildShapes(); ++i)
                ray.Meet(object, *compound.getChildShape(i), pose * compound.getChildTransform(i));
        } else {
            ray.Meet(object, *shape, pose);
        }
        return false;
    }

    void Meet(const btCollisionObject* object, const btCollisionShape& shape,
              const btTransform& pose) {
        const btVector3 along = m_rayToWorld - m_rayFromWorld;
        btScalar fraction = 0;
        btVector3 normal;
        bool hit = false;
        switch (shape.getShapeType()) {
            case BOX_SHAPE_PROXYTYPE:
                hit = RayBox(pose, static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(),
                             m_rayFromWorld, along, m_closestHitFraction, fraction, normal);
                break;
            case SPHERE_SHAPE_PROXYTYPE:
                hit = RaySphere(pose.getOrigin(),
                                static_cast<const btSphereShape&>(shape).getRadius(),
                                m_rayFromWorld, along, m_closestHitFraction, fraction, normal);
                break;
            default:
                // Bullet reports a nearer hit through addSingleResult.
                btCollisionWorld::rayTestSingle(
                    btTransform(btMatrix3x3::getIdentity(), m_rayFromWorld),
                    btTransform(btMatrix3x3::getIdentity(), m_rayToWorld),
                    const_cast<btCollisionObject*>(object),  // NOLINT
                    &shape, pose, *this);
                return;
        }
        if (!hit) return;
        m_closestHitFraction = fraction;
        m_collisionObject = object;
        m_hitNormalWorld = normal;
        m_hitPointWorld = m_rayFromWorld.lerp(m_rayToWorld, fraction);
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
