// Route guidance: the road triggers read by the player vehicle's volume (red lights, one-way
// checks, route points), the route's order, the waiting zone, the vehicle's arrow and the HUD's
// compass and distance.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "BuildPaths.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "game/AreaWait.h"
#include "game/ArrowGps.h"
#include "game/HudGPS.h"
#include "game/MnControlUI.h"
#include "game/MnGPS.h"
#include "game/MnMission.h"
#include "game/RefBody.h"
#include "game/TriggerBody.h"
#include "services/MnLocalize.h"
#include "support/WorldFixture.h"

namespace Quarn::Tarnwick {
namespace {

using namespace Engine;

// AreaWait takes the pair in this order: index 0 is the colour of an empty zone, index 1 the
// colour while the player's car is inside.
const Color kIdle{1, 1, 0, 1};
const Color kBusy{0, 1, 0, 1};

// Fixture with a bare mission and HUD text. Tests build a scene from the helpers, run a frame so
// that its components start, then move cars with DriveTo and read the results from the mission,
// the route, the texts and the log.
class RouteTest : public Engine::Testing::WorldTest {
protected:
    RouteTest() {
        // One frame of the virtual clock lasts one physics step, so a count of frames converts
        // directly to seconds; WaitTest::Seconds depends on this.
        Time::SetClock(std::make_unique<VirtualClock>(static_cast<double>(Time::fixedDeltaTime())));
        Content::SetRoot(TARNWICK_SOURCE_DIR "/content");
        Physics::LoadSettings();
        MnMission::mode = 1;
        GameObject& managers = GameObject::Create("Managers");
        mission = &managers.AddComponent<MnMission>();
        // The mission is present only to hold the penalty count, which still changes while the
        // component is disabled.
        mission->SetEnabled(false);
        auto& control = GameObject::Create("Hud").AddComponent<MnControlUI>();
        info = &GameObject::Create("Info").AddComponent<Text>();
        control.textInfo = info;
    }
    // The mode is static and outlives the test, so it has to go back to 0 or the next test would
    // start in this one's mode.
    ~RouteTest() override { MnMission::mode = 0; }

    static GameObject& Child(GameObject& parent, const char* name) {
        GameObject& g = GameObject::Create(name);
        // With false the child keeps its local pose, so a new child sits at its parent's origin
        // wherever the parent stands.
        g.transform().SetParent(&parent.transform(), false);
        return g;
    }
    static void Trigger(GameObject& g, Vector3 size) {
        auto& box = g.AddComponent<BoxCollider>();
        box.SetSize(size);
        box.SetIsTrigger(true);
    }
    // A vehicle's frame at `at`, heading `yaw` degrees from +z: a kinematic body with its
    // RefBody and its "triggerBody" volume.
    static GameObject& Car(bool mine, float yaw = 0, Vector3 at = {0, 0.5f, -20}) {
        GameObject& car = GameObject::Create("Car");
        car.transform().SetPositionAndRotation(at, Quaternion::Euler(0, yaw, 0));
        // Kinematic, so neither gravity nor contacts move the car: it stays where Car or DriveTo
        // puts it.
        car.AddComponent<Rigidbody>().SetIsKinematic(true);
        car.AddComponent<RefBody>().isMine = mine;
        GameObject& volume = Child(car, "triggerBody");
        Trigger(volume, {1.8f, 1.3f, 4});
        volume.AddComponent<TriggerBody>();
        return car;
    }
    // A road trigger across the road at z, facing `yaw` degrees from +z.
    static GameObject& Road(const char* name, float z, float yaw = 180,
                            const char* tag = "Untagged") {
        GameObject& g = GameObject::Create(name);
        g.tag = tag;
        // The default yaw of 180 faces -z, towards a car that heads +z; their facings then give a
        // dot product of -1.
        g.transform().SetPositionAndRotation({0, 0.5f, z}, Quaternion::Euler(0, yaw, 0));
        Trigger(g, {8, 2, 0.5f});
        return g;
    }
    // Three route points along the road, each with its "triggerGPS" volume, in order.
    MnGPS& Route(int count = 3) {
        auto& gps = GameObject::Create("Route").AddComponent<MnGPS>();
        std::vector<Handle<Transform>> points;
        for (int i = 0; i < count; ++i) {
            GameObject& point = GameObject::Create("Point" + std::to_string(i));
            // Points stand at z = 20, 40 and 60, well ahead of the default car at -20, whose 4 m
            // volume reaches only to -18.
            point.transform().SetPosition({0, 0, 20.0f * static_cast<float>(i + 1)});
            GameObject& trigger = Child(point, "Trigger");
            // Route points are recognised by this tag, while the road triggers are told apart by
            // their object names. As a child of the point, the volume goes off whenever the point
            // is deactivated.
            trigger.tag = "triggerGPS";
            trigger.transform().SetLocalPosition({0, 0.5f, 0});
            Trigger(trigger, {8, 2, 1});
            points.emplace_back(&point.transform());
        }
        // The points must be in place before the first world.Run, after which the route has its
        // current point.
        gps.points = Array<Handle<Transform>>(std::move(points));
        return gps;
    }
    // Puts the car at z and lets the triggers see it.
    void DriveTo(GameObject& car, float z) {
        Vector3 at = car.transform().position();
        // The car jumps instead of sweeping along the road, so triggers between the two places are
        // not entered: going from -20 to 60 leaves the point at 20 untouched.
        car.transform().SetPosition({at.x, at.y, z});
        world.Run(2);
    }
    // Counts lines whose whole text equals the argument, over everything logged since the test
    // began, including earlier cases of a loop.
    int Lines(const char* text) const {
        int n = 0;
        for (const auto& line : log.lines()) n += line.text == text ? 1 : 0;
        return n;
    }

    MnMission* mission = nullptr;
    Text* info = nullptr;
};

// The limit itself counts as a crossing. -0.25 is exact in binary, so the comparison at the edge
// is not blurred by rounding.
TEST(RedLightRule, CountsFromADotOfMinusAQuarterDown) {
    const struct {
        float dot;
        bool penalty;
    } cases[] = {{-1, true}, {-0.25f, true}, {-0.2499f, false}, {0, false}, {1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dot);
        EXPECT_EQ(TriggerBody::RunsRedLight(c.dot), c.penalty);
    }
}

TEST_F(RouteTest, ARedLightCostsAPenaltyOnlyWhenCrossedAgainstItsFacing) {
    // The stop line faces the approaching car; the car's heading gives the dot product.
    const struct {
        // Against a line facing -z, yaw 0 gives a dot of -1 and a penalty; yaw 90 gives about 0
        // and yaw 180 gives 1, both above the -0.25 limit.
        float carYaw;
        int penalties;
    } cases[] = {{0, 1}, {90, 0}, {180, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.carYaw);
        mission->penalty = 0;
        GameObject& line = Road("triggerLightRed", 0);
        GameObject& car = Car(true, c.carYaw);
        world.Run(1);
        DriveTo(car, 0);
        EXPECT_EQ(mission->penalty, c.penalties);
        Destroy(car);
        Destroy(line);
        // Lets the destroyed car and line leave the world, so that the next case's car meets only
        // its own line.
        world.Run(1);
    }
    // The log spans all three cases, so a single line shows that the two crossings without a
    // penalty did not log either.
    EXPECT_EQ(Lines("OnLightRed"), 1);

    // On green the stop line's state is off: crossing it costs nothing.
    mission->penalty = 0;
    GameObject& green = Road("triggerLightRed", 0);
    green.SetActive(false);
    GameObject& car = Car(true);
    world.Run(1);
    DriveTo(car, 0);
    EXPECT_EQ(mission->penalty, 0);
}

TEST_F(RouteTest, OneWayChecksOnlyLogAndOtherVehiclesChangeNothing) {
    MnGPS& gps = Route(2);
    Road("triggerWay", -10);
    Road("triggerLightRed", -5);
    GameObject& against = Car(true);
    // Set 3 m to the side, its volume spans x from 2.1 to 3.9: still within the 8 m wide trigger
    // but clear of the first car.
    GameObject& along = Car(true, 180, {3, 0.5f, -20});
    GameObject& other = Car(false);
    world.Run(1);
    // At -10 the volume covers z from -12 to -8, short of the red light at -5, so the penalty
    // count stays untouched by this check.
    DriveTo(against, -10);
    DriveTo(along, -10);
    EXPECT_EQ(Lines("OnWayFalse"), 1);
    EXPECT_EQ(Lines("OnWayTrue"), 1);
    EXPECT_EQ(mission->penalty, 0);
    EXPECT_EQ(gps.PointNo(), 0);

    // A car that is not the player's runs the red light and drives through the route point.
    DriveTo(other, -5);
    DriveTo(other, 20);
    EXPECT_EQ(mission->penalty, 0);
    EXPECT_EQ(gps.PointNo(), 0);
    EXPECT_EQ(Lines("OnLightRed"), 0);
    EXPECT_EQ(Lines("OnTriggerGPS"), 0);
}

TEST_F(RouteTest, TheRouteAdvancesOnlyInOrderAndStopsAtItsLastPoint) {
    MnGPS& gps = Route();
    GameObject& car = Car(true);
    world.Run(1);
    ASSERT_EQ(gps.pointCurrent.Get(), gps.points[0].Get());
    EXPECT_TRUE(gps.points[0]->gameObject().activeSelf());
    EXPECT_FALSE(gps.points[1]->gameObject().activeSelf());
    EXPECT_FALSE(gps.points[2]->gameObject().activeSelf());

    // The hidden third point's trigger does nothing; the current one's moves the route on.
    DriveTo(car, 60);
    EXPECT_EQ(gps.PointNo(), 0);
    DriveTo(car, -20);
    DriveTo(car, 20);
    DriveTo(car, 40);
    EXPECT_EQ(gps.PointNo(), 2);
    EXPECT_EQ(gps.pointCurrent.Get(), gps.points[2].Get());
    EXPECT_FALSE(gps.points[0]->gameObject().activeSelf());
    EXPECT_FALSE(gps.points[1]->gameObject().activeSelf());
    DriveTo(car, 60);
    DriveTo(car, -20);
    DriveTo(car, 60);
    EXPECT_EQ(gps.PointNo(), 2);
    EXPECT_TRUE(gps.points[2]->gameObject().activeSelf());
    // One line each for the points at 20 and 40, and two for the last point, entered twice while
    // active. The first visit to 60 logs nothing because that point was still hidden.
    EXPECT_EQ(Lines("OnTriggerGPS"), 4);
}

TEST_F(RouteTest, AVolumeWithoutAVehicleWarnsAndIsSkipped) {
    GameObject& loose = GameObject::Create("Loose");
    // A body with no RefBody above the volume. It stands at the origin, already inside the zone
    // created below, so AreaWait meets it without any driving.
    loose.AddComponent<Rigidbody>().SetIsKinematic(true);
    GameObject& volume = Child(loose, "triggerBody");
    Trigger(volume, {1, 1, 1});
    auto& trigger = volume.AddComponent<TriggerBody>();
    auto& arrow = Child(loose, "Arrow").AddComponent<ArrowGps>();
    GameObject& zone = GameObject::Create("Zone");
    Trigger(zone, {8, 2, 8});
    zone.AddComponent<AreaWait>().colors = Array<Color>{kIdle, kBusy};
    world.Run(2);
    EXPECT_TRUE(
        log.Contains(LogType::Warning, "AreaWait: the triggerBody entering Zone has no RefBody"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "TriggerBody: no RefBody"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "ArrowGps: no RefBody"));
    // Both components switch themselves off after the warning, so they do not go on looking for a
    // vehicle each frame.
    EXPECT_FALSE(trigger.enabled());
    EXPECT_FALSE(arrow.enabled());
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

class WaitTest : public RouteTest {
protected:
    AreaWait& Zone(float z) {
        GameObject& g = GameObject::Create("Zone");
        g.transform().SetPosition({0, 0.5f, z});
        Trigger(g, {8, 2, 8});
        auto& zone = g.AddComponent<AreaWait>();
        zone.colors = Array<Color>{kIdle, kBusy};
        zone.spriteArea = &g.AddComponent<SpriteRenderer>();
        // Set here because the zone recolours only when the player's car enters or leaves;
        // AnotherCarNeitherWaitsNorColoursTheZone expects this colour to survive.
        zone.spriteArea->SetColor(kIdle);
        zone.refIndicator = &GameObject::Create("Marker");
        zone.onFinish.AddListener(this, [this] { ++finished; });
        return zone;
    }
    // Rounds to the nearest whole frame, since the division can land just below an integer and a
    // plain cast would then lose a frame.
    void Seconds(float s) { world.Run(static_cast<int>(std::lround(s / Time::fixedDeltaTime()))); }
    int finished = 0;
};

TEST_F(WaitTest, TheZoneHoldsThePlayerForItsTimeInsideEvenWhenLeftEarly) {
    MnGPS& gps = Route(2);
    AreaWait& zone = Zone(0);
    GameObject& car = Car(true);
    world.Run(1);
    DriveTo(car, 0);
    EXPECT_EQ(zone.spriteArea->color(), kBusy);
    EXPECT_FALSE(zone.refIndicator->activeSelf());
    EXPECT_EQ(info->text(), MnLocalize::Get("WaitHere") + "\n5");
    Seconds(3);
    // The zone starts with 5 s, so 3 s inside leave about 2. The tolerance makes room for the
    // frames that DriveTo runs itself.
    EXPECT_NEAR(zone.waitTime, 2, 0.05f);
    EXPECT_EQ(info->text(), MnLocalize::Get("WaitHere") + "\n2");

    // Leaving keeps the time left.
    DriveTo(car, -20);
    EXPECT_EQ(info->text(), "");
    EXPECT_EQ(zone.spriteArea->color(), kIdle);
    EXPECT_TRUE(zone.refIndicator->activeSelf());
    Seconds(2);
    EXPECT_NEAR(zone.waitTime, 2, 0.05f);

    DriveTo(car, 0);
    // With about 2 s left, 1.8 s is not yet enough; the further 0.3 s passes the end, so the
    // finish falls between the two checks.
    Seconds(1.8f);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(gps.PointNo(), 0);
    Seconds(0.3f);
    EXPECT_EQ(finished, 1);
    // Finishing the wait moves the route on by itself: the car at z = 0 never touched the point at
    // 20.
    EXPECT_EQ(gps.PointNo(), 1);
    EXPECT_EQ(info->text(), "");

    // Finished, the zone only recolours on the way out and in.
    DriveTo(car, -20);
    DriveTo(car, 0);
    // Longer than a full 5 s wait, so a timer that started again would raise the count to 2.
    Seconds(6);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(zone.spriteArea->color(), kBusy);
}

TEST_F(WaitTest, AnotherCarNeitherWaitsNorColoursTheZone) {
    AreaWait& zone = Zone(0);
    GameObject& other = Car(false);
    world.Run(1);
    DriveTo(other, 0);
    Seconds(6);
    EXPECT_FLOAT_EQ(zone.waitTime, 5);
    EXPECT_EQ(zone.spriteArea->color(), kIdle);
    EXPECT_TRUE(zone.refIndicator->activeSelf());
    EXPECT_EQ(finished, 0);
}

// Fixture for the arrow and the HUD. The HUD lasts for the whole test, while cars, routes and
// points are registered through Made so that Clear can remove them between cases.
class CompassTest : public RouteTest {
protected:
    CompassTest() {
        GameObject& canvas = GameObject::Create("Compass");
        hud = &canvas.AddComponent<HudGPS>();
        GameObject& ui = Child(canvas, "Panel");
        hud->refUI = &ui;
        hud->refArrow = &Child(ui, "Arrow").transform();
        hud->refArrowBack = &Child(ui, "Back").transform();
        hud->textDistance = &Child(ui, "Distance").AddComponent<Text>();
    }
    // The player's car at the origin heading +z, its arrow with a model, and a one-point route.
    void Aim(Vector3 target) {
        Arrow(true);
        auto& gps = Made(GameObject::Create("Route")).AddComponent<MnGPS>();
        GameObject& point = Made(GameObject::Create("Point"));
        // Raised to the car's own height, so the distance to the point is purely horizontal and
        // equals the target's.
        point.transform().SetPosition(target + Vector3{0, 0.5f, 0});
        gps.points = Array<Handle<Transform>>{&point.transform()};
        world.Run(2);
    }
    ArrowGps& Arrow(bool mine) {
        // Only the car is registered: the arrow and its model hang below it and go with it.
        GameObject& car = Made(Car(mine, 0, {0, 0.5f, 0}));
        GameObject& arrow = Child(car, "Arrow");
        model = &Child(arrow, "Model");
        return arrow.AddComponent<ArrowGps>();
    }
    GameObject& Made(GameObject& g) {
        made.push_back(&g);
        return g;
    }
    // Takes away what the last case made.
    void Clear() {
        for (GameObject* g : made) Destroy(*g);
        made.clear();
        world.Run(1);
    }
    // Degrees run from +z towards +x, so a positive angle lies to the right of the car: At(90, 30)
    // is about {30, 0, 0}.
    static Vector3 At(float degrees, float metres) {
        const float r = degrees * 3.14159265f / 180;
        return {std::sin(r) * metres, 0, std::cos(r) * metres};
    }
    HudGPS* hud = nullptr;
    GameObject* model = nullptr;
    std::vector<GameObject*> made;
};

TEST_F(CompassTest, TheCompassTurnsInQuarterTurnsAndShowsTheTurnAroundSignBehind) {
    const struct {
        float degrees;
        float quarter;
    } cases[] = {{44, 0}, {-44, 0}, {46, 270}, {-46, 90}, {180, 180}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        Aim(At(c.degrees, 30));
        // The heading is read back in 0..360 and negated.
        EXPECT_NEAR(std::remainder(ArrowGps::eulerGps.z + c.degrees, 360.0f), 0, 0.05f);
        EXPECT_LE(ArrowGps::eulerGps.z, 0);
        EXPECT_EQ(ArrowGps::eulerGps90.z, c.quarter);
        EXPECT_EQ(hud->refArrow->localEulerAngles().z, c.quarter);
        EXPECT_EQ(hud->refArrow->gameObject().activeSelf(), c.quarter != 180);
        EXPECT_EQ(hud->refArrowBack->gameObject().activeSelf(), c.quarter == 180);
        EXPECT_TRUE(model->activeSelf());
        Clear();
    }
}

TEST_F(CompassTest, TheDistanceShowsInTensOfMetres) {
    Aim({0, 0, 1234});
    EXPECT_NEAR(ArrowGps::distance, 1234, 0.01f);
    EXPECT_EQ(hud->textDistance->text(), "1230 m");
    // The text is the number of tens followed by a fixed "0 m": 1234 gives 123, then "1230 m".
    // Below ten metres the number of tens is 0, hence "00 m".
    EXPECT_EQ(HudGPS::Distance(1234), std::string("123") + "0 m");
    EXPECT_EQ(HudGPS::Distance(3), "00 m");
}

TEST_F(CompassTest, WithoutARouteTheArrowAndTheReadOutHide) {
    // Free drive has no route at all; an empty route has no current point.
    for (bool empty : {false, true}) {
        SCOPED_TRACE(empty);
        if (empty) Made(GameObject::Create("Route")).AddComponent<MnGPS>();
        Arrow(true);
        world.Run(3);
        EXPECT_FALSE(model->activeSelf());
        EXPECT_FALSE(hud->refUI->activeSelf());
        EXPECT_EQ(log.Count(LogType::Error), 0);
        EXPECT_EQ(log.Count(LogType::Exception), 0);
        Clear();
    }
    EXPECT_TRUE(log.Contains(LogType::Warning, "MnGPS: the route on Route has no point 0"));
}

TEST_F(CompassTest, InFreeDriveTheReadOutSwitchesItselfOff) {
    // Changed before Aim runs the first frames. A route and a target do exist here, so the mode
    // alone accounts for the hidden read-out.
    MnMission::mode = 0;
    Aim({0, 0, 50});
    EXPECT_FALSE(hud->enabled());
    EXPECT_FALSE(hud->refUI->activeSelf());
}

TEST_F(CompassTest, OtherVehiclesArrowsStayOff) {
    ArrowGps& arrow = Arrow(false);
    // The route has a valid point, so the arrow is off because the car is not the player's and not
    // for want of a target; nor does it attach itself to the route.
    auto& gps = GameObject::Create("Route").AddComponent<MnGPS>();
    gps.points = Array<Handle<Transform>>{&GameObject::Create("Point").transform()};
    world.Run(2);
    EXPECT_FALSE(arrow.enabled());
    EXPECT_FALSE(model->activeSelf());
    EXPECT_FALSE(gps.arrowGps);
}

}  // namespace
}  // namespace Quarn::Tarnwick
