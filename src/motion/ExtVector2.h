#pragma once
#include "engine/math/Math.h"

namespace Quarn {

struct ExtVector2 {
    // A quarter turn clockwise.
    static constexpr Vector2 SwapXY(Vector2 target) { return {target.y, -target.x}; }
};

}  // namespace Quarn
