/*
 * Tests the height and tilt of MnAvatar's vehicle at each fixed step and adds up its unbroken time
 * upside down. When either limit is reached it clears that time, reports an impact if a mission is
 * being driven, and only then moves the car to MnMission's spawn point with its speeds set to
 * zero.
 */
#include "game/OutOfWorld.h"

#include "core/MnTime.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "game/MnAvatar.h"
#include "game/MnMission.h"

namespace Quarn::Tarnwick {

namespace {
const Engine::Registered<OutOfWorld> registered("OutOfWorld");

void PutBack(Engine::GameObject& car) {
    MnMission* run = MnMission::ins.Get();
    Engine::Transform* spawn = run ? run->pointSpawn.Get() : nullptr;
    if (!spawn) {
        Engine::Debug::LogError(
            "OutOfWorld: no spawn point (MnMission.pointSpawn) to put the car at");
        return;
    }
    car.transform().SetPosition(spawn->position());
    car.transform().SetRotation(spawn->rotation());
    if (auto* body = car.GetComponent<Engine::Rigidbody>()) {
        // Moving the transform does not take away the body's motion; without this a car that fell
        // would arrive at the spawn point still falling.
        body->SetVelocity({});
        body->SetAngularVelocity({});
    }
}
}  // namespace

void OutOfWorld::Work() {
    MnAvatar* avatar = MnAvatar::ins.Get();
    Vehicle::Vehicle* car = avatar ? avatar->controller.Get() : nullptr;
    if (!car) {
        // Time gathered by one car must not count against the next.
        roofTime_ = 0;
        return;
    }
    const Engine::Transform& t = car->transform();
    const bool below = t.position().y < floor;
    // The car's own up axis in world space points downwards once it is tilted by more than 90
    // degrees, so a car tipped 80 degrees onto its side does not count.
    const bool onRoof = (t.rotation() * Engine::Vector3::up()).y < 0;
    // One step the right way up starts the count again, even after 2.9 of 3 seconds.
    roofTime_ = onRoof ? roofTime_ + MnTime::fixedDeltaTime : 0;
    if (!below && roofTime_ < roofSeconds) return;
    roofTime_ = 0;
    Engine::Debug::Log(below ? "OutOfWorld: the car fell off the world"
                             : "OutOfWorld: the car lies on its roof");
    const MnMission* run = MnMission::ins.Get();
    if (MnMission::mode != 0 && !MnMission::IsDemo() && run && run->IsDriving()) avatar->OnImpact();
    PutBack(car->gameObject());
}

void OutOfWorld::Bind(Engine::TypeBuilder<OutOfWorld>& type) {
    type.Field("floor", &OutOfWorld::floor).Field("roofSeconds", &OutOfWorld::roofSeconds);
}

}  // namespace Quarn::Tarnwick
