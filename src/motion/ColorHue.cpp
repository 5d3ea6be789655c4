/*
 * Converts between red, green, blue and hue, saturation, value by splitting the colour circle into
 * six sectors. Alpha passes through unchanged both ways.
 */
#include "motion/ColorHue.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Random.h"

namespace Quarn {

// For (1, 0, 0.5) the maximum is red and the range 1, so the sector is -0.5, wrapped to 5.5, and h
// is about 0.917.
ColorHue::ColorHue(Color color) : a(color.a) {
    float max = std::max({color.r, color.g, color.b});
    float min = std::min({color.r, color.g, color.b});
    float range = max - min;
    v = max;
    // Black would divide by zero here, so its saturation is set to 0.
    s = max > 0.0f ? range / max : 0.0f;
    // Greys have no hue, and the divisions below need a range above zero.
    if (range <= 0.0f) {
        h = 0.0f;
        return;
    }
    float sector;
    if (max == color.r) {
        sector = (color.g - color.b) / range;
        if (sector < 0.0f) sector += 6.0f;
    } else if (max == color.g) {
        sector = 2.0f + (color.b - color.r) / range;
    } else {
        sector = 4.0f + (color.r - color.g) / range;
    }
    h = sector / 6.0f;
}

Color ColorHue::ToRGBA() const {
    Color out{v, v, v, a};
    if (s != 0.0f) {
        // Hue wraps, so 1 gives the same red as 0 and -0.25 counts as 0.75.
        float sector = Mathf::Repeat(h, 1.0f) * 6.0f;
        float whole = std::floor(sector);
        float f = sector - whole;
        float p = v * (1.0f - s);
        float q = v * (1.0f - s * f);
        float t = v * (1.0f - s * (1.0f - f));
        // Sector 5.5 has f = 0.5; with s = v = 1 that makes p = 0 and q = 0.5, and the default
        // case returns (1, 0, 0.5).
        switch (static_cast<int>(whole) % 6) {
            case 0:
                out = {v, t, p, a};
                break;
            case 1:
                out = {q, v, p, a};
                break;
            case 2:
                out = {p, v, t, a};
                break;
            case 3:
                out = {p, q, v, a};
                break;
            case 4:
                out = {t, p, v, a};
                break;
            default:
                out = {v, p, q, a};
                break;
        }
    }
    if (!hdr) {
        out.r = Mathf::Clamp01(out.r);
        out.g = Mathf::Clamp01(out.g);
        out.b = Mathf::Clamp01(out.b);
    }
    return out;
}

ColorHue ColorHue::Random() {
    // Drawn in this order so a seeded run gives the same colour.
    float hue = Engine::Random::Value();
    float saturation = Engine::Random::Value();
    float value = Engine::Random::Value();
    return {hue, saturation, value, 1.0f};
}

}  // namespace Quarn
