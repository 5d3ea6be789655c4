// The save manager at start-up: a first start, a pending reset, the ownership records sized from
// the catalogue, and the preference flags of scene logic.
#include <gtest/gtest.h>

#include <regex>

#include "asset/MnAsset.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/PlayerPrefs.h"
#include "save/MnSave.h"
#include "save/PlayerPrefsBool.h"
#include "save/StPlayerPrefs.h"
#include "support/CatalogueFixture.h"

namespace Quarn::Save {
namespace {

using Engine::LogType;
using Engine::PlayerPrefs;

// A test first writes the catalogue, then calls Start to load the scene that reads it; after that
// Save() can reach the manager.
class SaveManagerTest : public Testing::CatalogueTest {
protected:
    // Bodies of ids 0, 1, 2 and 5, as the catalogue's first table.
    void WriteCatalogue() {
        for (int id : {0, 1, 2, 5}) WriteBody(id);
        // Body5 stands second in the table, so the highest id is not in the last row. Six records
        // are expected from this: highest id 5 plus one, where counting rows would give 4 and the
        // last row's id 2 would give 3.
        WriteParts({{"Body", {"Body0", "Body5", "Body1", "Body2"}}, {"Wheel", {}}});
    }
    // saveData is pasted right behind the type of MnSave, so it must start with a comma and hold
    // whole JSON members. MnAsset comes first because the save manager needs a registered
    // catalogue for its body records. MnSave sits on the third line of the text, and the error
    // positions in FirstRunValuesThatDoNotFitAreLoadErrors depend on that.
    void Start(const std::string& saveData = "") {
        LoadText(R"({"objects": [{"name": "Managers", "components": [
            {"type": "MnAsset", "dbPart": "catalogue/Parts.json"},
            {"type": "MnSave")" +
                 saveData + "}]}]}");
    }
    MnSave& Save() { return *MnSave::ins.Get(); }
    bool Exists(const std::string& key) const {
        return std::filesystem::exists(StPlayerPrefs::FilePath(key));
    }
    // The information lines from the first "InitAll" on.
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        // An empty out means that "InitAll" has not come up yet, so earlier lines fall away
        // without a separate flag. Warnings and errors are skipped; tests that care about them ask
        // the log directly.
        for (const auto& l : log.lines()) {
            if (l.type == LogType::Log && (!out.empty() || l.text == "InitAll"))
                out.push_back(l.text);
        }
        return out;
    }
};

TEST_F(SaveManagerTest, AFirstStartKeepsTheFirstRunValuesAndMakesARecordPerBodyId) {
    WriteCatalogue();
    Start(R"(, "player": {"cash": 3000, "nick": "Rookie"}, "settings": {"control": 2})");
    // No "Load:" line is followed by a "LoadFile:" line here, as nothing is stored yet; after a
    // reset the same four loads come with one each.
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{"InitAll", "LoadAll", "Load: SvSettings", "Load: SvProfile",
                                        "Load: SvPlayer", "Load: SvMission", "LoadBody"}));
    EXPECT_EQ(Save().player.cash, 3000);
    EXPECT_EQ(Save().player.nick, "Rookie");
    EXPECT_EQ(Save().player.gold, 5);
    EXPECT_EQ(Save().settings.control, 2);
    ASSERT_TRUE(Save().profile.name);
    EXPECT_TRUE(std::regex_match(*Save().profile.name, std::regex("GS(0|[1-9][0-9]{0,5})")))
        << *Save().profile.name;
    // Ids 0, 1, 2 and 5: six records, the gaps too, each of its own id.
    const auto& body = Save().asset.body;
    ASSERT_EQ(body.Length(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(body[i]->id, i);
        EXPECT_EQ(body[i]->Key(), "SvAssetBody_" + std::to_string(i));
        EXPECT_FALSE(body[i]->owned);
        EXPECT_EQ(body[i]->curColor, 3);
        EXPECT_TRUE(body[i]->wheel.IsNull());
    }
    // Loading alone does not create the records: neither the player nor body 0 has a file until
    // something saves it.
    EXPECT_FALSE(Exists("SvPlayer"));
    EXPECT_FALSE(Exists("SvAssetBody_0"));
    EXPECT_FALSE(PlayerPrefs::HasKey("xResetAll"));
    EXPECT_EQ(log.Count(LogType::Warning) + log.Count(LogType::Error), 0);
}

TEST_F(SaveManagerTest, BodyRecordsLoadFromTheirOwnKeysEvenInTheGapsAndKeepAStoredId) {
    WriteCatalogue();
    SvAssetBody gap;
    gap.id = 3;
    gap.owned = true;
    gap.color = Array<bool>{false, true};
    gap.Save();
    SvAssetBody moved;  // stored under body 1's key with another id
    moved.id = 7;
    moved.curWheel = 4;
    // Save() would take the key from the id and write SvAssetBody_7, so the stream is put under
    // body 1's key by hand.
    ASSERT_TRUE(StPlayerPrefs::Set("SvAssetBody_1",
                                   Serialization::Generic::StSerializer::Serialize(moved).value()));
    Start();
    const auto& body = Save().asset.body;
    ASSERT_EQ(body.Length(), 6);
    EXPECT_TRUE(body[3]->owned);
    EXPECT_EQ(body[3]->color.Length(), 2);
    // The stored id replaces the one given by the slot. The record then stays at index 1 but saves
    // under key 7, as the key is built from the id.
    EXPECT_EQ(body[1]->id, 7);
    EXPECT_EQ(body[1]->curWheel, 4);
    body[1]->Save();
    EXPECT_TRUE(log.Has(LogType::Log, "Save: SvAssetBody_7"));
    EXPECT_TRUE(Exists("SvAssetBody_7"));
}

TEST_F(SaveManagerTest, APendingResetWipesEverythingAndStoresTheFirstRunRecords) {
    WriteCatalogue();
    SvPlayer old;
    old.cash = 99999;
    old.Save();
    SvAssetBody owned;
    owned.id = 2;
    owned.owned = true;
    owned.Save();
    PlayerPrefs::SetInt("xDemo", 1);
    PlayerPrefs::SetInt("xResetAll", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    std::filesystem::create_directories(data / "screens");
    Start(R"(, "player": {"cash": 3000})");
    // The order matters: the wipe comes before the save, or the new records would be lost, and the
    // save before the loads, which then find a file each. No body record is saved, so body 2 has
    // no key afterwards.
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "InitAll", "LoadAll", "ResetAll", "SaveAll", "Save: SvSettings",
                           "Save: SvProfile", "Save: SvPlayer", "Save: SvMission",
                           "Load: SvSettings", "LoadFile: SvSettings", "Load: SvProfile",
                           "LoadFile: SvProfile", "Load: SvPlayer", "LoadFile: SvPlayer",
                           "Load: SvMission", "LoadFile: SvMission", "LoadBody"}));
    EXPECT_EQ(Save().player.cash, 3000);
    EXPECT_FALSE(Save().asset.body[2]->owned);
    EXPECT_FALSE(Exists("SvAssetBody_2"));
    EXPECT_TRUE(std::filesystem::exists(data / "screens")) << "the game's records only";
    EXPECT_TRUE(Exists("SvPlayer"));
    EXPECT_FALSE(PlayerPrefs::HasKey("SvAssetBody_2"));
    // The wiped store is on disk already, flag and all.
    PlayerPrefs::Reload();
    // Were the flag still on disk, the next start would reset again.
    EXPECT_FALSE(PlayerPrefs::HasKey("xResetAll"));
    EXPECT_FALSE(PlayerPrefs::HasKey("xDemo"));
    EXPECT_TRUE(PlayerPrefs::HasKey("SvPlayer"));
}

TEST_F(SaveManagerTest, ASecondSaveManagerRemovesItselfAndLeavesTheRecordsAlone) {
    WriteCatalogue();
    Start(R"(, "player": {"cash": 3000})");
    Save().player.SetCash(10);
    log.Clear();
    LoadText(R"({"objects": [{"name": "Later Managers", "components": [
        {"type": "MnSave", "player": {"cash": 1}}]}]})",
             "levels/Later.json");
    EXPECT_TRUE(log.Has(LogType::Log, "Deleting: Later Managers"));
    EXPECT_FALSE(log.Has(LogType::Log, "InitAll"));
    EXPECT_EQ(Save().player.cash, 10);
}

TEST_F(SaveManagerTest, TheCurrentBodyFollowsThePlayersLastBody) {
    WriteCatalogue();
    Start();
    SvAsset& asset = Save().asset;
    EXPECT_EQ(asset.BodyCurrent(), asset.body[0]);
    // The array has six records, so 6 is the first index past its end, and the answer is null
    // instead of a read out of range.
    Save().player.lastBody = 6;
    EXPECT_EQ(asset.BodyCurrent(), nullptr);
    log.Clear();

    // A separate object with the same id 2. That id picks the slot, and the slot then holds the
    // copy itself, since the comparison below is of pointers.
    auto copy = asset.body[2]->Cloned();
    copy->curColor = 5;
    asset.SetBodyCurrent(copy);
    EXPECT_EQ(asset.body[2], copy);
    EXPECT_EQ(Save().player.lastBody, 2);
    EXPECT_EQ(asset.BodyCurrent(), copy);
    EXPECT_TRUE(log.Has(LogType::Log, "Save: SvAssetBody_2"));
    EXPECT_TRUE(log.Has(LogType::Log, "Save: SvPlayer"));

    // Beyond the array: it grows, and the records between are those of their own ids.
    SvAssetBody stored;
    stored.id = 7;
    stored.owned = true;
    stored.Save();
    auto far = std::make_shared<SvAssetBody>();
    // Id 9 needs ten slots, so the array grows from 6 to 10. Slots 6 to 8 get records too, and the
    // one for 7 is loaded from what was just stored, which is why it comes out owned.
    far->id = 9;
    asset.SetBodyCurrent(far);
    ASSERT_EQ(asset.body.Length(), 10);
    for (int i = 6; i < 9; ++i) EXPECT_EQ(asset.body[i]->id, i);
    EXPECT_TRUE(asset.body[7]->owned);
    EXPECT_EQ(asset.body[9], far);
    EXPECT_EQ(Save().player.lastBody, 9);
    asset.SetBodyCurrent(nullptr);
    EXPECT_EQ(Save().player.lastBody, 9);
}

TEST_F(SaveManagerTest, AnEmptyBodyTableStillGivesOneRecord) {
    WriteParts({{"Body", {}}});
    Start();
    // There is no highest id to go by here, so the least size is one. The default lastBody of 0
    // thus still names a record.
    EXPECT_EQ(Save().asset.body.Length(), 1);
}

TEST_F(SaveManagerTest, ASaveManagerBeforeTheCatalogueSaysSoAndStillLoads) {
    LoadText(R"({"objects": [{"name": "Managers", "components": [{"type": "MnSave"}]}]})");
    EXPECT_TRUE(
        log.Has(LogType::Error, "LoadBody: no catalogue (MnAsset with a dbPart) is registered"));
    EXPECT_EQ(Save().asset.body.Length(), 1);
}

TEST_F(SaveManagerTest, FirstRunValuesThatDoNotFitAreLoadErrors) {
    WriteCatalogue();
    const struct {
        const char* data;
        const char* error;
    } cases[] = {
        {R"(, "player": {"money": 3})", "unknown member \"money\""},
        {R"(, "player": {"cash": "lots"})", "expected a whole number, found a text"},
        {R"(, "settings": {"control": 300})", "number out of range 0..255"},
        {R"(, "mission": {"unlocked": [true, 1]})", "expected a boolean, found a number"},
    };
    for (const auto& c : cases) {
        try {
            Start(c.data);
            ADD_FAILURE() << c.data << " loaded";
        } catch (const Engine::SceneError& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("levels/Test.json:3:"), std::string::npos)
                << e.what();
        }
    }
}

TEST_F(SaveManagerTest, PreferenceFlagsAreReadWithADefaultAndWrittenToDisk) {
    LoadText(R"({"objects": [{"name": "Flags", "components": [
        {"type": "PlayerPrefsSetBool", "key": "xSeen"},
        {"type": "PlayerPrefsGetBool", "key": "xSeen", "value": false}]}]})");
    auto* get = world.FindByName("Flags")->GetComponent<Tool::PlayerPrefsGetBool>();
    std::vector<std::string> heard;
    get->onCondition.AddListener(this, [&](bool v) { heard.push_back(v ? "true" : "false"); });
    get->onTrue.AddListener(this, [&] { heard.push_back("onTrue"); });
    get->onFalse.AddListener(this, [&] { heard.push_back("onFalse"); });
    get->Get();
    EXPECT_EQ(heard, (std::vector<std::string>{"false", "onFalse"}));
    get->value = true;  // the default when nothing is stored
    heard.clear();
    get->Get();
    EXPECT_EQ(heard, (std::vector<std::string>{"true", "onTrue"}));

    world.FindByName("Flags")->GetComponent<Tool::PlayerPrefsSetBool>()->Set(false);
    PlayerPrefs::Reload();  // what is on disk
    // The default of 7 tells a stored 0 from a missing key.
    EXPECT_EQ(PlayerPrefs::GetInt("xSeen", 7), 0);
    heard.clear();
    get->Get();
    EXPECT_EQ(heard, (std::vector<std::string>{"false", "onFalse"}));
    // Get writes what it read into value, so the default set to true above is gone after this
    // call.
    EXPECT_FALSE(get->value);
}

}  // namespace
}  // namespace Quarn::Save
