#pragma once
// Unit quaternions. Euler angles are degrees applied Z, then X, then Y; angles read back from a
// rotation lie in 0..360.
#include "engine/math/Vector.h"

namespace Quarn::Engine {

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Quaternion&) const = default;

    static constexpr Quaternion identity() { return {}; }

    constexpr Quaternion operator*(const Quaternion& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
                w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    constexpr Vector3 operator*(Vector3 v) const {
        // v + 2w(u x v) + 2u x (u x v), with u the vector part.
        Vector3 u{x, y, z};
        Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }

    static constexpr float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static constexpr Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    Quaternion Normalized() const;

    static Quaternion AngleAxis(float degrees, Vector3 axis);
    static Quaternion Euler(Vector3 degrees);
    static Quaternion Euler(float x, float y, float z) { return Euler(Vector3{x, y, z}); }
    Vector3 EulerAngles() const;
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    // Normalised component-wise blend, flipping b to the near hemisphere first.
    static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
    static Quaternion Lerp(Quaternion a, Quaternion b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static float Angle(Quaternion a, Quaternion b);
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
};

}  // namespace Quarn::Engine
