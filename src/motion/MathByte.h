#pragma once
// Range wrapping for bytes.
#include <cstdint>

#include "motion/MathFloat.h"

namespace Quarn {

struct MathByte {
    // The float wrap truncated; a zero length gives 0 rather than an undefined cast of NaN.
    static std::uint8_t Repeat(std::uint8_t value, std::uint8_t lenght) {
        if (lenght == 0) return 0;
        return static_cast<std::uint8_t>(MathFloat::Repeat(value, lenght));
    }
};

}  // namespace Quarn
