#pragma once
// A colour as four bytes, 0..255 per channel.
#include <cstdint>

#include "engine/math/Math.h"

namespace Quarn {

struct ColorByte {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;

    constexpr ColorByte() = default;
    constexpr ColorByte(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
        : r(r_), g(g_), b(b_), a(a_) {}
    // Each channel times 255, truncated; channels outside 0..1 saturate at 0 or 255.
    explicit ColorByte(Color color);

    Color ToColor() const;
    constexpr bool operator==(const ColorByte&) const = default;
};

}  // namespace Quarn
