/*
 * Compares the facing of each trigger entered with the vehicle's, then picks a handler by the road
 * object's name or tag. The handlers take no arguments: they read valueDot, which has to be stored
 * before they run. Penalties and route steps go to the mission and GPS singletons, and a missing
 * one gives an error line.
 */
#include "game/TriggerBody.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/platform/Log.h"
#include "game/MnGPS.h"
#include "game/MnMission.h"

namespace Quarn::Tarnwick {

namespace {
constexpr float kAgainst = -0.25f;
}

void TriggerBody::Start() {
    refBody = gameObject().GetComponentInParent<RefBody>();
    if (refBody) return;
    Engine::Debug::LogWarning("TriggerBody: no RefBody on or above " + gameObject().name);
    SetEnabled(false);
}

void TriggerBody::OnTriggerEnter(Engine::Collider& other) {
    if (!refBody || !refBody->isMine) return;
    const Engine::GameObject& road = other.gameObject();
    // Near 1 the two face the same way, near 0 they cross, near -1 they are head-on.
    valueDot = Engine::Vector3::Dot(road.transform().forward(), transform().forward());
    // Names go before the tag, so an object matching both runs only the name's handler.
    if (road.name == "triggerLightRed")
        OnLightRed();
    else if (road.name == "triggerWay")
        OnTriggerWay();
    else if (road.tag == "triggerGPS")
        OnTriggerGPS();
}

void TriggerBody::OnLightRed() {
    if (!RunsRedLight(valueDot)) return;
    Engine::Debug::Log("OnLightRed");
    if (MnMission* mission = MnMission::ins.Get())
        mission->penalty += 1;
    else
        Engine::Debug::LogError("TriggerBody: no MnMission to count the red light in");
}

void TriggerBody::OnTriggerWay() {
    Engine::Debug::Log(valueDot < kAgainst ? "OnWayFalse" : "OnWayTrue");
}

void TriggerBody::OnTriggerGPS() {
    Engine::Debug::Log("OnTriggerGPS");
    if (MnGPS* gps = MnGPS::ins.Get())
        gps->NextPoint();
    else
        Engine::Debug::LogError("TriggerBody: no MnGPS for the route point");
}

void TriggerBody::Bind(Engine::TypeBuilder<TriggerBody>&) {}

namespace {
const Engine::Registered<TriggerBody> registered("TriggerBody");
}

}  // namespace Quarn::Tarnwick
