// The screenshot tests' comparison: what it lets through and what it catches.
#include <gtest/gtest.h>

#include "support/ImageDiff.h"

namespace Quarn::Testing {
namespace {

using Engine::Color32;
using Engine::Texture2D;

// A grey picture with a dark box.
Texture2D Scene(int boxX, bool box = true, int shift = 0) {
    Texture2D t(200, 100, false);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) {
            // The box spans 20 by 20 pixels with its far edges left out: for boxX 90, x runs from
            // 90 to 109 and y from 40 to 59.
            const bool inBox = box && x >= boxX && x < boxX + 20 && y >= 40 && y < 60;
            const auto v = static_cast<std::uint8_t>((inBox ? 30 : 180) + shift);
            t.SetPixel32(x, y, Color32{v, v, v, 255});
        }
    return t;
}

TEST(ImageDiff, SmallChangesEverywherePassAndAMissingOrMovedObjectFails) {
    const Texture2D reference = Scene(90);
    struct Case {
        const char* what;
        Texture2D actual;
        bool matches;
    };
    // A shift of 2 turns 180 into 182 and 30 into 32 across the whole picture and must still
    // match. The box moved to 130 does not overlap the one at 90, so 800 pixels change, twice as
    // many as when it is missing.
    const Case cases[] = {
        {"the same picture", Scene(90), true},
        {"every pixel a little brighter", Scene(90, true, 2), true},
        {"the box missing", Scene(90, false), false},
        {"the box moved", Scene(130), false},
        {"another size", Texture2D(100, 100, false), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ImageDifference d = CompareImages(reference, c.actual);
        EXPECT_EQ(d.Matches(), c.matches) << d.changed << " changed, mean " << d.meanDifference;
    }
    // The difference picture marks the changed pixels.
    const ImageDifference missing = CompareImages(reference, Scene(90, false));
    // The box's 20 * 20 pixels go from 30 to 180. Below, (95, 50) lies inside it and (10, 10) in
    // the unchanged background.
    EXPECT_EQ(missing.changed, 400);
    EXPECT_EQ(missing.picture.GetPixel32(95, 50), (Color32{255, 0, 0, 255}));
    EXPECT_NE(missing.picture.GetPixel32(10, 10), (Color32{255, 0, 0, 255}));
}

}  // namespace
}  // namespace Quarn::Testing
