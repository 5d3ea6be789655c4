// The keys and pads that reach the UI's navigation, as the engine's input reads them.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "support/WorldFixture.h"
#include "ui/NavigationKeys.h"

namespace Quarn::Tarnwick {
namespace {

using Engine::Input;

// Input keeps its state in static storage, so each test clears it on entry and exit; a key left
// held would otherwise reach the next test.
class NavigationKeysTest : public Engine::Testing::WorldTest {
protected:
    NavigationKeysTest() { Input::Reset(); }
    ~NavigationKeysTest() override { Input::Reset(); }
};

// Each row of the table injects raw input, lets Input::Process take it in and compares what
// ReadNavigationKeys makes of it.
TEST_F(NavigationKeysTest, ArrowsTheDpadAndTheLeftStickGiveADirectionEnterAndAAndEscapeAndBActs) {
    Input::InjectPadConnected(7, true);
    const struct {
        const char* what;
        void (*inject)();
        Engine::Vector2 direction;
        bool submit, cancel;
    } cases[] = {
        {"nothing", [] {}, {0, 0}, false, false},
        {"up arrow", [] { Input::InjectKey("UpArrow", true); }, {0, 1}, false, false},
        {"both arrows of an axis",
         [] {
             // The two keys pull to -1 and +1 on the same axis, so the expected x is 0.
             Input::InjectKey("LeftArrow", true);
             Input::InjectKey("RightArrow", true);
         },
         {0, 0},
         false,
         false},
        {"d-pad right", [] { Input::InjectPadButton(7, "PadRight", true); }, {1, 0}, false, false},
        {"stick down", [] { Input::InjectPadAxis(7, "LeftY", -0.8f); }, {0, -0.8f}, false, false},
        {"an arrow over a stick leaning less",
         [] {
             // The stronger pull wins and the two are not added: 1 against -0.9 gives 1, not 0.1.
             Input::InjectKey("RightArrow", true);
             Input::InjectPadAxis(7, "LeftX", -0.9f);
         },
         {1, 0},
         false,
         false},
        {"Enter", [] { Input::InjectKey("Return", true); }, {0, 0}, true, false},
        {"keypad Enter", [] { Input::InjectKey("KeypadEnter", true); }, {0, 0}, true, false},
        {"pad A", [] { Input::InjectPadButton(7, "PadA", true); }, {0, 0}, true, false},
        {"Escape", [] { Input::InjectKey("Escape", true); }, {0, 0}, false, true},
        {"pad B", [] { Input::InjectPadButton(7, "PadB", true); }, {0, 0}, false, true},
    };
    for (const auto& c : cases) {
        // The reset drops the keys of the row before; the pad is connected again after it, before
        // the row presses its buttons.
        Input::Reset();
        Input::InjectPadConnected(7, true);
        c.inject();
        Input::Process();
        const Engine::NavigationInput in = ReadNavigationKeys();
        EXPECT_NEAR(in.direction.x, c.direction.x, 1e-6f) << c.what;
        EXPECT_NEAR(in.direction.y, c.direction.y, 1e-6f) << c.what;
        EXPECT_EQ(in.submit, c.submit) << c.what;
        EXPECT_EQ(in.cancel, c.cancel) << c.what;
        // Held on, a press acts once.
        Input::Process();
        // Nothing was released between the two Process calls, so the key is still down, yet submit
        // must read false.
        EXPECT_FALSE(ReadNavigationKeys().submit) << c.what;
    }
}

}  // namespace
}  // namespace Quarn::Tarnwick
