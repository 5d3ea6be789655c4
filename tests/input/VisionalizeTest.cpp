// Gauges that show an axis as the vehicle receives it.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "input/InputFixture.h"
#include "input/MnInputTouch.h"
#include "input/Visionalize.h"
#include "support/ExpectNear.h"

namespace Quarn::Testing {
namespace {

using namespace Engine;
using Engine::Testing::ExpectNear;

// The fixed frame of 0.02 s makes the easing predictable: a gauge covers lerpSpeed * 0.02 of its
// gap in a frame.
class GaugeTest : public GameInputTest {
protected:
    GaugeTest() { UseStepsOf20Ms(); }
    template <class T>
    T& Gauge(const char* axis, float multiplier = 1) {
        auto& g = GameObject::Create("Gauge").AddComponent<T>();
        g.nameAxis = axis;
        g.multiplier = multiplier;
        return g;
    }
};

// The gauges ease towards the axis times the multiplier, and differ in what they drive: a
// rotation, a position, a scale or an image's fill.
TEST_F(GaugeTest, EachKindShowsTheEasedValue) {
    MnInputTouch::KeySetValue("Horizontal", 1);
    auto& rotate = Gauge<VisionalizeRotate>("Horizontal", -480);
    // X and Y start away from 0 to show that the gauge writes Z and leaves the other two alone.
    rotate.transform().SetLocalEulerAngles({10, 20, 0});
    world.Frame();
    // 4 a second over a frame of 0.02 s: 8 % of the gap.
    EXPECT_NEAR(rotate.valueSmooth(), -480 * 0.08f, 1e-3f);
    // After 300 frames 0.92^300 of the gap is left, about 1e-11.
    world.Run(300);
    EXPECT_NEAR(rotate.valueSmooth(), -480, 1e-2f);
    const Vector3 e = rotate.transform().localEulerAngles();
    EXPECT_NEAR(e.x, 10, 1e-3f);
    EXPECT_NEAR(e.y, 20, 1e-3f);
    EXPECT_NEAR(e.z, 240, 1e-2f) << "-480 degrees about Z, read back in 0..360";

    MnInputTouch::KeySetValue("Vertical", -0.6f);
    auto& abs = Gauge<VisionalizeTranslate>("Vertical");
    // The sign is dropped, so -0.6 moves the object to y = 0.6, while x and z keep 3 and 4.
    abs.isAbs = true;
    abs.transform().SetLocalPosition({3, 0, 4});
    MnInputTouch::KeySetValue("Gear", 2);
    auto& scale = Gauge<VisionalizeScale>("Gear");
    scale.vectorMin = {1, 1, 1};
    scale.vectorMax = {2, 3, 4};
    GameObject& bar = GameObject::Create("Bar");
    auto& image = bar.AddComponent<Image>();
    // Sits on the same object as the image it fills. The multiplier of -1 turns the axis's -0.6
    // into a fill of 0.6.
    auto& fill = bar.AddComponent<VisionalizeFill>();
    fill.nameAxis = "Vertical";
    fill.multiplier = -1;
    world.Run(300);
    EXPECT_EQ(abs.value(), 0.6f);
    ExpectNear(abs.transform().localPosition(), {3, 0.6f, 4});
    // A value above 1 stops at the top.
    ExpectNear(scale.transform().localScale(), {2, 3, 4});
    EXPECT_NEAR(image.fillAmount(), 0.6f, 1e-4f);
}

// The anchors alone span 300 pixels, but the gauge wants 0.6 * 100 = 60. It must reach that
// through the rectangle's size, since moving the anchors would change the layout.
TEST_F(GaugeTest, AHeightGaugeKeepsItsAnchors) {
    MnInputTouch::KeySetValue("Vertical", 0.6f);
    Canvas& canvas = MakeCanvas();
    // Anchored over the lower half of a 600 pixel screen.
    auto& bar =
        Make<VisionalizeHeight>("Bar", canvas, {.anchorMin = {0, 0}, .anchorMax = {0, 0.5f}});
    bar.nameAxis = "Vertical";
    bar.multiplier = 100;
    // 1000 * 0.02 is far above 1, so a single frame closes the gap.
    bar.lerpSpeed = 1000;
    world.Frame();
    auto* rect = bar.gameObject().GetComponent<RectTransform>();
    EXPECT_NEAR(rect->ScreenRect().height, 60, 1e-3f);
    EXPECT_EQ(rect->anchorMax(), Vector2(0, 0.5f));
}

// Both axes at 1 make a vector of length 1.414. It is cut to length 1 before scaling, so each part
// is 50 / 1.414 = 35.355 and not 50.
TEST_F(GaugeTest, AJoystickKnobStaysWithinItsReach) {
    MnInputTouch::KeySetValue("Horizontal", 1);
    MnInputTouch::KeySetValue("Vertical", 1);
    auto& knob = GameObject::Create("Knob").AddComponent<VisionalizeJoystick>();
    knob.nameAxisX = "Horizontal";
    knob.nameAxisY = "Vertical";
    knob.multiplier = 50;
    world.Run(300);
    ExpectNear(knob.transform().localPosition(), {35.355f, 35.355f, 0}, 1e-2f);
}

// The gauge finds the Slider on its own object. A lerpSpeed of 50 covers the whole gap in one
// frame, 50 * 0.02 = 1, and the slider shows 1 * 0.5.
TEST_F(GaugeTest, ScenesSetTheGaugesAndTheirWidgets) {
    LoadText(R"({"objects": [{"name": "Speed", "components": [
        {"type": "RectTransform"},
        {"type": "Slider"},
        {"type": "VisionalizeSlider", "nameAxis": "Vertical", "multiplier": 0.5, "lerpSpeed": 50}]}]})");
    MnInputTouch::KeySetValue("Vertical", 1);
    world.Run(5);
    EXPECT_NEAR(world.Find("Speed")->GetComponent<Slider>()->value(), 0.5f, 1e-4f);
}

}  // namespace
}  // namespace Quarn::Testing
