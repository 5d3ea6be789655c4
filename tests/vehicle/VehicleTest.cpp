// The vehicle controller on the default small car: pedals, gearbox, steering, lights, impacts,
// bad settings, and the raycast vehicle faults it must not have.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/PhysicsBullet.h"
#include "vehicle/CarFixture.h"
#include "vehicle/Powertrain.h"

namespace Quarn::Vehicle::Testing {
namespace {

using VehicleTest = CarTest;

TEST_F(VehicleTest, ACarStandingSquareLaunchesNoHarderThanItsTyresGrip) {
    Ground();
    Vehicle& car = Car();
    RunSeconds(1);
    ASSERT_TRUE(car.grounded());
    car.SetInputs(0, 1, 0, 0);
    Rigidbody& body = *car.gameObject().GetComponent<Rigidbody>();
    float before = body.velocity().Magnitude();
    world.Frame();
    // Two of four wheels drive; all of the car's weight on them would give at most 1.05 g.
    float gained = body.velocity().Magnitude() - before;
    EXPECT_GT(gained, 0.0f);
    EXPECT_LT(gained, 1.05f * 9.81f * Time::fixedDeltaTime());
    EXPECT_LT(std::fabs(body.velocity().x), 0.01f) << "straight ahead";
}

TEST_F(VehicleTest, AtRestItNeitherCreepsNorJitters) {
    // Across a 10 % slope, on the handbrake, and braked on the flat as it comes to a stop.
    const float pitch = -std::atan(0.1f) * 57.29578f;
    Ground(pitch);
    Vehicle& across = Car({}, 90, Quaternion::Euler(pitch, 0, 0));
    across.SetHandbrake(1);
    RunSeconds(2);
    Vector3 settled = across.transform().position();
    int flips = 0;
    float last = 0;
    for (int i = 0; i < Steps(30); ++i) {
        world.Frame();
        // Sideways, down the slope. The suspension settles to a few mm/s of sway; braking
        // that overshoots would swing by far more.
        float v = across.gameObject().GetComponent<Rigidbody>()->velocity().x;
        if (std::fabs(v) > 0.02f && std::fabs(last) > 0.02f && (v > 0) != (last > 0)) ++flips;
        last = v;
    }
    EXPECT_LT((across.transform().position() - settled).Magnitude(), 0.01f);
    EXPECT_EQ(flips, 0);
}

TEST_F(VehicleTest, BrakingToAStandstillHoldsStill) {
    Ground();
    Vehicle& car = Car();
    RunSeconds(1);
    TimeTo(car, 20);
    car.SetInputs(0, 0, 0, 1);
    RunSeconds(3);
    Rigidbody& body = *car.gameObject().GetComponent<Rigidbody>();
    float fastest = 0;
    Vector3 at = car.transform().position();
    for (int i = 0; i < Steps(5); ++i) {
        world.Frame();
        Vector3 v = body.velocity();
        fastest = std::max(fastest, std::hypot(v.x, v.z));
    }
    EXPECT_LT(fastest, 0.02f);
    EXPECT_LT((car.transform().position() - at).Magnitude(), 0.005f);
}

TEST_F(VehicleTest, TheBrakeAtAStandstillReversesAndTheThrottleThenBrakes) {
    Ground();
    Vehicle& car = Car();
    RunSeconds(1);
    car.SetInputs(0, 0, 1, 0);
    RunSeconds(8);
    EXPECT_EQ(car.gear(), -1);
    EXPECT_TRUE(car.reverseLights());
    EXPECT_FALSE(car.brakeLights());
    EXPECT_LT(car.speedKmh(), -25.0f);
    EXPECT_GE(car.speedKmh(), -30.5f) << "held to its reverse speed";
    EXPECT_LT(car.transform().position().z, -20.0f);

    car.SetInputs(0, 1, 0, 0);  // rolling backwards, the throttle brakes
    world.Frame();
    EXPECT_TRUE(car.brakeLights());
    EXPECT_EQ(car.gear(), -1);
    RunSeconds(3);
    EXPECT_GT(car.speedKmh(), 5.0f) << "then drives forward";
    EXPECT_EQ(car.gear(), 1);
    EXPECT_FALSE(car.reverseLights());
}

TEST_F(VehicleTest, ACarLeftStandingSleepsUntilDrivenAndOneRollingDownAHillDoesNot) {
    const float pitch = -std::atan(0.05f) * 57.29578f;  // 5 %, climbing along +z
    Ground(pitch);
    Vehicle& parked = Car({0, 0, 0}, 0, Quaternion::Euler(pitch, 0, 0));
    parked.SetHandbrake(1);
    Vehicle& rolling = Car({10, 0, 0}, 0, Quaternion::Euler(pitch, 0, 0));
    Rigidbody& asleep = *parked.gameObject().GetComponent<Rigidbody>();
    RunSeconds(5);
    EXPECT_TRUE(asleep.IsSleeping());
    EXPECT_FALSE(rolling.gameObject().GetComponent<Rigidbody>()->IsSleeping());
    EXPECT_LT(rolling.speedKmh(), -5.0f) << "rolled back down";

    Vector3 at = parked.transform().position();
    parked.SetInputs(0, 1, 0, 0);
    RunSeconds(2);
    EXPECT_FALSE(asleep.IsSleeping());
    EXPECT_GT(parked.transform().position().z, at.z + 3);
}

TEST_F(VehicleTest, SteeringLocksLessAtSpeedAndTurnsTheWayAsked) {
    Ground();
    Vehicle& car = Car();
    RunSeconds(1);
    car.SetSteering(-1);
    world.Frame();
    EXPECT_NEAR(car.steeringAngle(), -35, 0.1f);
    TimeTo(car, 120);
    car.SetSteering(-1);
    world.Frame();
    EXPECT_LT(std::fabs(car.steeringAngle()), 22.0f);
    EXPECT_GT(std::fabs(car.steeringAngle()), 6.0f);
    Vector3 before = car.transform().position();
    RunSeconds(1);
    EXPECT_LT(car.transform().position().x, before.x - 1) << "left is -x";
}

TEST_F(VehicleTest, TheGearboxShiftsWithoutHunting) {
    // A sweep of road speeds up and back down, then a crawl at each shift point.
    const std::vector<float> ratios{3.45f * 4.1f, 2.05f * 4.1f, 1.4f * 4.1f, 1.05f * 4.1f,
                                    0.85f * 4.1f};
    Gearbox box;
    int shifts = 0;
    int last = box.gear();
    auto drive = [&](float speed) {
        box.Update(5, 6000, 2600, 0.02f,
                   [&](int g) { return WheelRpm(speed, 0.31f) * ratios[std::size_t(g - 1)]; });
        shifts += box.gear() != last;
        last = box.gear();
    };
    for (int i = 0; i <= 2000; ++i) drive(50.0f * static_cast<float>(i) / 2000);
    EXPECT_EQ(box.gear(), 5);
    for (int i = 2000; i >= 0; --i) drive(50.0f * static_cast<float>(i) / 2000);
    EXPECT_EQ(box.gear(), 1);
    EXPECT_EQ(shifts, 8);
    // Wavering around the first upshift's speed moves it up once, and not back.
    float upshift = 6000 / ratios[0] / 60 * 2 * 3.14159265f * 0.31f;
    shifts = 0;
    for (int i = 0; i < 1000; ++i) drive(upshift + (i % 2 ? 0.3f : -0.3f));
    EXPECT_EQ(shifts, 1);

    // The torque curve, read between its points.
    const std::vector<float> curve{100, 200, 150};
    struct Case {
        float rpm, torque;
    };
    for (Case c : {Case{0, 100}, Case{1000, 100}, Case{2000, 150}, Case{3000, 200}, Case{4000, 175},
                   Case{5000, 150}, Case{5001, 0}})
        EXPECT_FLOAT_EQ(TorqueAt(curve, 1000, 5000, c.rpm), c.torque) << c.rpm;
}

TEST_F(VehicleTest, LightsAndIndicators) {
    Ground();
    Vehicle& car = Car();
    car.SetLowBeam(true);
    car.SetHighBeam(true);
    EXPECT_TRUE(car.lowBeam() && car.highBeam());
    car.SetIndicator(Indicator::Left);
    std::vector<bool> lit;
    for (int i = 0; i < Steps(2); ++i) {
        world.Frame();
        EXPECT_GE(car.blinkPhase(), 0.0f);
        EXPECT_LT(car.blinkPhase(), 1.0f);
        EXPECT_FALSE(car.indicatorLit(Indicator::Right));
        lit.push_back(car.indicatorLit(Indicator::Left));
    }
    // On for half a second, off for half, twice.
    int changes = 0;
    for (std::size_t i = 1; i < lit.size(); ++i) changes += lit[i] != lit[i - 1];
    EXPECT_EQ(changes, 3);
    EXPECT_NEAR(std::count(lit.begin(), lit.end(), true), Steps(1), 1);
    car.SetIndicator(Indicator::Hazard);
    world.Frame();
    EXPECT_TRUE(car.indicatorLit(Indicator::Left) && car.indicatorLit(Indicator::Right));
    car.SetIndicator(Indicator::Off);
    world.Frame();
    EXPECT_FALSE(car.indicatorLit(Indicator::Left) || car.indicatorLit(Indicator::Right));
    EXPECT_EQ(car.blinkPhase(), 0.0f);
}

TEST_F(VehicleTest, AnImpactIsToldOnceAndNotForTheGroundOrATrigger) {
    Ground();
    Wall("Wall", {0, 1, 30}, {10, 2, 1});
    GameObject& gate = Wall("Gate", {0, 1, 12}, {10, 2, 1});
    gate.GetComponent<BoxCollider>()->SetIsTrigger(true);
    Vehicle& car = Car();
    std::vector<float> impacts;
    car.onImpact.AddListener(&impacts, [&impacts](float impulse) { impacts.push_back(impulse); });
    RunSeconds(1);
    EXPECT_TRUE(impacts.empty()) << "landing on the ground is no impact";
    TimeTo(car, 40, 5);
    car.SetInputs(0, 0.3f, 0, 0);  // on into the wall, pressing against it after
    RunSeconds(4);
    ASSERT_EQ(impacts.size(), 1u);
    EXPECT_GT(impacts[0], 1500.0f);
    ASSERT_TRUE(car.lastImpact().other);
    EXPECT_EQ(car.lastImpact().other->gameObject().name, "Wall");
    EXPECT_NEAR(car.lastImpact().point.z, 29.5f, 0.3f);

    // A nudge under the threshold is none.
    car.SetInputs(0, 0, 1, 0);
    RunSeconds(2);
    car.SetInputs(0, 0.2f, 0, 0);
    RunSeconds(3);
    EXPECT_EQ(impacts.size(), 1u);
}

TEST_F(VehicleTest, BadSettingsAreLoadErrorsNamingFileAndLine) {
    struct Case {
        const char* field;
        const char* value;
        const char* message;
    };
    for (Case c : {Case{"wheelRadius", "-0.3", "must be finite, above 0"},
                   Case{"mass", "0", "must be finite, above 0"},
                   Case{"brakeTorque", "1e39", "must be finite, not below 0"},
                   Case{"gearRatios", "[3, -1]", "every ratio must be finite, above 0"},
                   Case{"torqueCurve", "[]", "must list at least one torque"},
                   Case{"suspensionDamping", "\"stiff\"", "expected a number"}}) {
        SCOPED_TRACE(c.field);
        WriteContent("vehicles/Bad.json",
                     std::string("{\"objects\": [{\"name\": \"Bad\", \"components\": [\n"
                                 "  {\"type\": \"Rigidbody\"},\n  {\"type\": \"Vehicle\",\n   \"") +
                         c.field + "\": " + c.value + "}]}]}");
        Content::SetRoot(content.path());
        try {
            Template::Load("vehicles/Bad.json");
            ADD_FAILURE() << "loaded";
        } catch (const SceneError& e) {
            EXPECT_EQ(e.file, "vehicles/Bad.json");
            EXPECT_EQ(e.line, 4);
            EXPECT_EQ(e.field, c.field);
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST_F(VehicleTest, ACarWithoutABodyOrWheelsStaysParkedWithAnError) {
    GameObject& g = GameObject::Create("Loose");
    g.AddComponent<Vehicle>();
    EXPECT_TRUE(log.Contains(LogType::Error, "Vehicle on \"Loose\": needs a Rigidbody"));
    Vehicle& car = Car();
    car.SetThrottle(std::nanf(""));
    EXPECT_TRUE(log.Contains(LogType::Error, "Vehicle.throttle on \"SmallCar"));
    car.SetInputs(5, -2, 3, 0.5f);
    EXPECT_EQ(car.steering(), 1);
    EXPECT_EQ(car.throttle(), 0);
    EXPECT_EQ(car.brake(), 1);
    EXPECT_EQ(car.handbrake(), 0.5f);
    world.Run(5);  // with no ground under it, it simply falls
    EXPECT_FALSE(car.grounded());
}

// What is drawn of each wheel: the child of its place, posed in the place's space.
const Transform& Drawn(const Vehicle& car, const char* wheel) {
    return *car.transform().Find(std::string(wheel) + "/Wheel");
}
float SteerDegrees(const Transform& drawn) {
    Vector3 heading = drawn.localRotation() * Vector3::forward();
    return std::atan2(heading.x, heading.z) * 57.29578f;
}
// The roll about the axle, forward positive: how far the wheel's top has turned towards +z.
float RollRadians(const Transform& drawn) {
    Vector3 top = drawn.localRotation() * Vector3::up();
    return std::atan2(top.z, top.y);
}

TEST_F(VehicleTest, TheDrawnWheelsSitOnTheRoadAndSteerWithTheFrontWheels) {
    Ground();
    Vehicle& car = Car();
    RunSeconds(2);
    for (const char* wheel : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) {
        // The springs carry the car's weight: the wheel rises from its place to touch the road.
        EXPECT_NEAR(Drawn(car, wheel).position().y, 0.31f, 0.01f) << wheel;
        EXPECT_GT(Drawn(car, wheel).localPosition().y, 0.05f) << wheel;
        EXPECT_NEAR(Drawn(car, wheel).localPosition().x, 0, 1e-6f) << wheel;
    }
    car.SetSteering(-1);
    world.Run(2);  // drawn a step behind, as the body is
    EXPECT_NEAR(SteerDegrees(Drawn(car, "WheelFL")), car.steeringAngle(), 0.5f);
    EXPECT_NEAR(SteerDegrees(Drawn(car, "WheelFR")), car.steeringAngle(), 0.5f);
    EXPECT_LT(car.steeringAngle(), -30.0f) << "left";
    EXPECT_NEAR(SteerDegrees(Drawn(car, "WheelRL")), 0, 1e-3f);
    EXPECT_NEAR(SteerDegrees(Drawn(car, "WheelRR")), 0, 1e-3f);

    // Switched off, the wheels are put back as the template had them; on again, they are posed
    // from there and not from where they were drawn.
    car.SetEnabled(false);
    EXPECT_EQ(Drawn(car, "WheelFL").localPosition(), Vector3{});
    EXPECT_NEAR(SteerDegrees(Drawn(car, "WheelFL")), 0, 1e-3f);
    car.SetEnabled(true);
    car.SetSteering(0);
    RunSeconds(2);
    EXPECT_NEAR(Drawn(car, "WheelFL").position().y, 0.31f, 0.01f);
}

TEST_F(VehicleTest, TheDrawnWheelsRollForwardByTheDistanceOverTheRadius) {
    Ground();
    Vehicle& car = Car();
    RunSeconds(1);
    car.SetInputs(0, 0.6f, 0, 0);
    float rolled = 0;
    float last = RollRadians(Drawn(car, "WheelRL"));
    const float from = car.transform().position().z;
    for (int i = 0; i < Steps(6); ++i) {
        world.Frame();
        const float roll = RollRadians(Drawn(car, "WheelRL"));
        rolled += std::remainder(roll - last, 6.2831853f);  // under half a turn a frame
        last = roll;
    }
    const float distance = car.transform().position().z - from;
    ASSERT_GT(distance, 20.0f);
    EXPECT_NEAR(rolled, distance / 0.31f, distance / 0.31f * 0.03f);
}

TEST_F(VehicleTest, AtSpeedTheDrawnWheelsRollWithTheDrawnBodyFrameByFrame) {
    // Frames shorter than the physics steps and out of time with them: the body is drawn
    // between its last two steps, and its wheels must not turn in steps of their own.
    Ground();
    Vehicle& car = Car();
    RunSeconds(1);
    TimeTo(car, 100);
    ASSERT_GT(car.speedKmh(), 99.0f);
    Time::SetClock(
        std::make_unique<VirtualClock>(0.3 * static_cast<double>(Time::fixedDeltaTime())));
    const Rigidbody& body = *car.gameObject().GetComponent<Rigidbody>();
    world.Frame();
    Vector3 at = body.RenderPosition();
    float roll = RollRadians(Drawn(car, "WheelRL"));
    for (int i = 0; i < 40; ++i) {
        world.Frame();
        const float travelled = Vector3::Dot(body.RenderPosition() - at, car.transform().forward());
        const float turned = std::remainder(RollRadians(Drawn(car, "WheelRL")) - roll, 6.2831853f);
        ASSERT_GT(travelled, 0.1f) << "frame " << i;
        EXPECT_NEAR(turned, travelled / 0.31f, travelled / 0.31f * 0.1f) << "frame " << i;
        at = body.RenderPosition();
        roll = RollRadians(Drawn(car, "WheelRL"));
    }
}

TEST_F(VehicleTest, ADrawnWheelOnABumpRises) {
    Ground();
    // A 6 cm plank under the front left wheel.
    Wall("Plank", {-0.76f, 0.0f, 1.22f}, {0.5f, 0.12f, 0.5f}).layer = kGroundLayer;
    Vehicle& car = Car();
    RunSeconds(2);
    const float left = Drawn(car, "WheelFL").localPosition().y;
    const float right = Drawn(car, "WheelFR").localPosition().y;
    EXPECT_GT(left - right, 0.02f);
    EXPECT_NEAR(Drawn(car, "WheelFL").position().y, 0.06f + 0.31f, 0.01f);
}

}  // namespace
}  // namespace Quarn::Vehicle::Testing
