#pragma once
#include "engine/math/Math.h"

namespace Quarn {

struct ExtVector3 {
    // A quarter turn clockwise about Z.
    static constexpr Vector3 PyNxPz(Vector3 target) { return {target.y, -target.x, target.z}; }
};

}  // namespace Quarn
