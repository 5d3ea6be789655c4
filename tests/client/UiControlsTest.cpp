// The window client's drawing of the controls' states, off the screen: a scroll view's clip, a
// slider's fill and the keyboard's focus frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "client/Client.h"
#include "engine/ui/Button.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiNavigation.h"
#include "support/GlUnderSanitizer.h"
#include "support/OffscreenClient.h"
#include "support/WorldFixture.h"

namespace Quarn::Client {
namespace {

using namespace Engine;

using UiControlsTest = OffscreenClientTest;

bool Near(Color32 a, Color32 b) {
    return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
}

TEST_F(UiControlsTest, AScrollViewClipsItsContentASliderFillsToItsValueAndTheFocusIsFramed) {
    // In the 160 by 120 frame: a 60 by 40 viewport at (10, 10) over red content twice as tall
    // that hangs below it; a slider at 90..150 x 10..30 at half; a button at 90..150 x 70..100.
    LoadText(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "View", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
           "anchoredPosition": [10, 10], "sizeDelta": [60, 40]},
          {"type": "ScrollView", "content": "Canvas/View/Content"}], "children": [
          {"name": "Content", "components": [
            {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
             "sizeDelta": [0, 80]},
            {"type": "Image", "color": [1, 0, 0]}]}]},
        {"name": "Volume", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
           "anchoredPosition": [120, 20], "sizeDelta": [60, 20]},
          {"type": "Image", "color": [0.5, 0.5, 0.5]},
          {"type": "Slider", "value": 0.5}]},
        {"name": "Play", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
           "anchoredPosition": [120, 85], "sizeDelta": [60, 30]},
          {"type": "Image"},
          {"type": "Button"}]}]}]})");
    UiNavigation::Select(World::Get().Find("Canvas/Play")->GetComponent<Selectable>(), true);
    client->DrawFrame();
    const Texture2D frame = client->ReadPixels();
    const Color32 background = frame.GetPixel32(5, 5);
    const Color32 red{255, 0, 0, 255}, fill{77, 158, 255, 255}, focus{255, 204, 38, 255};
    const struct {
        int x, y;
        Color32 colour;
        const char* what;
    } cases[] = {
        {40, 30, red, "the content inside the viewport"},
        {40, 5, background, "the content below the viewport, clipped"},
        {105, 20, fill, "the slider's fill, left of its value"},
        {87, 85, focus, "the focus frame left of the button"},
        {120, 103, focus, "the focus frame above the button"},
    };
    for (const auto& c : cases) {
        const Color32 p = frame.GetPixel32(c.x, c.y);
        EXPECT_TRUE(Near(p, c.colour))
            << c.what << ": " << int{p.r} << "," << int{p.g} << "," << int{p.b};
    }
    EXPECT_FALSE(Near(frame.GetPixel32(135, 20), fill)) << "right of the value, no fill";

    // The pointer in use hides the frame.
    UiNavigation::PointerUsed();
    client->DrawFrame();
    EXPECT_FALSE(Near(client->ReadPixels().GetPixel32(87, 85), focus));
}

}  // namespace
}  // namespace Quarn::Client
