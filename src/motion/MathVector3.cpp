/*
 * Eases x, y and z as three independent angles, each with its own component of vel. That speed is
 * updated in place, so separate motions must not share one vel.
 */
#include "motion/MathVector3.h"

#include "engine/world/Time.h"

namespace Quarn {

Vector3 MathVector3::SmoothDampAngle(Vector3 current, Vector3 target, Vector3& vel, float t,
                                     float deltaTime) {
    return {Mathf::SmoothDampAngle(current.x, target.x, vel.x, t, deltaTime),
            Mathf::SmoothDampAngle(current.y, target.y, vel.y, t, deltaTime),
            Mathf::SmoothDampAngle(current.z, target.z, vel.z, t, deltaTime)};
}

Vector3 MathVector3::SmoothDampAngle(Vector3 current, Vector3 target, Vector3& vel, float t) {
    return SmoothDampAngle(current, target, vel, t, Engine::Time::deltaTime());
}

}  // namespace Quarn
