// A car's lamps glow while their lights are on and go dark when they go off; the beams' spot
// lights come on with the head lamps.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "vehicle/CarFixture.h"
#include "vehicle/VehicleLamps.h"

namespace Quarn::Vehicle::Testing {
namespace {

// Drives a car's light switches and pedals and reads back what VehicleLamps makes of them: the
// emission colour of each lamp's material and whether the beam object is active. Lamps are built
// and linked to the component before the first frame, and time must run after each change of input
// before the result is read.
class VehicleLampsTest : public CarTest {
protected:
    // Each lamp gets a material of its own, so one lamp's glow cannot show up on another.
    GameObject& Lamp(Vehicle& car, const char* name, Color color) {
        GameObject& lamp = GameObject::Create(name);
        lamp.transform().SetParent(&car.transform(), false);
        auto material = std::make_shared<Material>("Standard");
        material->SetColor(color);
        lamp.AddComponent<MeshRenderer>().SetMaterials({material});
        return lamp;
    }
    static Color Glow(GameObject& lamp) {
        return lamp.GetComponent<Renderer>()->materials()[0]->GetColor("_EmissionColor");
    }
};

TEST_F(VehicleLampsTest, EachLampGlowsExactlyWhileItsLightIsOn) {
    Ground();
    Vehicle& car = Car();
    GameObject& head = Lamp(car, "Head", {1, 0.9f, 0.8f, 1});
    GameObject& brake = Lamp(car, "Brake", {1, 0.1f, 0.1f, 1});
    GameObject& left = Lamp(car, "Left", {1, 0.5f, 0, 1});
    GameObject& beam = GameObject::Create("Beam");
    // It starts inactive, so finding it active later shows that the low beam switched it on.
    beam.SetActive(false);
    auto& lamps = car.gameObject().AddComponent<VehicleLamps>();
    lamps.head = &head;
    lamps.brake = &brake;
    lamps.indicatorLeft = &left;
    lamps.beams = Array<Handle<GameObject>>{Handle<GameObject>(&beam)};
    lamps.glow = 2;

    world.Frame();
    EXPECT_EQ(Glow(head), (Color{0, 0, 0, 1})) << "all dark at first";
    EXPECT_EQ(Glow(brake), (Color{0, 0, 0, 1}));
    EXPECT_FALSE(beam.activeSelf());

    car.SetLowBeam(true);
    car.SetInputs(0, 1, 0, 0);
    RunSeconds(1);
    car.SetInputs(0, 0, 1, 0);  // braking while it rolls (from a standstill it would reverse)
    RunSeconds(0.2f);
    // Lit, a lamp emits its own colour times the glow of 2, with alpha left at 1: 0.9 becomes 1.8
    // and 0.8 becomes 1.6.
    EXPECT_EQ(Glow(head), (Color{2, 1.8f, 1.6f, 1}));
    EXPECT_EQ(Glow(brake), (Color{2, 0.2f, 0.2f, 1}));
    EXPECT_TRUE(beam.activeSelf());

    car.SetLowBeam(false);
    // Releasing the brake pedal is what darkens the brake lamp.
    car.SetInputs(0, 0, 0, 0);
    car.SetIndicator(Indicator::Left);
    RunSeconds(0.2f);
    EXPECT_EQ(Glow(head), (Color{0, 0, 0, 1}));
    EXPECT_EQ(Glow(brake), (Color{0, 0, 0, 1}));
    EXPECT_FALSE(beam.activeSelf());
    EXPECT_EQ(Glow(left), (Color{2, 1, 0, 1})) << "the first half of the blink is lit";
    // The blink lasts a second: 0.2 s in it is lit, and 0.5 s more brings it to 0.7, past the
    // half.
    RunSeconds(0.5f);
    EXPECT_EQ(Glow(left), (Color{0, 0, 0, 1})) << "the second half is dark";
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

}  // namespace
}  // namespace Quarn::Vehicle::Testing
