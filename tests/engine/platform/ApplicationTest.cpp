#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/Application.h"

namespace Quarn::Engine {
namespace {

TEST(Application, Information) {
    EXPECT_EQ(Application::Identifier(), "com.quarn.tarnwick");
    EXPECT_EQ(Application::ProductName(), "Tarnwick");
    EXPECT_EQ(Application::Platform(), "Linux");
    EXPECT_FALSE(Application::Version().empty());
}

TEST(Application, InjectedFocusAndPauseAreRecordedAndRaised) {
    std::vector<bool> focus, pause;
    int owner = 0;
    Application::onFocusChanged.Add(&owner, [&](bool v) { focus.push_back(v); });
    Application::onPauseChanged.Add(&owner, [&](bool v) { pause.push_back(v); });
    EXPECT_TRUE(Application::IsFocused());
    EXPECT_FALSE(Application::IsPaused());

    Application::InjectFocus(false);
    Application::InjectPause(true);
    EXPECT_FALSE(Application::IsFocused());
    EXPECT_TRUE(Application::IsPaused());
    Application::InjectPause(true);
    Application::InjectFocus(true);
    EXPECT_EQ(focus, (std::vector<bool>{false, true}));
    EXPECT_EQ(pause, (std::vector<bool>{true, true}));

    Application::onFocusChanged.Remove(&owner);
    Application::InjectFocus(false);
    EXPECT_EQ(focus.size(), 2u);
}

}  // namespace
}  // namespace Quarn::Engine
