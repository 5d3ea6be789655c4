// The driving level of the game's content: each mission's bay is painted where its trigger box
// lies, so that a player sees where to park.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/image/Sprite.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Storage.h"
#include "engine/render/Renderer.h"
#include "engine/world/Time.h"
#include "game/AreaPark.h"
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

}  // namespace
}  // namespace Quarn::Tarnwick
