// Keys and axes as the frame steps see them: injected changes apply in the input step, edges hold
// for one frame, unknown names are one error line each.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerInput.h"
#include "support/WorldFixture.h"

namespace Quarn::Engine::Testing {
namespace {

// Notes what it reads in its frame step.
struct KeyReader : Component {
    static inline std::vector<std::string> seen;
    void Update() override {
        seen.push_back(std::string(Input::GetKey("space") ? "held" : "-") +
                       (Input::GetKeyDown("Space") ? " down" : "") +
                       (Input::GetKeyUp("SPACE") ? " up" : "") + " " +
                       std::to_string(Input::GetAxisRaw("Horizontal")).substr(0, 4));
    }
};

class InputTest : public WorldTest {
protected:
    InputTest() {
        Input::Reset();
        KeyReader::seen.clear();
        GameObject::Create("Reader").AddComponent<KeyReader>();
    }
};

TEST_F(InputTest, EdgesHoldForTheFrameTheChangeIsAppliedIn) {
    const struct {
        std::vector<std::pair<bool, float>> inject;  // key changes (true, 1 down / 0 up) or axis
        const char* seen;
    } frames[] = {
        {{{true, 1}}, "held down 0.00"},
        {{}, "held 0.00"},
        {{{true, 1}, {false, 0.5f}}, "held 0.50"},   // a second down while held is no edge
        {{{true, 0}}, "- up 0.50"},                  // the axis keeps its value
        {{{true, 1}, {true, 0}}, "- down up 0.50"},  // down and up within one frame
        {{{false, -1}}, "- -1.0"},
    };
    for (const auto& f : frames) {
        for (auto [key, value] : f.inject) {
            EXPECT_TRUE(key ? Input::InjectKey("Space", value > 0)
                            : Input::InjectAxis("Horizontal", value));
        }
        world.Frame();
    }
    std::vector<std::string> expected;
    for (const auto& f : frames) expected.emplace_back(f.seen);
    EXPECT_EQ(KeyReader::seen, expected);
    EXPECT_EQ(log.lines().size(), 0u);
}

TEST_F(InputTest, UnknownKeysAndAxesAreOneLineEachAndReadAsNothing) {
    EXPECT_FALSE(Input::InjectKey("Spacebar", true));
    EXPECT_FALSE(Input::InjectAxis("Steer", 1));
    EXPECT_FALSE(Input::InjectAxis("Horizontal", std::numeric_limits<float>::quiet_NaN()));
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Input::GetKey("Spacebar"));
        EXPECT_EQ(Input::GetAxisRaw("Steer"), 0);
        EXPECT_EQ(Input::GetAxis("Steer"), 0);
    }
    ASSERT_EQ(log.Count(LogType::Error), 2) << "one for each name, not each read";
    ASSERT_EQ(log.Count(LogType::Warning), 1) << "an axis no settings name is a warning";
    EXPECT_EQ(log.lines()[0].text, "Input.InjectKey (down): no key is named \"Spacebar\"");
    EXPECT_EQ(log.lines()[1].text, "Input.InjectAxis: no axis is named \"Steer\"");
    EXPECT_EQ(log.lines()[1].type, LogType::Warning);
    EXPECT_EQ(log.lines()[2].text, "Input.InjectAxis: the value of \"Horizontal\" must be finite");

    // Content defines its own axes; the game's four are there from the start.
    Input::DefineAxis("Steer");
    EXPECT_TRUE(Input::InjectAxis("Steer", 0.25f));
    world.Frame();
    EXPECT_EQ(Input::GetAxisRaw("Steer"), 0.25f);
    for (const char* axis : {"Horizontal", "Vertical", "Jump", "Gear"})
        EXPECT_TRUE(Input::HasAxis(axis));
    for (const char* key : {"a", "Z", "0", "UpArrow", "Return", "Escape", "LeftShift",
                            "RightControl", "LeftAlt", "Tab", "Backspace", "F1", "F12"})
        EXPECT_TRUE(Input::KeyIndex(key)) << key;
    EXPECT_FALSE(Input::KeyIndex("F13"));
}

// The pointer's stage of the input step does not crowd out the devices', whichever came first.
TEST_F(InputTest, KeysAreReadBesideThePointerWhicheverInstalledFirst) {
    GameObject::Create("Canvas").AddComponent<Canvas>();
    PointerInput::Inject(PointerAction::Move, 0, {1, 1});
    Input::InjectKey("Space", true);
    world.Frame();
    EXPECT_EQ(KeyReader::seen.back(), "held down 0.00");
}

}  // namespace
}  // namespace Quarn::Engine::Testing
