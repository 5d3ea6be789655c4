#pragma once
// Component-wise operations on 2D vectors.
#include "engine/math/Math.h"

namespace Quarn {

struct MathVector2 {
    static Vector2 Clamp(Vector2 value, float min, float max) {
        return {Mathf::Clamp(value.x, min, max), Mathf::Clamp(value.y, min, max)};
    }
    // Each component moves the fraction t (clamped) the shorter way around the circle.
    static Vector2 LerpAngle(Vector2 from, Vector2 to, float t) {
        return {Mathf::LerpAngle(from.x, to.x, t), Mathf::LerpAngle(from.y, to.y, t)};
    }
    // Each component eased towards its target angle, the shorter way round and without
    // overshoot; vel carries each component's speed between calls.
    static Vector2 SmoothDampAngle(Vector2 current, Vector2 target, Vector2& vel, float t,
                                   float deltaTime);
    // The same over the game clock's frame step.
    static Vector2 SmoothDampAngle(Vector2 current, Vector2 target, Vector2& vel, float t);
};

}  // namespace Quarn
