#pragma once
// Range wrapping for whole numbers.
#include "motion/MathFloat.h"

namespace Quarn {

struct MathInt {
    // The float wrap truncated; a zero length gives 0 rather than an undefined cast of NaN.
    static int Repeat(int value, int lenght) {
        if (lenght == 0) return 0;
        return static_cast<int>(
            MathFloat::Repeat(static_cast<float>(value), static_cast<float>(lenght)));
    }
};

}  // namespace Quarn
