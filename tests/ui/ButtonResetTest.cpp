// The settings' reset button: it asks in the popup window before it stores anything.
#include <gtest/gtest.h>

#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "services/MnPopup.h"
#include "support/CatalogueFixture.h"
#include "ui/ButtonReset.h"

namespace Quarn::Tool::Button {
namespace {

// The catalogue's world for its own data folder: the button writes to the preference store.
using ButtonResetTest = Testing::CatalogueTest;

TEST_F(ButtonResetTest, AsksFirstAndDecliningStoresNothing) {
    LoadText(R"({"objects": [
        {"name": "Managers", "components": [
          {"type": "MnPopup", "refWindow": "Window", "refWindowAccept": "Window/Accept",
           "textHeaderWindow": "Window/Header", "textInfoWindow": "Window/Info"}]},
        {"name": "Reset", "components": [{"type": "ButtonReset"}]},
        {"name": "Window", "active": false, "children": [
          {"name": "Header", "components": [{"type": "Text"}]},
          {"name": "Info", "components": [{"type": "Text"}]},
          {"name": "Accept", "active": false}]}]})");
    world.FindByName("Reset")->GetComponent<ButtonReset>()->TryReset();
    Engine::GameObject& window = *world.FindByName("Window");
    EXPECT_TRUE(window.activeSelf());
    EXPECT_TRUE(window.transform().Find("Accept")->gameObject().activeSelf());
    // Without translations a term reads as itself.
    EXPECT_EQ(window.transform().Find("Header")->gameObject().GetComponent<Engine::Text>()->text(),
              "Warning");
    EXPECT_EQ(window.transform().Find("Info")->gameObject().GetComponent<Engine::Text>()->text(),
              "AllDataWillBeDeleted");
    MnPopup::ins->OnDeclineWindow();
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("xResetAll"));
    MnPopup::ins->OnAcceptWindow();  // nothing to accept any more
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("xResetAll"));
}

}  // namespace
}  // namespace Quarn::Tool::Button
