// The keyboard's pedal: one signed hardware axis becomes the drive's pedal and gear axes.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "BuildPaths.h"
#include "engine/input/Input.h"
#include "input/InputPedal.h"
#include "input/MnInput.h"
#include "input/MnInputTouch.h"
#include "messenger/Messenger.h"
#include "support/WorldFixture.h"

namespace Quarn {
namespace {

using Engine::Input;

class InputPedalTest : public Engine::Testing::WorldTest {
protected:
    InputPedalTest() {
        Input::Reset();
        MnInputTouch::Reset();
    }
    ~InputPedalTest() override {
        MnInputTouch::Reset();
        Input::Reset();
    }
};

TEST_F(InputPedalTest, TheAxisSizeIsThePedalAndItsSignTheGearHeldWhenReleased) {
    InputPedal& pedal = Engine::GameObject::Create("Pedal").AddComponent<InputPedal>();
    const struct {
        float hardware, pedal, gear;
    } frames[] = {
        {0, 0, 1},          // forwards before any press
        {1, 1, 1},          // Up drives
        {0, 0, 1},          // released: the gear stays
        {-0.5f, 0.5f, -1},  // Down: the pedal backwards
        {0, 0, -1},        {-1, 1, -1}, {0.25f, 0.25f, 1},
    };
    for (const auto& f : frames) {
        SCOPED_TRACE(f.hardware);
        ASSERT_TRUE(Input::InjectAxis("Vertical", f.hardware));
        world.Frame();
        EXPECT_FLOAT_EQ(MnInput::KeyGetValue("Vertical"), f.pedal);
        EXPECT_FLOAT_EQ(MnInput::KeyGetValue("Gear"), f.gear);
    }
    // Switched off (another control mode), it leaves neither axis behind.
    pedal.SetEnabled(false);
    EXPECT_EQ(AxisValue(MnInputTouch::keys, "Gear"), 0);
    EXPECT_EQ(AxisValue(MnInputTouch::keys, "Vertical"), 0);
}

// The driving level's pedal object waits for the HUD's control mode to name it.
TEST_F(InputPedalTest, TheLevelsPedalTurnsOnOnlyInTheHardwareControlMode) {
    std::ifstream file(TARNWICK_SOURCE_DIR "/content/templates/drive/MissionPedal.json");
    WriteContent("templates/drive/MissionPedal.json",
                 std::string(std::istreambuf_iterator<char>(file), {}));
    LoadText(R"({"objects": [{"template": "templates/drive/MissionPedal.json"}]})");
    ASSERT_TRUE(log.lines().empty());
    Engine::GameObject& pedal = *world.Find("MissionPedal/Pedal");
    for (const char* mode : {"Gyro", "SteeringWheel", "Button"})
        Messenger::Messenger::Broadcast(mode);
    EXPECT_FALSE(pedal.activeSelf());
    Messenger::Messenger::Broadcast("Hardware");
    EXPECT_TRUE(pedal.activeSelf());
    ASSERT_TRUE(Input::InjectAxis("Vertical", -1));
    world.Frame();
    EXPECT_FLOAT_EQ(MnInput::KeyGetValue("Gear"), -1);
}

}  // namespace
}  // namespace Quarn
