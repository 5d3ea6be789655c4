// Motion measured from positions on the virtual clock: one physics step of 0.02 s per frame.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/MnTime.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/world/Time.h"
#include "motion/xRigidBody.h"
#include "motion/xRigidTransform.h"
#include "support/ExpectNear.h"
#include "support/WorldFixture.h"

namespace Quarn {
namespace {

using Engine::GameObject;
using Engine::Testing::ExpectNear;

class Measured : public Engine::Testing::WorldTest {
protected:
    Measured() {
        Engine::Time::SetClock(std::make_unique<Engine::VirtualClock>(0.02));
        // Created first, so the game clock is stepped before what reads it.
        GameObject::Create("Managers").AddComponent<MnTime>();
    }

    // Adds the component and runs the frame of its first-frame step, which restarts it from
    // where the object is.
    xRigidTransform& Track() {
        auto& m = object.AddComponent<xRigidTransform>();
        world.Run(1);
        return m;
    }
    // Moves the object by delta, then runs one frame (one physics step).
    void Step(Vector3 delta) {
        t.SetPosition(t.position() + delta);
        world.Run(1);
    }

    GameObject& object = GameObject::Create("Car");
    Engine::Transform& t = object.transform();
};

TEST_F(Measured, SteadyMotionGivesItsVelocityAndNoAccelerationFromTheSecondStep) {
    auto& m = Track();
    float gap = 10;
    for (int i = 1; i <= 20; ++i) {
        Step({0.2f, 0, 0});
        ExpectNear(m.velocity, {10, 0, 0}, 1e-3f);
        ExpectNear(m.velocityLocal, {10, 0, 0}, 1e-3f);
        if (i == 1) {
            ExpectNear(m.acceleration, {500, 0, 0}, 0.1f);  // from rest to 10 in one step
        } else {
            ExpectNear(m.acceleration, {0, 0, 0}, 0.1f);
        }
        gap *= 0.92f;  // 4 per second of 0.02 s: 8 % of the gap a step
        EXPECT_NEAR(m.velocitySmooth.x, 10 - gap, 1e-3f) << "step " << i;
        EXPECT_NEAR(m.velocityLocalSmooth.x, 10 - gap, 1e-3f) << "step " << i;
    }
    // The acceleration settles towards zero at the frame's rate.
    EXPECT_LT(std::fabs(m.accelerationLocalSmooth.x), 500 * 0.5f);
}

TEST_F(Measured, LocalValuesAreInTheObjectsOwnAxes) {
    t.SetEulerAngles({0, 90, 0});  // its own Z along world X
    auto& m = Track();
    Step({0.2f, 0, 0});
    Step({0.2f, 0, 0});
    ExpectNear(m.velocity, {10, 0, 0}, 1e-3f);
    ExpectNear(m.velocityLocal, {0, 0, 10}, 1e-3f);
    Step({0.4f, 0, 0});  // 10 to 20 in a step: 500 along its own Z
    ExpectNear(m.accelerationLocal, {0, 0, 500}, 0.1f);
    EXPECT_GT(m.accelerationLocalSmooth.z, 0);
    EXPECT_NEAR(m.accelerationLocalSmooth.x, 0, 1e-3f);
}

TEST_F(Measured, ATeleportWhileDisabledIsNoMotion) {
    auto& m = Track();
    Step({0.2f, 0, 0});
    m.SetEnabled(false);
    t.SetPosition({100, 50, 0});
    world.Run(1);
    m.SetEnabled(true);
    world.Run(1);
    ExpectNear(m.velocity, {0, 0, 0});
    // The old velocity is kept: the first acceleration steps down from it.
    ExpectNear(m.acceleration, {-500, 0, 0}, 0.1f);
}

TEST_F(Measured, APauseChangesNothingAndResumingMeasuresSinceTheLastStep) {
    auto& m = Track();
    Step({0.2f, 0, 0});
    MnTime::SetPause(true);
    const Vector3 velocity = m.velocity, smooth = m.velocitySmooth;
    for (int i = 0; i < 5; ++i) Step({0.2f, 0, 0});
    EXPECT_EQ(m.velocity, velocity);
    EXPECT_EQ(m.velocitySmooth, smooth);
    MnTime::SetPause(false);
    Step({0.2f, 0, 0});
    // Six steps of motion over one step's time, as the pause left it.
    ExpectNear(m.velocity, {60, 0, 0}, 1e-2f);
}

using Unmanaged = Engine::Testing::WorldTest;

TEST_F(Unmanaged, AStepBeforeTheGameClockIsSteppedMeasuresNothing) {
    Engine::Time::SetClock(std::make_unique<Engine::VirtualClock>(0.02));
    GameObject& car = GameObject::Create("Car");
    auto& m = car.AddComponent<xRigidTransform>();
    // Stepped after the meter: its first physics step still reads a step length of 0.
    GameObject::Create("Managers").AddComponent<MnTime>();
    MnTime::fixedDeltaTime = 0;  // as the game clock starts
    for (int i = 0; i < 3; ++i) {
        car.transform().SetPosition(car.transform().position() + Vector3{0.2f, 0, 0});
        world.Run(1);
        EXPECT_TRUE(std::isfinite(m.velocitySmooth.x)) << "frame " << i;
        EXPECT_TRUE(std::isfinite(m.accelerationLocalSmooth.x)) << "frame " << i;
    }
    ExpectNear(m.velocity, {10, 0, 0}, 1e-3f);
}

class BodyReading : public Measured {
protected:
    BodyReading() { Engine::Physics::SetGravity({0, 0, 0}); }
    ~BodyReading() override { Engine::Physics::SetGravity({0, -9.81f, 0}); }
};

TEST_F(BodyReading, TheBodysVelocityInItsOwnAxesTimes377) {
    t.SetEulerAngles({0, 90, 0});
    auto& body = object.AddComponent<Engine::Rigidbody>();
    auto& reader = object.AddComponent<xRigidBody>();
    EXPECT_EQ(reader.rigid.Get(), &body);
    body.SetVelocity({10, 0, 0});
    world.Run(2);
    ExpectNear(reader.localVelocity, {0, 0, 37.7f}, 1e-3f);
}

TEST_F(BodyReading, WithoutABodyItSaysSoAndReadsNothing) {
    auto& reader = object.AddComponent<xRigidBody>();
    world.Run(2);
    EXPECT_TRUE(log.Has(Engine::LogType::Error,
                        "xRigidBody on \"Car\": no Rigidbody on its object; it reads nothing"));
    EXPECT_EQ(reader.localVelocity, Vector3::zero());
}

}  // namespace
}  // namespace Quarn
