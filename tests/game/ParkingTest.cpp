// Parking: the small car with its probes in a parking area wins the drive once it stands still,
// counted by the player's probes only and once a drive; the parking sensor's rays and beep, and
// the HUD's sensor display.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/AreaPark.h"
#include "game/MnAvatar.h"
#include "game/MnControlUI.h"
#include "game/MnMission.h"
#include "game/MnResultUI.h"
#include "game/RefBody.h"
#include "game/SensorPark.h"
#include "game/SensorUI.h"
#include "vehicle/CarFixture.h"

namespace Quarn::xCommon {
namespace {

using namespace Engine;
using Tarnwick::MnMission;
using Tarnwick::RefBody;

// The two entries of an area's colorArea, in index order: 0 while the player's car is not parked
// in it, 1 once its four probes are inside.
const Color kOut{1, 0, 0, 1};
const Color kIn{0, 1, 0, 1};

// The constructor builds the managers, the HUD and the ground; a test then places areas and cars
// along z and lets time run. The pointers kept here belong to objects of the world and are not
// deleted by the fixture.
class ParkingTest : public Vehicle::Testing::CarTest {
protected:
    ParkingTest() {
        MnMission::mode = 1;
        GameObject& managers = GameObject::Create("Managers");
        mission = &managers.AddComponent<MnMission>();
        demo = &managers.AddComponent<Tarnwick::AssetMission>();  // the demo: nothing to pay
        // The aliasing constructor with an empty owner gives a pointer that refers to the
        // component without owning it, so dropping it deletes nothing. The component stays the
        // property of its GameObject.
        MnMission::asset = std::shared_ptr<Tarnwick::AssetMission>(std::shared_ptr<void>(), demo);
        managers.AddComponent<Tarnwick::MnResultUI>();
        avatar = &managers.AddComponent<Tarnwick::MnAvatar>();
        GameObject& hud = GameObject::Create("Hud");
        auto& control = hud.AddComponent<Tarnwick::MnControlUI>();
        info = &GameObject::Create("Info").AddComponent<Engine::Text>();
        control.textInfo = info;
        hudSensor = &GameObject::Create("HudSensor");
        hudSensor->SetActive(false);
        control.refSensor = hudSensor;
        Ground();
    }
    // This body runs before the base fixture is torn down, so the static pointer is cleared before
    // the world that holds its component goes.
    ~ParkingTest() override { MnMission::asset = nullptr; }

    // The small car with the probes, standing at z.
    RefBody& Car(float z, bool mine) {
        // The qualifier is needed because this class's own Car hides the inherited one.
        Vehicle::Vehicle& car = CarTest::Car({0, 0, z});
        GameObject& probes =
            Instantiate(*Template::Load("templates/drive/ParkProbes.json"), &car.transform());
        auto& body = car.gameObject().AddComponent<RefBody>();
        body.isMine = mine;
        body.sensorPark = probes.GetComponentInChildren<SensorPark>(true);
        if (mine) avatar->refBody = &body;
        return body;
    }
    // A parking area at z of this length, its marker and its ground marking.
    AreaPark& Area(float z, float length) {
        GameObject& g = GameObject::Create("Area");
        g.transform().SetPosition({0, 0.5f, z});
        auto& box = g.AddComponent<BoxCollider>();
        // The box reaches half the length to either side of z: Area(0, 5) covers -2.5 to 2.5, and
        // Area(1.75f, 1) covers 1.25 to 2.25.
        box.SetSize({3, 2, length});
        box.SetIsTrigger(true);
        auto& area = g.AddComponent<AreaPark>();
        area.colorArea = Array<Color>{kOut, kIn};
        area.spriteArea = &g.AddComponent<SpriteRenderer>();
        area.refIndicator = &GameObject::Create("Marker");
        return area;
    }
    int Completions() const {
        int n = 0;
        for (const auto& line : log.lines()) n += line.text == "Complete!" ? 1 : 0;
        return n;
    }
    static void Move(RefBody& car, float z) { car.transform().SetPosition({0, 0.5f, z}); }

    MnMission* mission = nullptr;
    Tarnwick::AssetMission* demo = nullptr;
    Tarnwick::MnAvatar* avatar = nullptr;
    Engine::Text* info = nullptr;
    GameObject* hudSensor = nullptr;
};

TEST_F(ParkingTest, ThePlayersCarStandingInTheAreaWinsTheDriveOnce) {
    AreaPark& area = Area(0, 5);
    RefBody& car = Car(0, true);
    world.Run(1);
    world.Run(Steps(0.1f));
    // Four is the count with the whole car inside; a car with just its front probes in reaches 2
    // in the next test.
    EXPECT_EQ(area.countTrigger, 4);
    EXPECT_EQ(area.spriteArea->color(), kIn);
    EXPECT_FALSE(area.refIndicator->activeSelf());

    RunSeconds(3);
    EXPECT_TRUE(mission->outcome.IsSucceeded());
    EXPECT_EQ(Completions(), 1);
    EXPECT_FALSE(car.sensorPark->gameObject().activeSelf()) << "the sensor goes at success";

    // Leaving wholly clears the line and hides the sensor; coming back wins nothing more.
    Move(car, 40);
    RunSeconds(0.5f);
    EXPECT_EQ(area.countTrigger, 0);
    EXPECT_EQ(area.spriteArea->color(), kOut);
    EXPECT_EQ(info->text(), "");
    EXPECT_TRUE(area.refIndicator->activeSelf());
    Move(car, 0);
    RunSeconds(3);
    // The probes are counted again, yet the drive has already succeeded, so no second completion
    // is logged.
    EXPECT_EQ(area.countTrigger, 4);
    EXPECT_EQ(Completions(), 1);
}

TEST_F(ParkingTest, AnotherCarsProbesAndAPartlyParkedCarWinNothing) {
    // The 30 units between the two cars keep the player's probes out of this area, so its zero
    // count below shows that the other car's probes were ignored.
    AreaPark& other = Area(-30, 5);
    Car(-30, false);
    AreaPark& partly = Area(1.75f, 1);  // only the front probes
    RefBody& car = Car(0, true);
    world.Run(1);
    RunSeconds(3);
    EXPECT_EQ(other.countTrigger, 0);
    EXPECT_EQ(partly.countTrigger, 2);
    EXPECT_NE(partly.spriteArea->color(), kIn);
    EXPECT_TRUE(car.sensorPark->gameObject().activeSelf());
    EXPECT_TRUE(hudSensor->activeSelf());
    EXPECT_EQ(Completions(), 0);
    EXPECT_TRUE(mission->IsDriving());
}

TEST_F(ParkingTest, AFailedDriveParksOnlyOnceAnOfferResumesIt) {
    Area(0, 5);
    Car(0, true);
    // The car stands in the area from the start and is not moved, so the later win needs no fresh
    // entry, just a drive that is on again.
    mission->Fail(Tarnwick::FailCause::Crash);
    world.Run(1);
    RunSeconds(3);
    EXPECT_EQ(Completions(), 0);
    EXPECT_TRUE(mission->outcome.IsFailed());
    mission->Resume();
    RunSeconds(0.5f);
    EXPECT_EQ(Completions(), 1);
    EXPECT_TRUE(mission->outcome.IsSucceeded());
}

TEST_F(ParkingTest, AProbeWithoutAVehicleIsAnErrorLine) {
    Area(0, 5);
    GameObject& probe = GameObject::Create("triggerPark");
    probe.transform().SetPosition({0, 0.5f, 0});
    auto& box = probe.AddComponent<BoxCollider>();
    box.SetSize({0.2f, 0.2f, 0.2f});
    box.SetIsTrigger(true);
    // A kinematic body takes part in trigger events but does not fall, so the probe stays at the
    // centre of the area.
    probe.AddComponent<Rigidbody>().SetIsKinematic(true);
    world.Run(1);
    RunSeconds(0.2f);
    EXPECT_TRUE(log.Contains(LogType::Warning, "AreaPark: the probe has no RefBody"));
}

TEST_F(ParkingTest, TheSensorsRaysSetTheRatiosThePitchAndTheDisplay) {
    GameObject& probes = Instantiate(*Template::Load("templates/drive/ParkProbes.json"));
    auto& sensor = *probes.GetComponentInChildren<SensorPark>(true);
    sensor.gameObject().SetActive(true);
    auto& body = probes.AddComponent<RefBody>();
    body.sensorPark = &sensor;
    avatar->refBody = &body;
    GameObject& display = GameObject::Create("Display");
    auto& ui = display.AddComponent<SensorUI>();
    const Color danger{1, 0, 0, 1}, clear{0, 0, 1, 1};
    ui.color = Array<Color>{danger, clear};
    ui.image = Array<Handle<Image>>{&GameObject::Create("Front").AddComponent<Image>(),
                                    &GameObject::Create("Back").AddComponent<Image>()};
    world.Run(1);
    EXPECT_FLOAT_EQ(sensor.ratioFront, 1);
    EXPECT_FLOAT_EQ(sensor.ratioBack, 1);
    EXPECT_FLOAT_EQ(sensor.audioSource->pitch(), 1);

    // Each wall is 1 deep, so its near face lies half a unit closer than its centre: at 3.0 ahead
    // and -6.0 behind, with the rays starting at 2.0 and -2.0.
    Wall("Ahead", {0, 0, 3.5f}, {4, 2, 1});    // 1.0 m ahead of the front rays
    Wall("Behind", {0, 0, -6.5f}, {4, 2, 1});  // 4.0 m behind the rear ones
    world.Run(2);
    EXPECT_FLOAT_EQ(sensor.ratioFront, 0);
    EXPECT_NEAR(sensor.ratioBack, 0.6f, 1e-4f);
    // With the front ratio at 0 the pitch takes its raised value, although the back ratio is still
    // 0.6.
    EXPECT_FLOAT_EQ(sensor.audioSource->pitch(), 1.2f);
    EXPECT_EQ(ui.image[0]->color(), danger);
    // The display blends from danger to clear by the ratio: at 0.6 blue is 0.6 and red is 1 - 0.6
    // = 0.4.
    EXPECT_NEAR(ui.image[1]->color().b, 0.6f, 1e-4f);
    EXPECT_NEAR(ui.image[1]->color().r, 0.4f, 1e-4f);
}

}  // namespace
}  // namespace Quarn::xCommon
