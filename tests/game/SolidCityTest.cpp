// The driving level's city is solid: a car driven into a building, a tree or a lamp post is
// stopped there and the mission ends as a crash, the follow camera stays out of the buildings,
// and a car driven off the road's end is stopped at the world's edge rather than falling.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "BuildPaths.h"
#include "core/MnLoader.h"
#include "core/MnTime.h"
#include "engine/object/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Storage.h"
#include "engine/world/Time.h"
#include "game/MnAvatar.h"
#include "game/MnMission.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

namespace Quarn::Tarnwick {
namespace {

using Engine::Vector3;

class SolidCityTest : public Engine::Testing::WorldTest {
protected:
    SolidCityTest() {
        Engine::Storage::SetDataDir(data.path());
        Engine::Time::SetClock(std::make_unique<Engine::VirtualClock>());
        Engine::Content::SetRoot(TARNWICK_SOURCE_DIR "/content");
        Engine::Physics::LoadSettings();
    }
    ~SolidCityTest() override { Forget(); }

    // The level emptied and the selection cleared for the next case.
    void Forget() {
        MnTime::SetPause(false);  // a failure's window pauses the game clock
        MnMission::mode = 0;
        MnMission::indexCurrent = -1;
        MnMission::asset.reset();
        MnLoader::loadedLevel = 0;
        world.Reset();
    }

    // A mission by its id with the mission's own car (the demo, 0, counts no crash), or free
    // drive (-1); the player's car, some frames in.
    Vehicle::Vehicle& Start(int mission) {
        if (mission >= 0) {
            MnMission::mode = 1;
            MnMission::indexCurrent = mission;
            MnMission::asset = std::make_shared<AssetMission>();
            MnMission::asset->id = mission;
            MnMission::asset->mode = 1;
            MnMission::asset->time = 120;
        }
        MnLoader::loadedLevel = 4;  // so that the car carries the cameras
        Engine::BuildScene(Engine::ParseSceneFile("levels/Drive.json"), 4);
        world.Run(30);
        EXPECT_TRUE(MnAvatar::ins && MnAvatar::ins->controller);
        return *MnAvatar::ins->controller;
    }

    // The car put at `at`, heading `heading` degrees from +z, moving at `kmh` along its heading
    // (backwards when negative).
    static void Launch(Vehicle::Vehicle& car, Vector3 at, float heading, float kmh) {
        Engine::Transform& t = car.transform();
        t.SetPosition(at);
        t.SetRotation(Engine::Quaternion::Euler(0, heading, 0));
        auto* body = car.gameObject().GetComponent<Engine::Rigidbody>();
        body->SetVelocity(t.forward() * (kmh / 3.6f));
        body->SetAngularVelocity({});
    }

    static int Obstacles() { return 1 << Engine::LayerMask::NameToLayer("Obstacle"); }

    Engine::Testing::TempDir data;
};

TEST_F(SolidCityTest, ACarDrivenIntoTheCityIsStoppedThereAndCrashesTheMission) {
    const struct {
        const char* what;
        Vector3 at;
        float heading;
        float kmh;
        const char* struck;  // the name the struck object starts with
        float reach;         // from the start to the struck object's face
    } cases[] = {
        // A block's front building facing the road, its wall 27.5 m from the road's middle.
        {"into a building", {10, 0.6f, 90}, 90, 100, "BuildingMid", 17.5f},
        {"into a pine between the road and the blocks", {10, 0.6f, 86}, 90, 100, "Pine", 12.84f},
        {"into a tree at a block's corner", {10, 0.6f, 78.5f}, 90, 100, "Tree", 17.32f},
        {"into a lamp post on the pavement", {5.5f, 0.6f, 95}, 0, 100, "Lamp", 14.85f},
        {"backing into a building", {20, 0.6f, 90}, 270, -30, "BuildingMid", 7.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Vehicle::Vehicle& car = Start(1);
        Launch(car, c.at, c.heading, c.kmh);
        const Engine::Transform& camera = world.FindByName("Rig")->transform();
        const Vector3 way = car.transform().forward() * (c.kmh < 0 ? -1.0f : 1.0f);
        const Vector3 at = c.at;
        auto along = [&](Vector3 p) { return Vector3::Dot(p - at, way); };
        float furthest = 0;
        int cameraInside = 0;
        std::vector<Engine::Collider*> found;
        for (int frame = 0; frame < 120 && MnMission::ins->IsDriving(); ++frame) {
            world.Run(1);
            furthest = std::max(furthest, along(car.transform().position()));
            if (Engine::Physics::OverlapSphere(camera.position(), 0.05f, found, Obstacles()) > 0)
                ++cameraInside;
        }
        ASSERT_FALSE(MnMission::ins->IsDriving())
            << "still driving at " << car.transform().position().x;
        EXPECT_EQ(MnMission::ins->outcome.Cause(), FailCause::Crash);
        ASSERT_TRUE(car.lastImpact().other);
        EXPECT_TRUE(car.lastImpact().other->gameObject().name.starts_with(c.struck))
            << car.lastImpact().other->gameObject().name;
        // The car's end towards the obstacle, half its 3.9 m from its centre, stops at its face,
        // at most one physics step's way at 100 km/h (0.56 m) into it.
        EXPECT_LT(furthest + 1.95f, c.reach + 0.6f) << "went into it";
        EXPECT_EQ(cameraInside, 0) << "frames with the camera inside an obstacle";
        Forget();
    }
}

// A car standing with its back to a building's wall: the follow view, which wants to be several
// metres behind it, stops short of the wall instead of looking out from inside the building.
TEST_F(SolidCityTest, TheFollowCameraKeepsOutOfABuildingBehindTheCar) {
    const struct {
        const char* what;
        Vector3 at;
        float heading;
        float wall;  // the wall's x
    } cases[] = {
        {"backed up to a building's front", {25.2f, 0.6f, 90}, 270, 27.5f},
        {"backed up to it slanting", {25, 0.6f, 88}, 300, 27.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Vehicle::Vehicle& car = Start(-1);
        Launch(car, c.at, c.heading, 0);
        const Engine::Transform& camera = world.FindByName("Rig")->transform();
        std::vector<Engine::Collider*> found;
        int inside = 0;
        for (int frame = 0; frame < 240; ++frame) {
            world.Run(1);
            if (frame >= 120 &&
                Engine::Physics::OverlapSphere(camera.position(), 0.05f, found, Obstacles()) > 0)
                ++inside;
        }
        EXPECT_EQ(inside, 0) << "frames with the camera inside the building";
        EXPECT_LT(camera.position().x, c.wall);
        EXPECT_GT(camera.position().x, car.transform().position().x) << "it trails the car";
        Forget();
    }
}

TEST_F(SolidCityTest, ACarDrivenOffTheRoadsEndIsStoppedAtTheWorldsEdge) {
    const struct {
        const char* what;
        Vector3 at;
        float heading;
    } cases[] = {
        {"past the course's wall, off the road's far end", {0, 0.6f, 165}, 0},
        {"off the road's near end", {0, 0.6f, -60}, 180},
        {"east down a cross street", {70, 0.6f, 18.75f}, 90},
        {"west down a cross street", {-70, 0.6f, 123.75f}, 270},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The demo: a crash ends nothing, so the car drives on against the edge.
        Vehicle::Vehicle& car = Start(0);
        Launch(car, c.at, c.heading, 100);
        float lowest = 1e9f;
        Vector3 p;
        for (int frame = 0; frame < 240; ++frame) {
            world.Run(1);
            p = car.transform().position();
            lowest = std::min(lowest, p.y);
        }
        EXPECT_GT(lowest, 0.2f) << "fell";
        EXPECT_TRUE(p.x > -100 && p.x < 100 && p.z > -100 && p.z < 200)
            << p.x << ", " << p.z << " is off the ground";
        EXPECT_GT((p - c.at).Magnitude(), 20) << "put back at the start";
        EXPECT_LT(car.speedKmh(), 30) << "still going";
        EXPECT_TRUE(MnMission::ins->IsDriving());
        EXPECT_FALSE(log.Contains(Engine::LogType::Log, "OutOfWorld"));
        Forget();
    }
}

}  // namespace
}  // namespace Quarn::Tarnwick
