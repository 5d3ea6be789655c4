// The popup window, bar and mini popup: which callbacks run, how often, and when they are
// cleared.
#include <gtest/gtest.h>

#include <string>

#include "engine/object/GameObject.h"
#include "services/MnPopup.h"
#include "support/WorldFixture.h"

namespace Quarn {
namespace {

using namespace Engine;

class MnPopupTest : public Engine::Testing::WorldTest {
protected:
    // The window, bar and mini popup start inactive, so a test that finds one active knows a Show
    // call did it. The accept button is active in itself, which is why hiding it has to be an
    // explicit step of ShowWindow.
    MnPopupTest() {
        LoadText(R"({"objects": [
  {"name": "Popup", "components": [{"type": "MnPopup", "refWindow": "Window",
     "refWindowAccept": "Window/Accept", "refBar": "Bar", "refMini": "Mini"}]},
  {"name": "Window", "active": false, "children": [{"name": "Accept"}]},
  {"name": "Bar", "active": false},
  {"name": "Mini", "active": false}]})");
        popup = MnPopup::ins.Get();
    }
    // The callbacks are static and capture this fixture, so they would outlive it and call into a
    // destroyed object if they were left set.
    ~MnPopupTest() override {
        MnPopup::onAcceptWindow = MnPopup::onDeclineWindow = nullptr;
        MnPopup::onAcceptBar = MnPopup::onAcceptMini = nullptr;
    }

    MnPopup* popup = nullptr;
    std::string calls;
};

TEST_F(MnPopupTest, TheWindowShowsItsAcceptButtonOnlyWhenAcceptingDoesSomething) {
    ASSERT_TRUE(popup);
    MnPopup::onAcceptWindow = [this] { calls += "accept "; };
    popup->ShowWindow();
    EXPECT_TRUE(popup->refWindow->activeSelf());
    EXPECT_TRUE(popup->refWindowAccept->activeSelf());

    popup->OnAcceptWindow();
    popup->OnAcceptWindow();  // pressed twice: the callback runs once
    EXPECT_EQ(calls, "accept ");

    // Hides the window by hand, since showing one that is already up logs a warning. The first
    // press emptied the callback, so this time the button must be hidden.
    popup->refWindow->SetActive(false);
    popup->ShowWindow();
    EXPECT_FALSE(popup->refWindowAccept->activeSelf());
}

TEST_F(MnPopupTest, DecliningClearsBothCallbacks) {
    MnPopup::onAcceptWindow = [this] { calls += "accept "; };
    popup->ShowWindow();
    // Declining with nothing to call must still drop the accept callback, so the press that
    // follows does nothing.
    popup->OnDeclineWindow();  // no decline callback
    EXPECT_FALSE(MnPopup::onAcceptWindow);
    popup->OnAcceptWindow();
    EXPECT_EQ(calls, "");

    MnPopup::onAcceptWindow = [this] { calls += "accept "; };
    MnPopup::onDeclineWindow = [this] { calls += "decline "; };
    popup->OnDeclineWindow();
    popup->OnDeclineWindow();
    EXPECT_EQ(calls, "decline ");
    EXPECT_FALSE(MnPopup::onAcceptWindow);

    // Accepting clears the decline callback too.
    MnPopup::onAcceptWindow = [this] { calls += "accept "; };
    MnPopup::onDeclineWindow = [this] { calls += "decline "; };
    // The text still holds "decline " from the block above, so the expected string gains just
    // "accept " here.
    popup->OnAcceptWindow();
    popup->OnDeclineWindow();
    EXPECT_EQ(calls, "decline accept ");
}

TEST_F(MnPopupTest, ACallbackMayAskForTheNextWindow) {
    // The callback replaces itself while it runs. That works only if the slot is emptied before
    // the call: clearing it afterwards would wipe the second callback and the next press would do
    // nothing.
    MnPopup::onAcceptWindow = [this] {
        calls += "first ";
        MnPopup::onAcceptWindow = [this] { calls += "second "; };
        popup->ShowWindow();
    };
    popup->ShowWindow();
    popup->OnAcceptWindow();
    // The window is still up when the callback asks for it again, hence the warning, yet the
    // button must stay visible for the new callback.
    EXPECT_TRUE(popup->refWindowAccept->activeSelf());
    EXPECT_TRUE(log.Contains(LogType::Warning, "MnPopup: the window is showing already"));
    popup->OnAcceptWindow();
    EXPECT_EQ(calls, "first second ");
}

TEST_F(MnPopupTest, BarAndMiniRunTheirCallbackOnce) {
    MnPopup::onAcceptBar = [this] { calls += "bar "; };
    MnPopup::onAcceptMini = [this] { calls += "mini "; };
    popup->ShowBar();
    popup->ShowMini();
    EXPECT_TRUE(popup->refBar->activeSelf());
    EXPECT_TRUE(popup->refMini->activeSelf());
    // The second round finds both callbacks already spent, so each word appears once.
    for (int i = 0; i < 2; ++i) {
        popup->OnAcceptBar();
        popup->OnAcceptMini();
    }
    EXPECT_EQ(calls, "bar mini ");
}

}  // namespace
}  // namespace Quarn
