#pragma once
// A tolerant comparison of two pictures of the same size, for screenshot tests: a pixel counts
// as changed when one of its channels moved by more than `threshold`; pictures match when few
// pixels changed and the mean difference is small. A shader that moves every pixel a little
// passes; an object that is missing or moved fails. The difference picture shows the changed
// pixels in red over a faded copy of the new picture.
#include <algorithm>
#include <cstdlib>

#include "engine/image/Texture.h"

namespace Quarn::Testing {

struct ImageDifference {
    bool sameSize = false;
    long long changed = 0;        // pixels
    double changedShare = 1;      // of all pixels
    double meanDifference = 255;  // per channel, 0..255
    Engine::Texture2D picture{1, 1, false};

    // At most 0.4% of the pixels changed, and the mean difference is below 3 of 255.
    bool Matches() const { return sameSize && changedShare <= 0.004 && meanDifference < 3; }
};

inline ImageDifference CompareImages(const Engine::Texture2D& expected,
                                     const Engine::Texture2D& actual, int threshold = 40) {
    ImageDifference d;
    d.sameSize = expected.width() == actual.width() && expected.height() == actual.height();
    if (!d.sameSize) return d;
    d.picture = Engine::Texture2D(actual.width(), actual.height(), false);
    const auto e = expected.Pixels();
    const auto a = actual.Pixels();
    auto out = d.picture.Pixels();
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const int dr = std::abs(e[i].r - a[i].r), dg = std::abs(e[i].g - a[i].g),
                  db = std::abs(e[i].b - a[i].b);
        sum += dr + dg + db;
        if (std::max({dr, dg, db}) > threshold) {
            ++d.changed;
            out[i] = {255, 0, 0, 255};
        } else {
            const auto grey = static_cast<std::uint8_t>((a[i].r + a[i].g + a[i].b) / 12 + 32);
            out[i] = {grey, grey, grey, 255};
        }
    }
    const auto count = static_cast<double>(a.size());
    d.changedShare = static_cast<double>(d.changed) / count;
    d.meanDifference = sum / (3 * count);
    return d;
}

}  // namespace Quarn::Testing
