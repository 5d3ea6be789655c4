// The city district's free drive, on the real level: its traffic loops round its lanes, crosses
// a stop line only while that approach's light lets it, waits at red, never runs into another
// car, and the player's car stands on the avenue among it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BuildPaths.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Storage.h"
#include "engine/world/Time.h"
#include "game/AiVehicle.h"
#include "game/MnAvatar.h"
#include "game/MnMission.h"
#include "game/TrafficLightGroup.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

namespace Quarn::Tarnwick {
namespace {

using Engine::GameObject;
using Engine::Transform;
using Engine::Vector3;

// The district's roads: their middles, the avenue's carriageway half width and the streets'.
constexpr float kLines[] = {-240, -120, 0, 120, 240};
float Half(float line) {
    return line == 0 ? 7.0f : 4.0f;
}

struct Junction {
    float x = 0, z = 0;
    const xCommon::TrafficLightGroup* lights = nullptr;
    // The name of the state that stands now: GreenZ, AmberZ, AllRedZ, GreenX, AmberX, AllRedX.
    std::string State() const {
        const auto& refs = lights->refs;
        const GameObject* state = refs[lights->ValueCurrent()].Get();
        return state ? state->name : "";
    }
};

class DistrictTest : public Engine::Testing::WorldTest {
protected:
    DistrictTest() {
        Engine::Storage::SetDataDir(data.path());
        Engine::Time::SetClock(std::make_unique<Engine::VirtualClock>());
        Engine::Content::SetRoot(TARNWICK_SOURCE_DIR "/content");
        Engine::Physics::LoadSettings();
        for (GameObject* g : Engine::BuildScene(Engine::ParseSceneFile("levels/District.json"), 10))
            if (g->name == "District") district = &g->transform();
    }
    ~DistrictTest() override {
        MnMission::mode = 0;
        MnMission::indexCurrent = -1;
    }

    Transform* district = nullptr;
    Engine::Testing::TempDir data;
};

TEST_F(DistrictTest, TrafficLoopsStopsAtRedAndNeverRunsIntoAnotherCar) {
    ASSERT_NE(district, nullptr);
    Transform* traffic = district->Find("Traffic");
    Transform* crossings = district->Find("Junctions");
    ASSERT_TRUE(traffic && crossings);
    std::vector<const xCommon::AiVehicle*> cars;
    for (int i = 0; i < traffic->childCount(); ++i)
        if (auto* car = traffic->GetChild(i).gameObject().GetComponent<xCommon::AiVehicle>())
            cars.push_back(car);
    ASSERT_GE(cars.size(), 30u);
    std::map<std::pair<int, int>, Junction> junctions;
    for (int i = 0; i < crossings->childCount(); ++i) {
        GameObject& g = crossings->GetChild(i).gameObject();
        Junction j;
        ASSERT_EQ(std::sscanf(g.name.c_str(), "Junction %f %f", &j.x, &j.z), 2) << g.name;
        j.lights = g.GetComponent<xCommon::TrafficLightGroup>();
        ASSERT_NE(j.lights, nullptr) << g.name;
        junctions[{static_cast<int>(j.x), static_cast<int>(j.z)}] = j;
    }
    ASSERT_EQ(junctions.size(), 25u);
    // The player's car starts on a lane of the avenue, where the cars behind it would queue
    // for as long as it stands: it waits in a parking lot instead.
    world.Run(1);
    ASSERT_TRUE(MnAvatar::ins && MnAvatar::ins->controller);
    MnAvatar::ins->controller->transform().SetPosition({60, 0.8f, -58});

    struct Seen {
        Vector3 last;
        int loops = 0;         // put back at the lane's start
        int passedMiddle = 0;  // crossings of the lane's middle, the district's centre line
        int waitedAtRed = 0;   // frames standing at a stop line while it is red
    };
    std::vector<Seen> seen(cars.size());
    for (std::size_t i = 0; i < cars.size(); ++i) seen[i].last = cars[i]->transform().position();

    int ranRed = 0;
    int overlaps = 0;
    std::string firstFault;
    const int frames = 60 * 240;  // 4 minutes: each lane of 600 m goes round more than once
    for (int frame = 0; frame < frames; ++frame) {
        world.Run(1);
        for (std::size_t i = 0; i < cars.size(); ++i) {
            const Transform& t = cars[i]->transform();
            const Vector3 at = t.position();
            const Vector3 forward = t.forward();
            Seen& s = seen[i];
            const bool alongZ = std::fabs(forward.z) > 0.9f;
            const float dir =
                alongZ ? (forward.z > 0 ? 1.0f : -1.0f) : (forward.x > 0 ? 1.0f : -1.0f);
            const float now = alongZ ? at.z : at.x;
            const float before = alongZ ? s.last.z : s.last.x;
            if (std::fabs(now - before) > 50) {
                ++s.loops;
            } else {
                if ((before - 0) * (now - 0) < 0 || (before != 0 && now == 0)) ++s.passedMiddle;
                // Each junction on this car's road: did its front cross the stop line?
                const float road = alongZ ? at.x : at.z;
                float nearestRoad = 0;
                for (float l : kLines)
                    if (std::fabs(l - road) < std::fabs(nearestRoad - road)) nearestRoad = l;
                for (float across : kLines) {
                    const Junction& j = junctions.at(
                        alongZ
                            ? std::pair{static_cast<int>(nearestRoad), static_cast<int>(across)}
                            : std::pair{static_cast<int>(across), static_cast<int>(nearestRoad)});
                    const float stop = across - dir * (Half(across) + 4.75f);
                    const float frontNow = now + dir * 2;
                    const float frontBefore = before + dir * 2;
                    const std::string state = j.State();
                    const bool go = state == (alongZ ? "GreenZ" : "GreenX") ||
                                    state == (alongZ ? "AmberZ" : "AmberX");
                    if ((frontBefore - stop) * dir < 0 && (frontNow - stop) * dir >= 0 && !go) {
                        if (ranRed++ == 0)
                            firstFault = "car " + std::to_string(i) + " crossed the stop line of " +
                                         std::to_string(j.x) + " " + std::to_string(j.z) +
                                         " in state " + state;
                    }
                    const float gap = (stop - frontNow) * dir;
                    if (!go && gap >= 0 && gap < 2.5f && cars[i]->SpeedCurrent() < 0.05f)
                        ++s.waitedAtRed;
                }
            }
            s.last = at;
        }
        if (frame % 10 == 0) {
            // Two cars' boxes (1.8 by 4 m) never overlap, on one lane or across a junction.
            for (std::size_t a = 0; a < cars.size(); ++a)
                for (std::size_t b = a + 1; b < cars.size(); ++b) {
                    const Vector3 pa = cars[a]->transform().position();
                    const Vector3 pb = cars[b]->transform().position();
                    const Vector3 fa = cars[a]->transform().forward();
                    const Vector3 fb = cars[b]->transform().forward();
                    const float ax = std::fabs(fa.x) > 0.5f ? 2.0f : 0.9f;
                    const float az = std::fabs(fa.x) > 0.5f ? 0.9f : 2.0f;
                    const float bx = std::fabs(fb.x) > 0.5f ? 2.0f : 0.9f;
                    const float bz = std::fabs(fb.x) > 0.5f ? 0.9f : 2.0f;
                    if (std::fabs(pa.x - pb.x) < ax + bx && std::fabs(pa.z - pb.z) < az + bz)
                        ++overlaps;
                }
        }
    }
    EXPECT_EQ(ranRed, 0) << firstFault;
    EXPECT_EQ(overlaps, 0);
    int waited = 0;
    for (std::size_t i = 0; i < cars.size(); ++i) {
        EXPECT_GE(seen[i].loops, 1) << "car " << i << " was never put back at its lane's start";
        EXPECT_GE(seen[i].passedMiddle, 2)
            << "car " << i << " passed the district's middle fewer than twice";
        waited += seen[i].waitedAtRed > 0 ? 1 : 0;
    }
    EXPECT_GE(waited, static_cast<int>(cars.size()) / 2) << "cars that waited at a red light";
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0);
}

// A player's car standing in a lane between two junctions: the cars that come up behind it
// stop short of it and wait, and none drives through it.
TEST_F(DistrictTest, TrafficQueuesBehindThePlayersCarAndNeverDrivesThroughIt) {
    ASSERT_NE(district, nullptr);
    Transform* traffic = district->Find("Traffic");
    ASSERT_NE(traffic, nullptr);
    world.Run(1);
    ASSERT_TRUE(MnAvatar::ins && MnAvatar::ins->controller);
    Transform& player = MnAvatar::ins->controller->transform();
    player.SetPosition({1.75f, 0.8f, 80});
    std::vector<const xCommon::AiVehicle*> lane;
    for (int i = 0; i < traffic->childCount(); ++i) {
        auto* car = traffic->GetChild(i).gameObject().GetComponent<xCommon::AiVehicle>();
        const Transform& t = traffic->GetChild(i);
        if (car && std::fabs(t.position().x - 1.75f) < 0.1f && t.forward().z > 0.9f)
            lane.push_back(car);
    }
    ASSERT_GE(lane.size(), 2u);
    float nearest = 1e9f;
    for (int frame = 0; frame < 60 * 90; ++frame) {
        world.Run(1);
        const Vector3 at = player.position();
        for (const auto* car : lane) {
            const Vector3 c = car->transform().position();
            if (std::fabs(c.x - at.x) < 1.8f) nearest = std::min(nearest, std::fabs(c.z - at.z));
        }
    }
    EXPECT_GT(nearest, 4.3f) << "a car's 4 m reached into the player's 4.3 m";
    int waiting = 0;
    for (const auto* car : lane) {
        const float behind = player.position().z - car->transform().position().z;
        if (behind > 0 && behind < 8 && car->SpeedCurrent() < 0.05f) ++waiting;
    }
    EXPECT_EQ(waiting, 1) << "the first car of the queue waits just behind the player";
}

TEST_F(DistrictTest, ThePlayersCarStandsOnTheAvenueAtItsStart) {
    world.Run(60);
    ASSERT_TRUE(MnAvatar::ins && MnAvatar::ins->controller);
    const Vector3 at = MnAvatar::ins->controller->transform().position();
    EXPECT_NEAR(at.x, 5.25, 0.1);
    EXPECT_NEAR(at.z, -170, 0.5);
    EXPECT_GT(at.y, 0.2);
    EXPECT_LT(at.y, 1);
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0);
}

}  // namespace
}  // namespace Quarn::Tarnwick
