/*
 * Small value types for positions, directions, rectangles and colours, with their arithmetic
 * defined inline. Operators return new values, and the compound assignments, blends and distances
 * are built from them, so a change to a basic operator reaches all of these. Lengths and angles
 * need square roots or arc cosines and are therefore not constexpr, unlike most of the plain
 * arithmetic. Near-zero input is handled by returning a zero vector or angle, which callers can
 * test for.
 */
#pragma once
// Vector types. Left-handed coordinates: X right, Y up, Z forward, metres.
#include <cmath>

#include "engine/math/Mathf.h"

namespace Quarn::Engine {

struct Vector2 {
    float x = 0, y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    constexpr Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    constexpr Vector2& operator*=(float s) { return *this = *this * s; }
    // Compares components exactly, without tolerance, so results of different calculations may
    // differ by rounding.
    constexpr bool operator==(const Vector2&) const = default;
    // Index 0 is x and any other index reads y; there is no range check.
    constexpr float& operator[](int i) { return i == 0 ? x : y; }
    constexpr float operator[](int i) const { return i == 0 ? x : y; }

    float Magnitude() const { return std::sqrt(x * x + y * y); }
    // Skips the square root, which is enough for comparing lengths as long as the limit is squared
    // too.
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    Vector2 Normalized() const {
        float m = Magnitude();
        // Vectors no longer than 1e-5 become zero instead of being divided by a tiny length, so
        // the result has length 1 or is exactly zero.
        return m > 1e-5f ? *this / m : Vector2{};
    }

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    // A t outside 0..1 runs past the ends: from 0 to 10, t = 1.5 gives 15.
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
        return a + (b - a) * t;
    }
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    // The unsigned angle between two directions, 0..180 degrees.
    static float Angle(Vector2 from, Vector2 to) {
        // One root of the product equals the product of both lengths: (3, 4) and (6, 8) give
        // sqrt(25 * 100) = 50.
        float d = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
        if (d < 1e-15f) return 0.0f;
        // Rounding can carry the cosine of parallel vectors just past 1, where acos would give
        // NaN, hence the clamp.
        return std::acos(Mathf::Clamp(Dot(from, to) / d, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    static constexpr Vector2 right() { return {1, 0}; }
    static constexpr Vector2 up() { return {0, 1}; }
};

// A free function, since a member operator cannot have the number on its left.
constexpr Vector2 operator*(float s, Vector2 v) {
    return v * s;
}

struct Vector3 {
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    constexpr Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    constexpr Vector3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vector3&) const = default;
    // Any index other than 0 and 1 reaches z, without a range check.
    constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 Normalized() const {
        float m = Magnitude();
        // Quaternion::AngleAxis and LookRotation compare this result with Vector3{} to detect a
        // missing direction, so short input must give an exact zero.
        return m > 1e-5f ? *this / m : Vector3{};
    }

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters, as swapping a and b flips the sign: right cross up is forward. Parallel
    // vectors give zero, which LookRotation uses to notice that up lies along the view direction.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        return a + (b - a) * t;
    }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
        Vector3 d = target - current;
        float m = d.Magnitude();
        // Landing on the target itself avoids overshoot and rounding drift. The test for 0 matters
        // when maxDelta is negative, since the first test then fails and d / m would divide by
        // zero.
        if (m <= maxDelta || m == 0.0f) return target;
        // From the origin towards (10, 0, 0) with maxDelta 3 this gives (3, 0, 0).
        return current + d / m * maxDelta;
    }
    static Vector3 Project(Vector3 v, Vector3 onNormal) {
        float s = onNormal.SqrMagnitude();
        // Dividing by the squared length means onNormal need not be a unit vector: (2, 3, 0) onto
        // (0, 2, 0) has factor 6 / 4 = 1.5 and gives (0, 3, 0).
        return s < Mathf::Epsilon ? Vector3{} : onNormal * (Dot(v, onNormal) / s);
    }
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
        // What remains is perpendicular to the normal; a zero normal removes nothing and returns
        // v.
        return v - Project(v, planeNormal);
    }
    static float Angle(Vector3 from, Vector3 to) {
        float d = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
        // Where either vector is practically zero there is no angle to measure, so the result is
        // 0.
        if (d < 1e-15f) return 0.0f;
        return std::acos(Mathf::Clamp(Dot(from, to) / d, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }
};

constexpr Vector3 operator*(float s, Vector3 v) {
    return v * s;
}

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    constexpr Vector4 operator+(Vector4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Vector4 operator-(Vector4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    constexpr bool operator==(const Vector4&) const = default;
    static constexpr Vector4 Lerp(Vector4 a, Vector4 b, float t) {
        // Clamping t keeps the result between the two ends.
        return a + (b - a) * Mathf::Clamp01(t);
    }
};

// The corner (x, y) is the one with the smallest coordinates when the sizes are positive.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const Rect&) const = default;
    constexpr Vector2 Center() const { return {x + width / 2, y + height / 2}; }
    constexpr bool Contains(Vector2 p) const {
        // The low edges belong to the rectangle and the high edges do not, so a point on the
        // border shared by two adjoining rectangles falls in just one. A zero or negative width or
        // height contains no point.
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
};

// A default colour is opaque black. Components are not clamped, so sums may exceed 1 and
// differences may be negative, which Lerp needs for its intermediate step.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    // Alpha is scaled along with the other components: white times 0.5 is half grey with alpha
    // 0.5.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    static constexpr Color Lerp(Color x, Color y, float t) {
        // Alpha blends like the rest, so halfway from red to clear is (0.5, 0, 0, 0.5).
        return x + (y - x) * Mathf::Clamp01(t);
    }

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    // Unlike black, this has alpha 0, and so differs from a default-constructed colour.
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
};

}  // namespace Quarn::Engine
