// The steering wheel, the smoother, the drag relay and the microphone's axis.
#include <gtest/gtest.h>

#include <vector>

#include "core/MnTime.h"
#include "engine/input/Microphone.h"
#include "engine/ui/Image.h"
#include "input/InputFixture.h"
#include "input/InputSmooth.h"
#include "input/InputWheel.h"
#include "input/MnInput.h"
#include "input/MnInputMicrophone.h"
#include "input/MnInputTouch.h"
#include "input/OnPointerDrag.h"
#include "input/xMicrophone.h"

namespace Quarn::Testing {
namespace {

using namespace Engine;

// A point on a circle of 100 pixels about the wheel's centre, at an angle anticlockwise from
// the right.
PointerEventData At(Vector2 centre, float degrees) {
    // Only the position is filled in. About (400, 300), 10 degrees gives roughly (498.5, 317.4).
    PointerEventData d;
    const float r = degrees * Mathf::Deg2Rad;
    d.position = centre + Vector2{std::cos(r), std::sin(r)} * 100;
    return d;
}

// The wheel sums the angle between successive drag points, anticlockwise positive, and publishes
// the negated sum divided by 480, within -1..1. The handlers are called directly and write at
// once, so no frame is run.
TEST_F(GameInputTest, TheWheelTurnsFromTheAxisItFindsAndCentresOnRelease) {
    GameObject& g = GameObject::Create("Wheel");
    g.transform().SetPosition({400, 300, 0});
    auto& wheel = g.AddComponent<InputWheel>();
    wheel.key = "Horizontal";
    const Vector2 centre{400, 300};
    // An axis already at 0.5 makes the wheel start at -0.5 * 480 = -240 instead of 0, so taking
    // hold of it does not make the steering jump.
    MnInputTouch::KeySetValue("Horizontal", 0.5f);

    wheel.OnPointerDown(At(centre, 10));
    EXPECT_EQ(wheel.angleTotalDelta(), -240);
    EXPECT_EQ(MnInput::KeyGetValue("Horizontal"), 0.5f);

    // Across the right, where 360 wraps to 0: small steps, not a jump of almost a turn.
    const struct { float to, total; } drags[] = {{350, -260}, {20, -230}, {340, -270}};
    // Each step takes the short way round: 10 to 350 is -20, 350 to 20 is +30, and 20 to 340 is
    // -40, which gives -260, -230 and -270.
    for (const auto& d : drags) {
        wheel.OnDrag(At(centre, d.to));
        EXPECT_NEAR(wheel.angleTotalDelta(), d.total, 1e-3f) << d.to;
    }
    EXPECT_NEAR(MnInput::KeyGetValue("Horizontal"), 270.0f / 480, 1e-5f) << "clockwise is right";

    // Past full lock it stops, and turning back counts at once.
    for (float a = 320; a >= -400; a -= 20) wheel.OnDrag(At(centre, std::fmod(a + 720, 360)));
    // The sweep asks for 37 steps of -20 degrees, which would end at -1010 without the stop.
    EXPECT_EQ(wheel.angleTotalDelta(), -480);
    EXPECT_EQ(MnInput::KeyGetValue("Horizontal"), 1);
    // The sweep ended at 320, so this is +20 from the stop. Had the overshoot been stored, the
    // wheel would still sit at full lock.
    wheel.OnDrag(At(centre, 340));
    EXPECT_NEAR(wheel.angleTotalDelta(), -460, 1e-3f);

    wheel.OnPointerUp(At(centre, 340));
    // Release clears the axis and the sum together; a sum left behind would disagree with the
    // axis.
    EXPECT_EQ(MnInputTouch::keys["Horizontal"], 0);
    EXPECT_EQ(wheel.angleTotalDelta(), 0);
}

TEST_F(GameInputTest, TheSmootherEasesThenSnapsAndStopsOnceThere) {
    UseStepsOf20Ms();
    // With lerpSpeed 10, a step of 0.02 s covers 10 * 0.02 = 0.2 of the remaining gap.
    MnTime::deltaTime = 0.02f;
    auto& smooth = GameObject::Create("Smooth").AddComponent<InputSmooth>();
    smooth.key = "Vertical";
    smooth.lerpSpeed = 10;
    smooth.SetValue(1);
    std::vector<float> seen;
    // The enabled test comes before the frame, so the frame in which the smoother turns itself off
    // is still recorded.
    for (int i = 0; i < 12 && smooth.enabled(); ++i) {
        world.Frame();
        seen.push_back(MnInputTouch::keys["Vertical"]);
    }
    // The gap falls below 0.1 at the eleventh step; the twelfth finds nothing to do.
    const std::vector<float> expected = {0.2f,      0.36f,      0.488f,     0.5904f,
                                         0.67232f,  0.737856f,  0.7902848f, 0.83222784f,
                                         0.865782f, 0.8926258f, 1,          1};
    // Asserted, because the loop below indexes both lists by the size of one. The gap is 0.8^10 =
    // 0.107 after ten steps and would be 0.086 after eleven, which is where it snaps to 1.
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], expected[i], 1e-5f) << i;
    EXPECT_FALSE(smooth.enabled());

    // A value already reached: the next step turns it off and writes nothing.
    MnInputTouch::KeySetValue("Vertical", 0.25f);
    // The smoother goes by its own value, which is 1 already, and not by the 0.25 in the table.
    smooth.SetValue(1);
    world.Frame();
    EXPECT_FALSE(smooth.enabled());
    EXPECT_EQ(MnInputTouch::keys["Vertical"], 0.25f);
}

TEST_F(GameInputTest, TheDragRelayReportsThePointersMovementScaled) {
    Canvas& canvas = MakeCanvas();
    // The pad covers x 200 to 600 and y 100 to 500, so the pointer stays on it throughout.
    auto& drag = Make<OnPointerDrag>("Pad", canvas, {.size = {400, 400}});
    drag.gameObject().AddComponent<Image>();
    drag.multiplierX = -1;
    drag.multiplierY = 2;
    std::vector<float> xs, ys;
    drag.onDeltaX.AddListener(&xs, [&](float v) { xs.push_back(v); });
    drag.onDeltaY.AddListener(&ys, [&](float v) { ys.push_back(v); });

    PointerInput::Down(0, {400, 300});
    world.Frame();
    PointerInput::Move(0, {430, 310});
    world.Frame();
    PointerInput::Move(0, {450, 310});
    world.Frame();
    // The relay reports the old position minus the new, times the multiplier: (400 - 430) * -1 =
    // 30 and (300 - 310) * 2 = -20. The press itself reports 0.
    EXPECT_EQ(xs, (std::vector<float>{0, 30, 20})) << "right is positive with multiplier -1";
    EXPECT_EQ(ys, (std::vector<float>{0, -20, 0}));
}

TEST_F(GameInputTest, TheMicrophonesLoudnessIsAnAxisOfItsOwn) {
    UseStepsOf20Ms();
    auto& meter = GameObject::Create("Meter").AddComponent<xMicrophone>();
    // Loudness is the square of a sample, 0.5 * 0.5 = 0.25; with equal samples the average and the
    // maximum agree.
    meter.dataSample().assign(128, 0.5f);
    meter.Calculate();
    EXPECT_EQ(meter.valueAverage, 0.25f);
    EXPECT_EQ(meter.valueMax, 0.25f);

    // Heard through the device, every frame; silence where there is none.
    meter.SetEnabled(false);
    GameObject& g = GameObject::Create("Manager");
    auto& manager = g.AddComponent<MnInputMicrophone>();
    manager.microphone = &meter;
    // The root, so that the squared samples give a loudness of 0.3. The meter is off here and
    // keeps the samples it is handed.
    const float loud = std::sqrt(0.3f);
    meter.dataSample().assign(128, loud);
    meter.Calculate();
    world.Run(100);
    EXPECT_NEAR(AxisValue(MnInputMicrophone::keys, "Jump"), 0.3f, 1e-5f);
    EXPECT_EQ(MnInput::KeyGetValue("Jump"), 0) << "the input lookup does not read it";
    // 0.3 * 5 = 1.5 is held at 1.
    manager.sens = 5;
    world.Run(2);
    EXPECT_EQ(AxisValue(MnInputMicrophone::keys, "Jump"), 1);

    manager.sens = 1;
    // A forced reset takes the present loudness of 0.3 as the reference. The next samples give 0.1
    // * 0.1 = 0.01, which lies below it and reads 0, not a negative value.
    manager.ResetAxes(true);
    meter.dataSample().assign(128, 0.1f);
    meter.Calculate();
    world.Run(20);
    EXPECT_EQ(AxisValue(MnInputMicrophone::keys, "Jump"), 0) << "below the reference is silence";

    meter.dataSample().assign(128, 1.0f);
    meter.Calculate();
    world.Run(20);
    EXPECT_GT(AxisValue(MnInputMicrophone::keys, "Jump"), 0.5f);
    // Deactivating the object clears the axis at once, without a frame.
    g.SetActive(false);
    EXPECT_EQ(AxisValue(MnInputMicrophone::keys, "Jump"), 0);

    // Switched on, the meter fetches the device's samples and calculates by itself during the
    // frame.
    meter.SetEnabled(true);
    Microphone::SetDevices({"Built-in"});
    std::vector<float> heard(256, 0.5f);
    Microphone::InjectSamples(heard);
    world.Frame();
    EXPECT_EQ(meter.valueAverage, 0.25f);
}

}  // namespace
}  // namespace Quarn::Testing
