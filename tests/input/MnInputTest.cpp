// The merged lookup of an axis, the touch table, press controls and settable values, and tilt.
#include <gtest/gtest.h>

#include "engine/platform/Device.h"
#include "engine/ui/Image.h"
#include "input/InputFixture.h"
#include "input/InputHelper.h"
#include "input/InputPress.h"
#include "input/MnInput.h"
#include "input/MnInputGyro.h"
#include "input/MnInputTouch.h"

namespace Quarn::Testing {
namespace {

using namespace Engine;

// The lookup tries touch, then hardware, then tilt, and takes the first value that differs from
// exactly 0. There is no threshold: a touch of 1e-6 still hides a hardware reading of -0.7.
TEST_F(GameInputTest, TheFirstSourceThatIsNotZeroWins) {
    for (const char* axis : {"Horizontal", "Vertical", "Jump", "Gear"})
        EXPECT_EQ(MnInput::KeyGetValue(axis), 0) << axis;

    const struct {
        float touch, hardware, tilt, read;
    } cases[] = {
        {0, 0, 0.4f, 0.4f},
        {0, -0.7f, 0.4f, -0.7f},
        {1e-6f, -0.7f, 0.4f, 1e-6f},
        {-0.2f, 0.9f, 0.4f, -0.2f},
        {0, 0, 0, 0},
        {0, 0, -1, -1},
    };
    for (const auto& c : cases) {
        // A touch of 0 is written too, so a row never inherits the value of the row before it.
        MnInputTouch::KeySetValue("Vertical", c.touch);
        MnInputGyro::keys["Vertical"] = c.tilt;
        Input::InjectAxis("Vertical", c.hardware);
        world.Frame();
        EXPECT_EQ(MnInput::KeyGetValue("Vertical"), c.read)
            << c.touch << " " << c.hardware << " " << c.tilt;
    }
    // This count must come before the read of "Boost", which logs on purpose.
    EXPECT_EQ(log.lines().size(), 0u);

    // A name that no settings have reads 0, with one warning however often it is read.
    MnInputTouch::KeySetValue("Boost", 0);
    // The entry just set holds 0, so it does not end the search; the name goes on to the later
    // sources and is found unknown there.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(MnInput::KeyGetValue("Boost"), 0);
    EXPECT_EQ(log.Count(LogType::Warning), 1);
}

// Adding needs a name that is already in the table, while a reset zeroes the values and leaves the
// names. That is why a control can go on adding after a level change.
TEST_F(GameInputTest, TheTouchTableKeepsItsNamesThroughAReset) {
    EXPECT_FALSE(MnInputTouch::KeyAddValue("Gear", 1));
    EXPECT_TRUE(
        log.Has(LogType::Error,
                "MnInputTouch.KeyAddValue: \"Gear\" was never set, so nothing is added to it"));
    // Asked with count, because operator[] would insert the very entry that must be missing.
    EXPECT_EQ(MnInputTouch::keys.count("Gear"), 0u);

    MnInputTouch::KeySetValue("Gear", 1);
    MnInputTouch::KeySetValue("", 2);  // any text names an axis
    EXPECT_TRUE(MnInputTouch::KeyAddValue("Gear", 0.5f));
    EXPECT_EQ(AxisValue(MnInputTouch::keys, "Gear"), 1.5f);

    // The manager resets the table when its level goes, and only then.
    GameObject& manager = GameObject::Create("MnInputTouch");
    manager.AddComponent<MnInputTouch>();
    world.Frame();
    EXPECT_EQ(AxisValue(MnInputTouch::keys, "Gear"), 1.5f);
    Destroy(manager);
    world.Frame();
    // Both "Gear" and the empty name survive.
    EXPECT_EQ(MnInputTouch::keys.size(), 2u);
    EXPECT_EQ(AxisValue(MnInputTouch::keys, "Gear"), 0);
    // Works without a new KeySetValue because the name was kept: 0 - 1 = -1.
    EXPECT_TRUE(MnInputTouch::KeyAddValue("Gear", -1));
    EXPECT_EQ(MnInput::KeyGetValue("Gear"), -1);
}

// Both controls write to one entry of the touch table: a press stores the control's valueTarget
// and a release stores 0. Nothing adds the two up, so the latest write decides.
TEST_F(GameInputTest, PressControlsHoldTheirValueUntilTheTouchLetsGo) {
    Canvas& canvas = MakeCanvas();
    // Positions count from the canvas centre at (400, 300), so the two controls lie at x = 200 and
    // x = 600, where the touches below land.
    auto& pedal = Make<InputPress>("Pedal", canvas, {.position = {-200, 0}});
    pedal.key = "Vertical";
    auto& brake = Make<InputPress>("Brake", canvas, {.position = {200, 0}});
    brake.key = "Vertical";
    brake.valueTarget = -1;
    pedal.gameObject().AddComponent<Image>();
    brake.gameObject().AddComponent<Image>();
    // Set beforehand, so that an axis let go of reads 0.3 and can be told from one that merely
    // reads 0.
    MnInputGyro::keys["Vertical"] = 0.3f;  // the device is tilted
    const Vector2 onPedal{200, 300}, onBrake{600, 300}, offBoth{400, 550};

    PointerInput::Down(0, onPedal);
    world.Frame();
    EXPECT_EQ(MnInput::KeyGetValue("Vertical"), 1) << "the tilt is hidden";
    PointerInput::Down(1, onBrake);
    world.Frame();
    EXPECT_EQ(MnInput::KeyGetValue("Vertical"), -1) << "the last event wins";

    // A touch that slides off its control before it lifts still lets go of it; either release
    // writes 0 while the other is held, and tilt shows through again.
    PointerInput::Move(1, offBoth);
    PointerInput::Up(1, offBoth);
    world.Frame();
    EXPECT_EQ(brake.valueCurrent(), 0);
    // Pointer 0 still holds the pedal, but the shared entry is 0 now and the hardware reads 0, so
    // the lookup reaches the tilt.
    EXPECT_EQ(MnInput::KeyGetValue("Vertical"), 0.3f);

    // Switched off while held, it keeps what it wrote.
    PointerInput::Down(1, onBrake);
    world.Frame();
    brake.SetEnabled(false);
    world.Frame();
    EXPECT_EQ(MnInput::KeyGetValue("Vertical"), -1);
}

TEST_F(GameInputTest, ASettableValuePublishesItsSceneValueBeforeItsFirstFrame) {
    LoadText(R"({"objects": [{"name": "GearSource", "components": [
        {"type": "InputHelper", "key": "Gear", "valueCurrent": 1}]}]})");
    auto* helper = world.Find("GearSource")->GetComponent<InputHelper>();
    // Loading writes nothing to the table; the scene's 1 arrives with the first frame.
    EXPECT_EQ(MnInput::KeyGetValue("Gear"), 0);
    world.Frame();
    EXPECT_EQ(MnInput::KeyGetValue("Gear"), 1);
    // ValueAdd publishes at once, with no frame between: 1 - 2 = -1.
    helper->ValueAdd(-2);
    EXPECT_EQ(MnInput::KeyGetValue("Gear"), -1);
}

// Runs the tilt component on a pretended phone with a gyroscope. The override must precede the
// component, which switches itself off on a device without one.
class TiltTest : public GameInputTest {
protected:
    TiltTest() {
        DeviceInfo phone;
        phone.supportsGyroscope = true;
        Device::Override(phone);
        UseStepsOf20Ms();
    }
    MnInputGyro& Make(bool calibrateAuto = false) {
        auto& gyro = GameObject::Create("Gyro").AddComponent<MnInputGyro>();
        // As the driving display does when the tilt mode is chosen.
        gyro.SetEnabled(false);
        // Calibration happens on enabling, so the flag has to be set while the component is off.
        gyro.calibrateAuto = calibrateAuto;
        gyro.SetEnabled(true);
        return gyro;
    }
    // The injected reading stays in force after these frames, so a later world.Run goes on easing
    // towards it.
    void Hold(Vector3 acceleration, int frames = 1) {
        Input::InjectAcceleration(acceleration);
        world.Run(frames);
    }
    static float Tilt(const char* axis) { return AxisValue(MnInputGyro::keys, axis); }
};

TEST_F(TiltTest, ASteadyReadingSettlesItsAxes) {
    MnInputGyro& gyro = Make();
    // X feeds "Horizontal" and Z feeds "Vertical" by default. After two frames one step has
    // counted: 0.3 * 0.2 = 0.06.
    Hold({0.3f, 0.8f, -0.5f}, 2);
    // One physics step a frame, each a fifth of the way; the first step saw no reading yet.
    EXPECT_NEAR(Tilt("Horizontal"), 0.3f * 0.2f, 1e-6f);
    // A hundred more steps leave 0.8^100 of the gap, about 2e-10, far below the tolerance.
    world.Run(100);
    EXPECT_NEAR(Tilt("Horizontal"), 0.3f, 1e-5f);
    EXPECT_NEAR(Tilt("Vertical"), -0.5f, 1e-5f);
    EXPECT_EQ(MnInputGyro::keys.size(), 2u) << "nothing for Y";
    EXPECT_NEAR(MnInput::KeyGetValue("Horizontal"), 0.3f, 1e-5f);

    // With sens 2 the reading of 0.6 asks for 1.2, which is held at 1. Clearing a key ends the
    // writing but does not remove its entry.
    gyro.sens = 2;
    gyro.keyAxisY = "Gear";
    gyro.keyAxisX.clear();
    Hold({0.6f, 0.6f, -0.6f}, 100);
    EXPECT_NEAR(Tilt("Horizontal"), 0.3f, 1e-5f) << "no longer written: its last value stays";
    EXPECT_EQ(Tilt("Gear"), 1) << "saturates";
    EXPECT_EQ(Tilt("Vertical"), -1);

    // Disabling zeroes the axes being written at once, without waiting for a frame.
    gyro.SetEnabled(false);
    EXPECT_EQ(Tilt("Gear"), 0);
    EXPECT_EQ(Tilt("Vertical"), 0);
}

TEST_F(TiltTest, CalibrationTakesThePoseAtEnableAsLevel) {
    // The pose must be injected before the component is made, since enabling it records the level.
    Hold({0.4f, -0.7f, 0.6f});
    MnInputGyro& gyro = Make(true);
    world.Run(50);
    EXPECT_NEAR(Tilt("Horizontal"), 0, 1e-6f);
    EXPECT_NEAR(Tilt("Vertical"), 0, 1e-6f);
    // Axes now read the difference from that level: 0.5 - 0.4 = 0.1 and 0.4 - 0.6 = -0.2.
    Hold({0.5f, -0.7f, 0.4f}, 100);
    EXPECT_NEAR(Tilt("Horizontal"), 0.1f, 1e-5f);
    EXPECT_NEAR(Tilt("Vertical"), -0.2f, 1e-5f);

    gyro.calibrateAuto = false;
    gyro.ResetAxes(false);
    world.Run(10);
    EXPECT_NEAR(Tilt("Horizontal"), 0.1f, 1e-5f) << "without calibrateAuto only a forced one acts";
    // Forced, it takes the present pose as level, so the axis eases from 0.1 back to 0.
    gyro.ResetAxes(true);
    world.Run(100);
    EXPECT_NEAR(Tilt("Horizontal"), 0, 1e-5f);
}

TEST_F(TiltTest, ADesktopHasNoTilt) {
    // Drops the phone that the fixture's constructor put in place.
    Device::ResetOverride();
    auto& gyro = GameObject::Create("Gyro").AddComponent<MnInputGyro>();
    world.Frame();
    EXPECT_FALSE(gyro.enabled());
    EXPECT_EQ(Tilt("Horizontal"), 0);
}

}  // namespace
}  // namespace Quarn::Testing
