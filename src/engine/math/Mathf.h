#pragma once
// Scalar helpers shared by the whole codebase. Angles are in degrees.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Quarn::Engine::Mathf {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = 1.17549435e-38f;

constexpr float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
constexpr int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
constexpr float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}

constexpr float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
constexpr float Lerp(float a, float b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}
constexpr float InverseLerp(float a, float b, float v) {
    return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
}

// Wraps t into 0..length: t minus the largest whole multiple of length not above it.
inline float Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

// The shortest signed difference between two angles, in -180..180.
inline float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

// Interpolates between two angles the shorter way around the circle; t is clamped to 0..1.
inline float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

// Critically damped spring: eases current towards target without overshoot.
inline float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                        float deltaTime, float maxSpeed = INFINITY) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        velocity = deltaTime > 0.0f ? (output - originalTo) / deltaTime : 0.0f;
    }
    return output;
}

inline float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                             float deltaTime, float maxSpeed = INFINITY) {
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}

// Rounds to the nearest whole number, halves to even.
inline float Round(float v) {
    return std::nearbyint(v);
}
inline double Round(double v) {
    return std::nearbyint(v);
}
inline int RoundToInt(float v) {
    return static_cast<int>(std::nearbyint(v));
}
inline int FloorToInt(float v) {
    return static_cast<int>(std::floor(v));
}
inline int CeilToInt(float v) {
    return static_cast<int>(std::ceil(v));
}

inline bool Approximately(float a, float b) {
    return std::fabs(b - a) <
           std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 8.0f * Epsilon);
}

constexpr float Sign(float v) {
    return v >= 0.0f ? 1.0f : -1.0f;
}

}  // namespace Quarn::Engine::Mathf
