// A person's drive, end to end: the window client off the screen plays the test drive for three
// seconds with a virtual pad whose left trigger is held from the start. The pad takes the car
// from the script and backs it away from the start, which the script never does, and the
// display's speed and gear follow.
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>

#include "BuildPaths.h"
#include "client/Client.h"
#include "engine/input/Input.h"
#include "engine/input/InputSettings.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Text.h"
#include "support/GlUnderSanitizer.h"
#include "support/OffscreenClient.h"
#include "support/VirtualPad.h"
#include "support/WorldFixture.h"
#include "vehicle/Vehicle.h"

namespace Quarn::Client {
namespace {

using namespace Engine;

class PadDriveTest : public OffscreenClientTest {
protected:
    void Configure(ClientOptions& options) override {
        // A window off the screen never has the focus, without which SDL holds back the pads.
        ::setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
        options.window.width = 320;
        options.window.height = 180;
        options.frames = 180;
    }
};

TEST_F(PadDriveTest, AVirtualPadReversesTheTestDrivesCarAndTheDisplayFollows) {
    Content::SetRoot(TARNWICK_SOURCE_DIR "/content");
    Physics::LoadSettings();
    InputSettings::Load();
    Input::Install();
    BuildScene(ParseSceneFile("levels/TestDrive.json"), 0);
    GameObject* car = world.Find("Car");
    Text* speed = world.Find("HUD/Dial/Speed")->GetComponent<Text>();
    Text* gear = world.Find("HUD/Dial/Gear")->GetComponent<Text>();
    ASSERT_TRUE(car && speed && gear);
    const float startZ = car->transform().position().z;

    // Plugged in before the first frame, the pad is found by the client's first pump.
    Testing::VirtualPad pad;
    ASSERT_NE(pad.joystick, nullptr) << SDL_GetError();
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);

    const std::atomic<bool> stop{false};
    EXPECT_TRUE(client->Run(stop));
    EXPECT_EQ(Input::PadCount(), 1);
    EXPECT_TRUE(log.Contains(LogType::Log, "PlayerDriver: the player drives Car from 0.0"));
    EXPECT_LT(car->transform().position().z, startZ - 1) << "it backed away";
    EXPECT_LT(car->GetComponent<Vehicle::Vehicle>()->speedKmh(), -5);
    EXPECT_NE(speed->text(), "0");
    EXPECT_EQ(gear->text(), "R");
}

}  // namespace
}  // namespace Quarn::Client
