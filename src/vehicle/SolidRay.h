#pragma once
// A ray through the physics world's solid colliders that passes through one body (the car
// that casts it) and through triggers: a wheel's ray, or a camera's line of sight to its car.
// Given a layer (0..31), it also passes what that layer does not meet. It is the engine's own
// ray walk (PhysicsBullet::CastRay), so it meets what Physics::Raycast meets, and like it passes
// a collider it starts inside; it runs inside the physics step too.
#include <btBulletDynamicsCommon.h>

namespace Quarn::Vehicle {

struct SolidHit {
    const btCollisionObject* object = nullptr;
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 1, 0};
    float fraction = 1;  // of the way from `from` to `to`
};

bool CastSolidRay(const btCollisionWorld& world, const btCollisionObject* self,
                  const btVector3& from, const btVector3& to, SolidHit& hit, int layer = -1);

}  // namespace Quarn::Vehicle
