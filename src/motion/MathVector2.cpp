#include "motion/MathVector2.h"

namespace Quarn {

Vector2 MathVector2::SmoothDampAngle(Vector2 current, Vector2 target, Vector2& vel, float t,
                                     float deltaTime) {
    return {Mathf::SmoothDampAngle(current.x, target.x, vel.x, t, deltaTime),
            Mathf::SmoothDampAngle(current.y, target.y, vel.y, t, deltaTime)};
}

}  // namespace Quarn
