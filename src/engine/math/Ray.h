#pragma once
// A half-line in world space: where it starts and the unit direction it runs in.
#include "engine/math/Vector.h"

namespace Quarn::Engine {

struct Ray {
    Vector3 origin{};
    Vector3 direction{0, 0, 1};

    constexpr Ray() = default;
    // The direction is normalised; a zero one stays zero.
    Ray(Vector3 origin_, Vector3 direction_)
        : origin(origin_), direction(direction_.Normalized()) {}

    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace Quarn::Engine
