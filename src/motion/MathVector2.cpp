/*
 * Eases x and y as two independent angles. SmoothDampAngle updates vel in place, so the caller
 * must keep it and pass the same one for the next step.
 */
#include "motion/MathVector2.h"

#include "engine/world/Time.h"

namespace Quarn {

Vector2 MathVector2::SmoothDampAngle(Vector2 current, Vector2 target, Vector2& vel, float t,
                                     float deltaTime) {
    return {Mathf::SmoothDampAngle(current.x, target.x, vel.x, t, deltaTime),
            Mathf::SmoothDampAngle(current.y, target.y, vel.y, t, deltaTime)};
}

Vector2 MathVector2::SmoothDampAngle(Vector2 current, Vector2 target, Vector2& vel, float t) {
    return SmoothDampAngle(current, target, vel, t, Engine::Time::deltaTime());
}

}  // namespace Quarn
