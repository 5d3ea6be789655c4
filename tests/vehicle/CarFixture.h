#pragma once
// The default small car from the game's content on a wide ground box of the "Ground" layer,
// one physics step a frame on the virtual clock.
#include <cmath>
#include <memory>

#include "BuildPaths.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"
#include "support/WorldFixture.h"
#include "vehicle/Vehicle.h"

namespace Quarn::Vehicle::Testing {

using namespace Engine;

class CarTest : public Engine::Testing::WorldTest {
protected:
    static constexpr int kGroundLayer = 8;

    CarTest() {
        Time::SetClock(std::make_unique<VirtualClock>(static_cast<double>(Time::fixedDeltaTime())));
        Content::SetRoot(TARNWICK_SOURCE_DIR "/content");
        Physics::LoadSettings();  // the layers' names
    }

    // Ground 400 m wide and 6 km long along +z from z = -200, its top through the origin,
    // tilted by `pitch` degrees about x (a road climbing along +z for a negative pitch).
    static GameObject& Ground(float pitch = 0) {
        GameObject& g = GameObject::Create("Ground");
        g.layer = kGroundLayer;
        Quaternion tilt = Quaternion::Euler(pitch, 0, 0);
        g.transform().SetPositionAndRotation(tilt * Vector3{0, -0.5f, 2800}, tilt);
        g.AddComponent<BoxCollider>().SetSize({400, 1, 6000});
        return g;
    }

    static GameObject& Wall(const char* name, Vector3 position, Vector3 size) {
        GameObject& g = GameObject::Create(name);
        g.transform().SetPosition(position);
        g.AddComponent<BoxCollider>().SetSize(size);
        return g;
    }

    // The small car standing on the ground at `place`, heading `heading` degrees from +z.
    static Vehicle& Car(Vector3 place = {}, float heading = 0,
                        Quaternion tilt = Quaternion::identity()) {
        GameObject& car = Instantiate(*Template::Load("vehicles/SmallCar.json"));
        car.transform().SetPositionAndRotation(place + tilt * Vector3{0, 0.5f, 0},
                                               tilt * Quaternion::Euler(0, heading, 0));
        return *car.GetComponent<Vehicle>();
    }

    static int Steps(float seconds) {
        return static_cast<int>(std::lround(seconds / Time::fixedDeltaTime()));
    }
    void RunSeconds(float seconds) { world.Run(Steps(seconds)); }

    // Drives on full throttle, straight, until the car reaches `kmh` or `limit` seconds pass;
    // returns the time taken.
    float TimeTo(Vehicle& car, float kmh, float limit = 60) {
        car.SetInputs(0, 1, 0, 0);
        int steps = 0;
        for (; steps < Steps(limit) && car.speedKmh() < kmh; ++steps) world.Frame();
        return static_cast<float>(steps) * Time::fixedDeltaTime();
    }
};

}  // namespace Quarn::Vehicle::Testing
