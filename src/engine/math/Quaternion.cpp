/*
 * Builds rotations from angles, axes and directions, reads angles back, and blends between
 * rotations. AngleAxis is the base that Euler multiplies together and FromToRotation uses for half
 * turns, while LookRotation falls back on FromToRotation when its up vector gives no sideways
 * axis. RotateTowards measures with Angle and moves with Slerp, which hands close pairs to
 * LerpUnclamped. Since q and -q are the same rotation, the blends and Angle allow for either sign.
 */
#include "engine/math/Quaternion.h"

#include <cmath>

namespace Quarn::Engine {

namespace {
float WrapDegrees(float a) {
    // A tiny negative angle such as -1e-9 rounds to exactly 360 when wrapped, which the next line
    // turns into 0.
    a = Mathf::Repeat(a, 360.0f);
    return a >= 360.0f ? 0.0f : a;
}
}  // namespace

Quaternion Quaternion::Normalized() const {
    float m = std::sqrt(Dot(*this, *this));
    if (m < Mathf::Epsilon) return identity();
    return {x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.Normalized();
    if (n == Vector3{}) return identity();
    // A quaternion holds half the angle: 90 degrees about up gives y and w of about 0.707 each.
    float h = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quaternion Quaternion::Euler(Vector3 e) {
    // The right-hand factor of a product acts on a vector first, so the z turn stands last.
    return AngleAxis(e.y, Vector3::up()) * AngleAxis(e.x, Vector3::right()) *
           AngleAxis(e.z, Vector3::forward());
}

Vector3 Quaternion::EulerAngles() const {
    // Rotation matrix of y * x * z; pitch from m12, then yaw and roll from the rest.
    float m02 = 2 * (x * z + w * y), m12 = 2 * (y * z - w * x), m22 = 1 - 2 * (x * x + y * y);
    float m10 = 2 * (x * y + w * z), m11 = 1 - 2 * (x * x + z * z);
    float m00 = 1 - 2 * (y * y + z * z), m20 = 2 * (x * z - w * y);
    // Rounding can push the entry slightly past 1, where asin would return NaN.
    float sx = Mathf::Clamp(-m12, -1.0f, 1.0f);
    float ex = std::asin(sx);
    float ey, ez;
    if (std::fabs(sx) < 0.99999f) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Near a pitch of 90 degrees up or down, yaw and roll turn about the same axis, so the
        // whole turn is given to yaw.
        ey = std::atan2(-m20, m00);
        ez = 0.0f;
    }
    return {WrapDegrees(ex * Mathf::Rad2Deg), WrapDegrees(ey * Mathf::Rad2Deg),
            WrapDegrees(ez * Mathf::Rad2Deg)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.Normalized();
    if (f == Vector3{}) return identity();
    Vector3 r = Vector3::Cross(up, f).Normalized();
    if (r == Vector3{}) return FromToRotation(Vector3::forward(), f);
    Vector3 u = Vector3::Cross(f, r);
    // Columns of the rotation matrix are r, u, f.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch takes the root for a component that is well away from zero, and s is four times
    // that component, so the divisions stay stable. No rotation has trace 3, giving s = 4 and w =
    // 1.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.Normalized(), b = to.Normalized();
    float d = Vector3::Dot(a, b);
    if (d > 0.999999f) return identity();
    if (d < -0.999999f) {
        // For opposite directions the cross product vanishes and any perpendicular axis will do;
        // up replaces right when a lies along right.
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // The cross product has length sin and w is 1 + cos of the angle, which is the half-angle
    // quaternion before scaling.
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
    if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t}
        .Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    float d = Dot(a, b);
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // For nearly equal rotations sin(theta) approaches 0, so the linear blend replaces the
    // division by it.
    if (d > 0.9995f) return LerpUnclamped(a, b, t);
    float theta = std::acos(d);
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb,
                      a.w * wa + b.w * wb}
        .Normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    float d = std::fabs(Dot(a, b));
    // Differences below about 0.16 degrees read as exactly 0, which makes RotateTowards finish on
    // its target.
    if (d > 0.999999f) return 0.0f;
    return std::acos(std::fmin(d, 1.0f)) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return Slerp(from, to, std::fmin(1.0f, maxDegrees / angle));
}

}  // namespace Quarn::Engine
