#include "motion/ColorByte.h"

#include <cmath>

namespace Quarn {

namespace {
// An HDR or negative channel would not fit a byte; converting it unchecked is undefined.
std::uint8_t ToByte(float channel) {
    float scaled = channel * 255.0f;
    if (!(scaled > 0.0f)) return 0;  // also NaN
    if (scaled >= 255.0f) return 255;
    return static_cast<std::uint8_t>(scaled);
}
}  // namespace

ColorByte::ColorByte(Color color)
    : r(ToByte(color.r)), g(ToByte(color.g)), b(ToByte(color.b)), a(ToByte(color.a)) {}

Color ColorByte::ToColor() const {
    auto unit = [](std::uint8_t v) { return static_cast<float>(v) / 255.0f; };
    return {unit(r), unit(g), unit(b), unit(a)};
}

}  // namespace Quarn
