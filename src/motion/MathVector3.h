#pragma once
// Component-wise operations on 3D vectors.
#include "engine/math/Math.h"
#include "motion/MathAngle.h"

namespace Quarn {

struct MathVector3 {
    static Vector3 Clamp(Vector3 value, float min, float max) {
        return {Mathf::Clamp(value.x, min, max), Mathf::Clamp(value.y, min, max),
                Mathf::Clamp(value.z, min, max)};
    }
    static Vector3 Clamp(Vector3 value, Vector3 min, Vector3 max) {
        return {Mathf::Clamp(value.x, min.x, max.x), Mathf::Clamp(value.y, min.y, max.y),
                Mathf::Clamp(value.z, min.z, max.z)};
    }
    // Euler angles as the engine reports them (0..360) clamped axis by axis.
    static Vector3 ClampAngle(Vector3 value, Vector3 min, Vector3 max) {
        return {MathAngle::ClampAngle(value.x, min.x, max.x),
                MathAngle::ClampAngle(value.y, min.y, max.y),
                MathAngle::ClampAngle(value.z, min.z, max.z)};
    }
    static Vector3 Divide(Vector3 valueA, Vector3 valueB) {
        return {valueA.x / valueB.x, valueA.y / valueB.y, valueA.z / valueB.z};
    }
    static Vector3 LerpAngle(Vector3 from, Vector3 to, float t) {
        return {Mathf::LerpAngle(from.x, to.x, t), Mathf::LerpAngle(from.y, to.y, t),
                Mathf::LerpAngle(from.z, to.z, t)};
    }
    // Each component eased towards its target angle, the shorter way round and without
    // overshoot; vel carries each component's speed between calls.
    static Vector3 SmoothDampAngle(Vector3 current, Vector3 target, Vector3& vel, float t,
                                   float deltaTime);
    // The same over the game clock's frame step.
    static Vector3 SmoothDampAngle(Vector3 current, Vector3 target, Vector3& vel, float t);
};

}  // namespace Quarn
