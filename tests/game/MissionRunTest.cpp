// The driving level's start: the selection's content, the vehicle spawned from the selection and
// handed over, the run's managers switched on, and the missing pieces that must not stop it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "asset/Builder.h"
#include "core/MnLoader.h"
#include "game/MnAvatar.h"
#include "game/MnMission.h"
#include "game/MnScene.h"
#include "game/RefBody.h"
#include "save/MnSave.h"
#include "support/CatalogueFixture.h"

namespace Quarn::Tarnwick {
namespace {

using Engine::GameObject;
using Engine::LogType;

// A drivable template: the vehicle and its marker on the root, as every vehicle template has.
const char* const kDrivable = R"({"type": "Rigidbody"}, {"type": "Vehicle"},
                                 {"type": "RefBody", "idConsole": 2})";

// The constructor writes the catalogue and the two vehicle templates, Select sets the static
// choice of drive, and StartLevel loads a scene that reads both. A test must therefore call Select
// before StartLevel. The selection and the loaded level live in statics, so they outlast a world
// and would reach the next test if the destructor did not reset them.
class MissionRunTest : public Testing::CatalogueTest {
protected:
    MissionRunTest() {
        for (int id : {0, 1}) WriteBody(id);
        WriteWheel(0);
        WriteColor(3, "[1, 0, 0, 1]");
        WriteColor(5, "[0, 0, 1, 1]");
        WriteParts(
            {{"Body", {"Body0", "Body1"}}, {"Wheel", {"Wheel0"}}, {"Color", {"Color3", "Color5"}}});
        // Avatar carries the builder's components and AvatarCustom does not, so the presence of
        // BuilderData on the spawned clone tells which template it came from.
        WriteAvatar("Avatar",
                    R"({"type": "BuilderData"}, {"type": "BuilderPart", "key": "Body"}, )" +
                        std::string(kDrivable));
        WriteAvatar("AvatarCustom", kDrivable);
        // With level 4 a player's RefBody goes for the camera in its first frame; the selection
        // test relies on the error line this leaves.
        MnLoader::loadedLevel = 4;
    }
    ~MissionRunTest() override {
        MnMission::mode = 0;
        MnMission::indexCurrent = -1;
        MnMission::asset = nullptr;
        MnLoader::loadedLevel = 0;
    }

    // The name serves as both file name and root object name, so a clone is found as the name plus
    // (Clone). The components text is pasted between the brackets of a JSON array and must be
    // comma-separated objects without a trailing comma.
    void WriteAvatar(const std::string& name, const std::string& components) {
        WriteContent(
            "templates/" + name + ".json",
            R"({"objects": [{"name": ")" + name + R"(", "components": [)" + components + "]}]}");
    }
    // Mode 0 is free drive: the id, vehicle mode and time are ignored, the index becomes -1 and
    // there is no asset. Otherwise the index and the asset's id both take the id, so Select(1, 7,
    // 0) gives 7 in both.
    static void Select(int mode, int id, int vehicleMode, int time = 0) {
        MnMission::mode = mode;
        MnMission::indexCurrent = mode == 0 ? -1 : id;
        if (mode == 0) {
            MnMission::asset = nullptr;
            return;
        }
        MnMission::asset = std::make_shared<AssetMission>();
        // The id is held in eight bits, so a value above 255 would wrap here while indexCurrent
        // kept it whole.
        MnMission::asset->id = static_cast<std::uint8_t>(id);
        MnMission::asset->mode = vehicleMode;
        MnMission::asset->time = time;
    }
    // The driving level, woken; its first frame runs the start.
    void StartLevel(const std::string& avatarBase = "templates/Avatar.json") {
        // MnMission and MnAvatar start disabled and the three content objects inactive, so
        // whatever is on afterwards was switched on by the start. The spawn point is away from the
        // origin and turned by 90 degrees, which keeps a vehicle left at a default pose from
        // passing.
        LoadText(R"({"objects": [
            {"name": "Managers", "components": [
              {"type": "MnAsset", "dbPart": "catalogue/Parts.json", "avatarBase": ")" +
                 avatarBase + R"(",
               "avatarBaseCustom": "templates/AvatarCustom.json"},
              {"type": "MnSave"},
              {"type": "MnMission", "enabled": false, "pointSpawn": "Spawn"},
              {"type": "MnAvatar", "enabled": false},
              {"type": "MnScene", "missionFree": "Free", "mission": ["Mission0", "Mission1"]}]},
            {"name": "Spawn", "position": [3, 0, 40], "rotation": [0, 90, 0]},
            {"name": "Free", "active": false},
            {"name": "Mission0", "active": false},
            {"name": "Mission1", "active": false}]})");
        world.Frame();
    }
    bool Active(const char* name) const {
        const GameObject* g = world.Find(name);
        return g && g->activeSelf();
    }
    // Gives the position of the first line with exactly this text, or -1, so positions can be
    // compared to check the order of events.
    static int LineIndex(const Engine::Testing::LogCapture& capture, const std::string& text) {
        const auto& lines = capture.lines();
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].text == text) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(MissionRunTest, TheSelectionPicksTheContentAndTheVehicle) {
    const struct {
        const char* name;
        int mode, id, vehicleMode, time;
        const char* content;
        const char* screen;
        const char* vehicle;  // the clone's name
    } cases[] = {
        {"free drive", 0, 0, 0, 0, "Free", "Mission_FreeMode", "Avatar(Clone)"},
        {"a mission with its own vehicle", 1, 1, 1, 90, "Mission1", "Mission_1",
         "AvatarCustom(Clone)"},
        {"a mission in the player's vehicle", 1, 0, 0, 45, "Mission0", "Mission_0",
         "Avatar(Clone)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The world and the log start afresh for each case; an old line left in the log would be
        // found first by LineIndex.
        world.Reset();
        log.Clear();
        Select(c.mode, c.id, c.vehicleMode, c.time);
        StartLevel();
        // The saved choice the buildable vehicle must be dressed from.
        auto body = MnSave::ins->asset.BodyCurrent();
        ASSERT_NE(body, nullptr);

        EXPECT_EQ(MnScene::ScreenName(), c.screen);
        for (const char* shown : {"Free", "Mission0", "Mission1"})
            EXPECT_EQ(Active(shown), std::string(shown) == c.content) << shown;

        GameObject* vehicle = world.FindByName(c.vehicle);
        ASSERT_NE(vehicle, nullptr);
        EXPECT_NEAR(vehicle->transform().position().z, 40, 1e-4);
        EXPECT_NEAR(vehicle->transform().eulerAngles().y, 90, 1e-3);
        auto* builder = vehicle->GetComponent<Builder::BuilderData>();
        if (c.vehicleMode == 1) {
            EXPECT_EQ(builder, nullptr);
        } else {
            ASSERT_NE(builder, nullptr);
            EXPECT_TRUE(builder->IsBuilded());
            // Equal dictionaries show that the vehicle was dressed from the saved body rather than
            // left with the template's own parts.
            EXPECT_EQ(builder->keyPart.dictionary, body->GetBuilderData());
        }

        MnAvatar& avatar = *MnAvatar::ins;
        EXPECT_TRUE(avatar.enabled());
        EXPECT_TRUE(MnMission::ins->enabled());
        ASSERT_TRUE(avatar.refBody);
        EXPECT_TRUE(avatar.refBody->isMine);
        EXPECT_EQ(&avatar.refBody->gameObject(), vehicle);
        EXPECT_EQ(avatar.controller.Get(), vehicle->GetComponent<Vehicle::Vehicle>());

        // The mission's set-up follows the takeover, in the next frame; free drive has no limit.
        world.Frame();
        EXPECT_EQ(MnMission::ins->time, static_cast<float>(c.mode == 0 ? 0 : c.time));
        const int spawn = LineIndex(log, "SpawnClientAvatar");
        const int take = LineIndex(log, "SetAvatar");
        const int setup = LineIndex(log, "MnMission Setup");
        // Since LineIndex gives -1 for a missing line, this check together with the two orderings
        // also proves that the later lines exist.
        EXPECT_GE(spawn, 0);
        EXPECT_LT(spawn, take);
        EXPECT_LT(take, setup);
        // The player's vehicle went for the camera, which this scene lacks.
        EXPECT_TRUE(log.Contains(LogType::Error, "no MnCamera"));
    }
}

TEST_F(MissionRunTest, MissingPiecesAreOneErrorLineEach) {
    const struct {
        const char* name;
        int mode, id;
        const char* avatarBase;
        const char* error;
        bool driven;  // whether the vehicle was still taken over
    } cases[] = {
        {"a mission id beyond the content", 1, 7, "templates/Avatar.json",
         "MnScene: no mission content for mission id 7 (mission has 2)", true},
        {"a template without a marker", 0, 0, "templates/Unmarked.json",
         "MnAvatar: the vehicle Unmarked(Clone) has no RefBody", false},
        {"a template without a vehicle", 0, 0, "templates/Parked.json",
         "MnAvatar: the vehicle Parked(Clone) has no Vehicle", false},
    };
    WriteAvatar("Unmarked",
                R"({"type": "BuilderData"}, {"type": "Rigidbody"}, {"type": "Vehicle"})");
    WriteAvatar("Parked", R"({"type": "BuilderData"}, {"type": "RefBody"})");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world.Reset();
        log.Clear();
        Select(c.mode, c.id, 0);
        StartLevel(c.avatarBase);
        EXPECT_TRUE(log.Has(LogType::Error, c.error));
        EXPECT_EQ(log.Count(LogType::Exception), 0);
        // Missing content leaves the drive running, whereas a vehicle that cannot be taken over
        // leaves both managers disabled, as the scene has them.
        EXPECT_EQ(MnAvatar::ins->enabled(), c.driven);
        EXPECT_EQ(MnMission::ins->enabled(), c.driven);
    }
}

}  // namespace
}  // namespace Quarn::Tarnwick
