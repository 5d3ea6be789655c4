#pragma once
// Rules for values that scene data and code may set. Each returns null for a good value, else
// what the value must be; a field registered with a rule turns a bad value into a load error.
#include <cmath>

#include "engine/math/Math.h"

namespace Quarn::Engine::Rules {

inline const char* Finite(const float& v) {
    return std::isfinite(v) ? nullptr : "must be finite";
}
inline const char* NotNegative(const float& v) {
    return std::isfinite(v) && v >= 0 ? nullptr : "must be finite, not below 0";
}
inline const char* Positive(const float& v) {
    return std::isfinite(v) && v > 0 ? nullptr : "must be finite, above 0";
}
inline const char* Fraction(const float& v) {
    return v >= 0 && v <= 1 ? nullptr : "must lie in 0..1";
}
inline const char* Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)
               ? nullptr
               : "every axis must be finite";
}
inline const char* NotNegative(const Vector3& v) {
    return !NotNegative(v.x) && !NotNegative(v.y) && !NotNegative(v.z)
               ? nullptr
               : "every axis must be finite, not below 0";
}
inline const char* Axis(const int& v) {
    return v >= 0 && v <= 2 ? nullptr : "must be 0 (x), 1 (y) or 2 (z)";
}

}  // namespace Quarn::Engine::Rules
