// The driving level of the game's content: each mission's bay is painted where its trigger box
// lies, so that a player sees where to park; a car that leaves the world ends a mission as a
// crash and is put back at the spawn point.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "BuildPaths.h"
#include "core/MnTime.h"
#include "engine/image/Sprite.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Storage.h"
#include "engine/render/Renderer.h"
#include "engine/world/Time.h"
#include "game/AreaPark.h"
#include "game/MnAvatar.h"
#include "game/MnMission.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

namespace Quarn::Tarnwick {
namespace {

using Engine::GameObject;

class DriveLevelTest : public Engine::Testing::WorldTest {
protected:
    DriveLevelTest() {
        Engine::Storage::SetDataDir(data.path());
        Engine::Time::SetClock(std::make_unique<Engine::VirtualClock>());
        Engine::Content::SetRoot(TARNWICK_SOURCE_DIR "/content");
        Engine::Physics::LoadSettings();
    }
    ~DriveLevelTest() override {
        MnTime::SetPause(false);  // a failure's window pauses the game clock
        MnMission::mode = 0;
        MnMission::indexCurrent = -1;
        MnMission::asset.reset();
    }
    std::vector<GameObject*> Load() {
        return Engine::BuildScene(Engine::ParseSceneFile("levels/Drive.json"), 4);
    }
    // Mission 1 with the mission's own car, so that no part choice is needed.
    static void SelectMission() {
        MnMission::mode = 1;
        MnMission::indexCurrent = 1;
        MnMission::asset = std::make_shared<AssetMission>();
        MnMission::asset->id = 1;
        MnMission::asset->mode = 1;
        MnMission::asset->time = 120;
    }
    // The player's car, some frames into the drive.
    Engine::Transform& Car() {
        world.Run(30);
        EXPECT_TRUE(MnAvatar::ins && MnAvatar::ins->controller);
        return MnAvatar::ins->controller->transform();
    }
    static void ExpectAtSpawn(const Engine::Transform& car) {
        const Engine::Vector3 at = car.position();
        EXPECT_NEAR(at.x, 0, 0.01);
        EXPECT_NEAR(at.z, 0, 0.01);
        EXPECT_LT(at.y, 1);
        EXPECT_GT(at.y, 0);
        EXPECT_GT((car.rotation() * Engine::Vector3::up()).y, 0.99);
    }
    Engine::Testing::TempDir data;
};

TEST_F(DriveLevelTest, EachBayIsPaintedOverItsTriggerBox) {
    std::vector<GameObject*> roots =
        Engine::BuildScene(Engine::ParseSceneFile("levels/Drive.json"), 4);
    GameObject* course = nullptr;
    for (GameObject* g : roots)
        if (g->name == "Course") course = g;
    ASSERT_NE(course, nullptr);
    for (const char* mission : {"Mission0", "Mission1", "Mission2"}) {
        SCOPED_TRACE(mission);
        Engine::Transform* bay = course->transform().Find(std::string(mission) + "/Bay");
        ASSERT_NE(bay, nullptr);
        auto* area = bay->gameObject().GetComponent<xCommon::AreaPark>();
        auto* box = bay->gameObject().GetComponent<Engine::BoxCollider>();
        ASSERT_TRUE(area && box && box->isTrigger());
        ASSERT_TRUE(area->spriteArea);
        Engine::SpriteRenderer& paint = *area->spriteArea;
        ASSERT_TRUE(paint.sprite());
        const Engine::Sprite& sprite = *paint.sprite();
        const Engine::Vector3 scale = paint.transform().lossyScale();
        // The marking lies flat on the road: its width across, its height along the bay.
        const float across = sprite.rect().width / sprite.pixelsPerUnit() * std::fabs(scale.x);
        const float along = sprite.rect().height / sprite.pixelsPerUnit() * std::fabs(scale.y);
        EXPECT_NEAR(across, box->size().x, 0.05);
        EXPECT_NEAR(along, box->size().z, 0.05);
        const Engine::Vector3 up = paint.transform().rotation() * Engine::Vector3::forward();
        EXPECT_NEAR(std::fabs(up.y), 1, 1e-4) << "the marking stands up from the road";
        EXPECT_NEAR(paint.transform().position().x, bay->position().x, 1e-4);
        EXPECT_NEAR(paint.transform().position().z, bay->position().z, 1e-4);
    }
}

TEST_F(DriveLevelTest, ACarFallenOffTheWorldCrashesTheMissionOnceAndIsPutBack) {
    SelectMission();
    Load();
    Engine::Transform& car = Car();
    car.SetPosition({40, -12, 80});
    world.Run(2);
    const MnMission& run = *MnMission::ins;
    EXPECT_FALSE(run.IsDriving());
    EXPECT_EQ(run.outcome.Cause(), FailCause::Crash);
    EXPECT_EQ(run.penalty, 1);
    ExpectAtSpawn(car);
    // Fallen again after the end: put back, nothing more counted.
    car.SetPosition({0, -30, 0});
    world.Run(2);
    EXPECT_EQ(run.penalty, 1);
    ExpectAtSpawn(car);
}

TEST_F(DriveLevelTest, ACarOnItsRoofForThreeSecondsCrashesTheMission) {
    SelectMission();
    Load();
    Engine::Transform& car = Car();
    car.SetPosition({0, 2, 20});
    car.SetRotation(Engine::Quaternion::Euler(0, 0, 180));
    world.Run(150);  // 2.5 s
    ASSERT_TRUE(MnMission::ins->IsDriving()) << "on its roof for less than three seconds";
    EXPECT_LT((car.rotation() * Engine::Vector3::up()).y, 0) << "the car righted itself";
    world.Run(45);
    EXPECT_FALSE(MnMission::ins->IsDriving());
    EXPECT_EQ(MnMission::ins->outcome.Cause(), FailCause::Crash);
    EXPECT_EQ(MnMission::ins->penalty, 1);
    ExpectAtSpawn(car);
}

TEST_F(DriveLevelTest, FreeDrivePutsACarThatLeftTheWorldBackOnTheRoad) {
    Load();
    Engine::Transform& car = Car();
    car.SetPosition({40, -12, 80});
    world.Run(2);
    EXPECT_TRUE(MnMission::ins->IsDriving());
    EXPECT_EQ(MnMission::ins->penalty, 0);
    ExpectAtSpawn(car);
}

}  // namespace
}  // namespace Quarn::Tarnwick
