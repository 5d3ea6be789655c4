#pragma once
// A colour as hue, saturation and value, each 0..1.
#include "engine/math/Math.h"

namespace Quarn {

struct ColorHue {
    float h = 0, s = 0, v = 0, a = 0;
    // Whether ToRGBA may give channels above 1 (a value above 1 brightens past white).
    bool hdr = false;

    constexpr ColorHue() = default;
    constexpr ColorHue(float h_, float s_, float v_, float a_) : h(h_), s(s_), v(v_), a(a_) {}
    explicit ColorHue(Color color);

    Color ToRGBA() const;
    // Hue, saturation and value each uniform in 0..1, opaque; draws from the engine's random.
    static ColorHue Random();
    constexpr bool operator==(const ColorHue&) const = default;
};

}  // namespace Quarn
