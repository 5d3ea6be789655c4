// The mission map's selection side over the game's own catalogue: the mission buttons with their
// lock, score and picture, the rewarded video that opens a locked one, the mission popup and its
// start, the demo once per installation and free drive.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "BuildPaths.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ButtonDemoLevel.h"
#include "game/ButtonFreeMode.h"
#include "game/ButtonMission.h"
#include "game/MnMission.h"
#include "game/MnPopMission.h"
#include "localization/Translations.h"
#include "messenger/Messenger.h"
#include "publisher/Activity.h"
#include "save/MnSave.h"
#include "support/CatalogueFixture.h"

namespace Quarn::Tarnwick {
namespace {

using Engine::GameObject;
using Engine::LogType;
namespace fs = std::filesystem;

class MissionMapTest : public Testing::CatalogueTest {
protected:
    MissionMapTest() {
        for (const char* folder : {"catalogue", "templates/missions", "templates/regions",
                                   "pictures/missions", "i18n"}) {
            fs::create_directories(content / folder);
            fs::copy(fs::path(TARNWICK_SOURCE_DIR "/content") / folder, content / folder,
                     fs::copy_options::recursive);
        }
        Messenger::Messenger::AddListener<bool>("refPopMission", this,
                                                [this](bool shown) { popups += shown ? 1 : 100; });
        MnMission::mode = 0;
        MnMission::indexCurrent = -1;
        MnMission::asset = nullptr;
    }
    ~MissionMapTest() override {
        Messenger::Messenger::Cleanup();
        Localization::Translations::Reset();
        Publisher::Activity::Current().SetRewards(true);
        MnMission::asset = nullptr;
    }

    // A map of mission buttons at the places given, the popup, the demo and free drive.
    void Start(const std::string& buttons = R"({"name": "Mission1", "components": [
            {"type": "ButtonMission", "index": 1, "textHeader": "Mission1/Header",
             "imageMission": "Mission1", "refLock": "Mission1/Lock", "refScore": "Mission1/Score",
             "textScore": "Mission1/Score"}, {"type": "Image"}, {"type": "Button"}], "children": [
            {"name": "Header", "components": [{"type": "Text"}]},
            {"name": "Lock"}, {"name": "Score", "components": [{"type": "Text"}]}]})") {
        LoadText(R"({"objects": [
          {"name": "Managers", "components": [
            {"type": "MnAsset", "dbAsset": "catalogue/Assets.json"},
            {"type": "MnSave", "mission": {"score": [0, 465, 12]}},
            {"type": "MnLoader"},
            {"type": "MnPopMission", "headerMission": "Popup/Header", "infoMission": "Popup/Info",
             "imageMission": "Popup/Picture", "bgMission": "Popup"},
            {"type": "ButtonFreeMode"}]},
          {"name": "Popup", "components": [{"type": "Image"}], "children": [
            {"name": "Header", "components": [{"type": "Text"}]},
            {"name": "Info", "components": [{"type": "Text"}]},
            {"name": "Picture", "components": [{"type": "Image"}]}]},
          {"name": "Demo", "components": [{"type": "ButtonDemoLevel"}]},
          )" + buttons +
                 "]}");
        world.Frame();
    }
    ButtonMission& Button(const char* name = "Mission1") {
        return *world.Find(name)->GetComponent<ButtonMission>();
    }
    std::string Text(const char* path) {
        return world.Find(path)->GetComponent<Engine::Text>()->text();
    }
    bool Active(const char* path) { return world.Find(path)->activeSelf(); }
    bool Loaded(int level) { return log.Has(LogType::Log, "LoadLevel: " + std::to_string(level)); }

    int popups = 0;
};

// The map's lock is its own key: exactly 1 under "Map1" opens the button, whatever else is
// stored; an open button shows its last score, a locked one its lock.
TEST_F(MissionMapTest, AMissionButtonShowsItsLockOrItsScoreByTheMapKey) {
    const struct {
        const char* stored;  // under "Map1"; null for none
        bool unlocked;
    } cases[] = {{nullptr, false}, {"1", true}, {"2", false}, {"0", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "none");
        Engine::PlayerPrefs::DeleteAll();
        if (c.stored) Engine::PlayerPrefs::SetInt("Map1", std::stoi(c.stored));
        Start();
        ButtonMission& b = Button();
        EXPECT_EQ(b.isUnlocked(), c.unlocked);
        EXPECT_EQ(Active("Mission1/Lock"), !c.unlocked);
        EXPECT_EQ(Active("Mission1/Score"), c.unlocked);
        EXPECT_EQ(world.Find("Mission1")->GetComponent<Engine::Button>()->interactable(),
                  c.unlocked)
            << "under the lock only the lock's control takes a press";
        EXPECT_EQ(Text("Mission1/Score"), "465") << "the score stored under the mission's id";
        EXPECT_EQ(Text("Mission1/Header"), "First delivery");
        ASSERT_TRUE(b.asset());
        EXPECT_EQ(world.Find("Mission1")->GetComponent<Engine::Image>()->sprite(),
                  b.asset()->sprite);
        EXPECT_TRUE(b.asset()->sprite) << "the mission's picture";
        world.Reset();
    }
}

// A place without a mission entry (past the table's end, or a negative one) hides its button,
// so the map never offers a mission that cannot start.
TEST_F(MissionMapTest, AButtonWithoutAMissionEntryHides) {
    Start(R"({"name": "Mission42", "components": [{"type": "ButtonMission", "index": 42}]},
             {"name": "MissionMinus", "components": [{"type": "ButtonMission", "index": -1}]})");
    EXPECT_FALSE(world.Find("Mission42")->activeSelf());
    EXPECT_FALSE(world.Find("MissionMinus")->activeSelf());
    EXPECT_TRUE(
        log.Has(LogType::Warning,
                "ButtonMission \"Mission42\": no mission at 42 in the mission table; hidden"));
}

// The lock's control asks for the video; once watched, its call-back opens the mission for good.
// A call-back that nobody asked for, or a video closed early, opens nothing.
TEST_F(MissionMapTest, TheRewardedVideoOpensALockedMissionOnce) {
    Start();
    ButtonMission& b = Button();
    b.GiftMap();
    EXPECT_FALSE(b.isUnlocked());
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("Map1", 0), 0);

    Publisher::Activity::Current().SetRewards(false);
    b.LockMap();
    world.Run(90);
    EXPECT_FALSE(b.isUnlocked()) << "the video was not watched";

    Publisher::Activity::Current().SetRewards(true);
    b.LockMap();
    EXPECT_TRUE(log.Has(LogType::Log, "Publisher activity: LockMap(\"Mission1\")"));
    world.Run(90);
    EXPECT_TRUE(b.isUnlocked());
    EXPECT_FALSE(Active("Mission1/Lock"));
    EXPECT_TRUE(Active("Mission1/Score"));
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("Map1", 0), 1);
    Engine::PlayerPrefs::Reload();
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("Map1", 0), 1) << "kept on disk";
}

// Selecting a mission fills the popup and the selection; the popup's start goes to the garage
// for a mission that drives the player's car, straight to the drive for one with its own.
TEST_F(MissionMapTest, SelectingAMissionFillsThePopupWhoseStartLoadsItsLevel) {
    Start();
    Button().ButtonSelect();
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(MnMission::mode, 1);
    EXPECT_EQ(MnMission::indexCurrent, 1);
    ASSERT_TRUE(MnMission::asset);
    EXPECT_EQ(MnMission::asset->assetName, "FirstDelivery");
    EXPECT_EQ(Text("Popup/Header"), "First delivery");
    EXPECT_NE(Text("Popup/Info").find("corner shop"), std::string::npos) << Text("Popup/Info");
    EXPECT_EQ(world.Find("Popup/Picture")->GetComponent<Engine::Image>()->sprite(),
              MnMission::asset->sprite);

    MnPopMission::ins->ButtonStart();
    EXPECT_EQ(popups, 101) << "the popup hides";
    EXPECT_TRUE(Loaded(MnPopMission::kGarageLevel));
    EXPECT_FALSE(Loaded(MnPopMission::kDrivingLevel));
}

TEST_F(MissionMapTest, APopupWithoutAMissionRefusesToStart) {
    Start();
    MnPopMission::ins->ButtonStart();
    MnPopMission::ins->SetMission(nullptr);
    MnPopMission::ins->ButtonStart();
    EXPECT_TRUE(log.Has(LogType::Error, "MnPopMission: no mission selected; nothing to start"));
    EXPECT_TRUE(log.Has(LogType::Error, "MnPopMission: no mission entry to show"));
    EXPECT_FALSE(log.Has(LogType::Log, "LoadLevel: 3"));
    EXPECT_FALSE(log.Has(LogType::Log, "LoadLevel: 4"));
    EXPECT_EQ(popups, 0);
}

// The demo starts once per installation, straight into the drive with its own car.
TEST_F(MissionMapTest, TheDemoStartsOncePerInstallation) {
    Start();
    GameObject& demo = *world.Find("Demo");
    demo.GetComponent<ButtonDemoLevel>()->Click();
    EXPECT_TRUE(Loaded(MnPopMission::kDrivingLevel));
    EXPECT_EQ(MnMission::mode, 1);
    EXPECT_EQ(MnMission::indexCurrent, 0);
    ASSERT_TRUE(MnMission::asset);
    EXPECT_EQ(MnMission::asset->id, 0);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("xDemo", 0), 1);

    // A later map: the flag is read when the button is enabled, and the click does nothing.
    world.Reset();
    log.Clear();
    MnMission::asset = nullptr;
    Engine::PlayerPrefs::Reload();
    Start();
    ButtonDemoLevel& again = *world.Find("Demo")->GetComponent<ButtonDemoLevel>();
    EXPECT_TRUE(again.demoPlayed);
    again.Click();
    EXPECT_FALSE(Loaded(MnPopMission::kDrivingLevel));
    EXPECT_FALSE(MnMission::asset);
}

TEST_F(MissionMapTest, FreeDriveClearsTheSelectionAndGoesToTheGarage) {
    Start();
    Button().ButtonSelect();
    world.Find("Managers")->GetComponent<ButtonFreeMode>()->ButtonSelect();
    EXPECT_TRUE(log.Has(LogType::Log, "Publisher activity: ShowYS()"));
    EXPECT_EQ(MnMission::mode, 0);
    EXPECT_EQ(MnMission::indexCurrent, -1);
    EXPECT_FALSE(MnMission::asset);
    EXPECT_TRUE(Loaded(MnPopMission::kGarageLevel));
}

}  // namespace
}  // namespace Quarn::Tarnwick
