// Mission 1's course in the driving level: its route through the checkpoints and the waiting
// zone, and its junction, whose lights go round while the cross street's traffic queues at its
// red and drives on at its green, never backwards and never out of its lanes.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "BuildPaths.h"
#include "core/MnTime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Storage.h"
#include "engine/world/Time.h"
#include "game/AiVehicle.h"
#include "game/AreaWait.h"
#include "game/MnAvatar.h"
#include "game/MnGPS.h"
#include "game/MnMission.h"
#include "game/TrafficLightGroup.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

namespace Quarn::Tarnwick {
namespace {

using Engine::GameObject;

class DriveCourseTest : public Engine::Testing::WorldTest {
protected:
    DriveCourseTest() {
        Engine::Storage::SetDataDir(data.path());
        Engine::Time::SetClock(std::make_unique<Engine::VirtualClock>());
        Engine::Content::SetRoot(TARNWICK_SOURCE_DIR "/content");
        Engine::Physics::LoadSettings();
        MnMission::mode = 1;
        MnMission::indexCurrent = 1;
        MnMission::asset = std::make_shared<AssetMission>();
        MnMission::asset->id = 1;
        MnMission::asset->mode = 1;  // the mission's own car: no part choice needed
        MnMission::asset->time = 600;
        roots = Engine::BuildScene(Engine::ParseSceneFile("levels/Drive.json"), 4);
        world.Run(2);
    }
    ~DriveCourseTest() override {
        MnTime::SetPause(false);
        MnMission::mode = 0;
        MnMission::indexCurrent = -1;
        MnMission::asset.reset();
    }
    Engine::Transform& Find(const char* path) {
        for (GameObject* g : roots)
            if (Engine::Transform* t = g->transform().Find(path)) return *t;
        ADD_FAILURE() << "no " << path;
        return roots.front()->transform();
    }
    void Seconds(float s) { world.Run(static_cast<int>(std::lround(s * 60))); }

    Engine::Testing::TempDir data;
    std::vector<GameObject*> roots;
};

TEST_F(DriveCourseTest, TheRouteLeadsThroughTheCheckpointsAndTheWaitingZoneToTheBay) {
    ASSERT_TRUE(MnGPS::ins && MnAvatar::ins && MnAvatar::ins->controller);
    MnGPS& gps = *MnGPS::ins;
    ASSERT_EQ(gps.points.Length(), 5);
    Engine::Transform& car = MnAvatar::ins->controller->transform();
    auto driveTo = [&](float z, float seconds) {
        car.SetPositionAndRotation({0, 0.6f, z}, Engine::Quaternion::identity());
        Seconds(seconds);
    };
    driveTo(40, 0.2f);
    EXPECT_EQ(gps.PointNo(), 1);
    driveTo(95, 2);  // through the waiting zone, not yet its turn
    EXPECT_EQ(gps.PointNo(), 1);
    driveTo(75, 0.2f);
    EXPECT_EQ(gps.PointNo(), 2);
    auto* zone = gps.pointCurrent->gameObject().GetComponent<AreaWait>();
    ASSERT_NE(zone, nullptr);
    driveTo(95, 3);
    EXPECT_EQ(gps.PointNo(), 2) << "waited 3 s of 5";
    Seconds(2.5f);
    EXPECT_EQ(gps.PointNo(), 3);
    EXPECT_LE(zone->waitTime, 0);
    driveTo(122, 0.2f);
    EXPECT_EQ(gps.PointNo(), 4) << "past the last arch the route leads into the bay";
    EXPECT_NEAR(gps.pointCurrent->position().z, 130, 0.01f);
    EXPECT_EQ(MnMission::ins->penalty, 0);
}

TEST_F(DriveCourseTest, TheLightsGoRoundAndTheCrossTrafficQueuesAtItsRedAndDrivesOnAtItsGreen) {
    auto* light = Find("Mission1/Light").gameObject().GetComponent<xCommon::TrafficLightGroup>();
    ASSERT_NE(light, nullptr);
    std::vector<xCommon::AiVehicle*> cars;
    for (Engine::Transform* t : Find("Mission1/Traffic").Children())
        if (auto* car = t->gameObject().GetComponent<xCommon::AiVehicle>()) cars.push_back(car);
    ASSERT_EQ(cars.size(), 10u);

    // Samples every second over two rounds of the lights (green 40 s, amber 3 s, red 12 s, red
    // both ways 3 s): which state, and what the cars do.
    int moving = 0;
    for (int second = 1; second <= 116; ++second) {
        Seconds(1);
        SCOPED_TRACE(second);
        const int at = second % 58;
        const int state = at < 40 ? 0 : at < 43 ? 1 : at < 55 ? 2 : 3;
        ASSERT_EQ(light->ValueCurrent(), state);
        for (const xCommon::AiVehicle* car : cars) {
            const Engine::Vector3 p = car->transform().position();
            ASSERT_GE(car->SpeedRatio(), 0) << "a car backing up at " << p.x;
            ASSERT_TRUE(std::fabs(p.z - 16.75f) < 0.01f || std::fabs(p.z - 20.75f) < 0.01f) << p.z;
            ASSERT_LT(std::fabs(p.x), 63);
            // Well into the player's green every car stands clear of the junction.
            if (at >= 20 && at < 40) {
                EXPECT_LT(car->SpeedCurrent(), 0.05f) << p.x;
                EXPECT_GT(std::fabs(p.x), 6.25f);
            }
            if (state == 2 && car->SpeedCurrent() > 4) ++moving;
        }
    }
    EXPECT_GT(moving, 50) << "the cross street's green lets its traffic go";
}

// The traffic's kinematic boxes stop the player's car as a wall would: the drive ends in a crash.
TEST_F(DriveCourseTest, DrivingIntoTheQueuedTrafficCrashesTheMission) {
    Seconds(15);  // the cross street's cars queued at their red
    ASSERT_TRUE(MnAvatar::ins && MnAvatar::ins->controller);
    Engine::Transform& car = MnAvatar::ins->controller->transform();
    // Across the junction towards the first car of the eastbound queue, at 100 km/h.
    car.SetPositionAndRotation({-1, 0.6f, 16.75f}, Engine::Quaternion::Euler(0, 270, 0));
    auto* body = car.gameObject().GetComponent<Engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    body->SetVelocity({-27.8f, 0, 0});
    Seconds(2);
    EXPECT_TRUE(MnMission::ins->outcome.IsFailed());
    EXPECT_EQ(MnMission::ins->outcome.Cause(), FailCause::Crash);
    const Engine::Collider* struck = MnAvatar::ins->controller->lastImpact().other.Get();
    ASSERT_NE(struck, nullptr);
    EXPECT_NE(struck->gameObject().GetComponent<xCommon::AiVehicle>(), nullptr)
        << struck->gameObject().name;
}

}  // namespace
}  // namespace Quarn::Tarnwick
