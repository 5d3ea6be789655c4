// Game pads through SDL's virtual joystick, without a window: one plugged in while running works
// from that frame, its sticks and triggers read as the game's axes, and unplugged it lets go of
// everything.
#include <SDL.h>
#include <gtest/gtest.h>

#include "client/Pads.h"
#include "engine/input/Input.h"
#include "support/VirtualPad.h"
#include "support/WorldFixture.h"

namespace Quarn::Client {
namespace {

using namespace Engine;

using Testing::VirtualPad;

class PadsTest : public Testing::WorldTest {
protected:
    PadsTest() {
        Input::Install();
        AxisSettings vertical;
        vertical.name = "Vertical";
        vertical.padAxis = *Input::PadAxisIndex("RightTrigger");
        vertical.padAxisNegative = *Input::PadAxisIndex("LeftTrigger");
        Input::Configure({vertical});
    }
    // The pads' events of this frame, then the frame.
    void Frame() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) pads.Handle(e);
        world.Frame();
    }
    Pads pads;
};

TEST_F(PadsTest, APadPluggedInWhilePlayingWorksAtOnceAndUnpluggedLetsGo) {
    Frame();
    EXPECT_EQ(Input::PadCount(), 0);
    VirtualPad pad;
    ASSERT_NE(pad.joystick, nullptr) << SDL_GetError();
    // What it holds when it comes counts at once (a virtual pad's values reach SDL one pump
    // after they are set).
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    pad.Button(SDL_CONTROLLER_BUTTON_B, true);
    Frame();
    ASSERT_EQ(Input::PadCount(), 1);
    Frame();
    EXPECT_EQ(Input::PadId(0), pad.id);
    EXPECT_EQ(pads.openCount(), 1);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), -1);
    EXPECT_TRUE(Input::GetKey("PadB"));

    // Sticks read up and right positive, triggers 0..1.
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);  // SDL's up
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    pad.Button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
    Frame();
    EXPECT_EQ(Input::GetPadAxis(pad.id, "LeftX"), 1);
    EXPECT_EQ(Input::GetPadAxis(pad.id, "LeftY"), 1);
    EXPECT_EQ(Input::GetPadAxis(pad.id, "LeftTrigger"), 0);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1);
    EXPECT_TRUE(Input::GetKey("PadRightShoulder"));
    EXPECT_TRUE(Input::GetKey("PadB"));

    pad.Unplug();
    Frame();
    EXPECT_EQ(Input::PadCount(), 0);
    EXPECT_EQ(pads.openCount(), 0);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0);
    EXPECT_EQ(Input::GetPadAxis(pad.id, "LeftX"), 0);
    EXPECT_TRUE(Input::GetKeyUp("PadB"));
    EXPECT_FALSE(Input::GetKey("PadRightShoulder"));
}

TEST(PadNames, EveryButtonAndAxisOfAControllerHasTheEnginesName) {
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
        const char* name = PadButtonName(b);
        const bool engineHasIt =
            b != SDL_CONTROLLER_BUTTON_GUIDE && b <= SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
        ASSERT_EQ(name != nullptr, engineHasIt) << b;
        if (name) {
            EXPECT_TRUE(Input::KeyIndex(name)) << name;
        }
    }
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a)
        EXPECT_TRUE(Input::PadAxisIndex(PadAxisName(a))) << a;
    EXPECT_STREQ(PadButtonName(SDL_CONTROLLER_BUTTON_DPAD_LEFT), "PadLeft");
    EXPECT_EQ(PadAxisValue(SDL_CONTROLLER_AXIS_RIGHTY, 32767), -1);
    EXPECT_EQ(PadAxisValue(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0), 0);
}

}  // namespace
}  // namespace Quarn::Client
