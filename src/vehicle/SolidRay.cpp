/*
 * Casts a ray through the engine's PhysicsBullet walk, leaving out the caster's own body, and
 * copies what it finds into a SolidHit; on a miss it returns false and leaves the caller's hit as
 * it was.
 */
#include "vehicle/SolidRay.h"

#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsBullet.h"

namespace Quarn::Vehicle {

bool CastSolidRay(const btCollisionWorld& world, const btCollisionObject* self,
                  const btVector3& from, const btVector3& to, SolidHit& hit, int layer) {
    namespace Bt = Engine::PhysicsBullet;
    // A layer outside 0..31, such as the default -1, tests against all layers.
    const int layers =
        layer >= 0 && layer < 32 ? Bt::LayersMeeting(layer) : Engine::Physics::kAllLayers;
    Bt::RayHit found;
    if (!Bt::CastRay(world, from, to, layers, false, self, found)) return false;
    hit.object = found.object;
    hit.point = found.point;
    hit.normal = found.normal;
    hit.fraction = found.fraction;
    return true;
}

}  // namespace Quarn::Vehicle
