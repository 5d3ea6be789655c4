/*
 * Checks UI values against range rules: each check returns null when the value passes and
 * otherwise a message saying what is required.
 */
#pragma once
// Rules for the UI's scene values, beside the engine's own (FieldRules.h).
#include <cmath>

#include "engine/math/Math.h"
#include "engine/reflect/FieldRules.h"

namespace Quarn::Engine::Rules {

inline const char* Finite(const Vector2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) ? nullptr : "every axis must be finite";
}
inline const char* NotNegative(const Vector2& v) {
    // The one-number check also gives null for a pass, hence the negations; one bad axis fails the
    // vector.
    return !NotNegative(v.x) && !NotNegative(v.y) ? nullptr
                                                  : "every axis must be finite, not below 0";
}
inline const char* Positive(const int& v) {
    return v > 0 ? nullptr : "must be above 0";
}
inline const char* NotNegative(const int& v) {
    return v >= 0 ? nullptr : "must not be below 0";
}

}  // namespace Quarn::Engine::Rules
