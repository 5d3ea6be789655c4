/*
 * Ties the player's input and the dashboard to one vehicle. SetAvatar stores the vehicle, listens
 * to its impacts and enables this component and the mission. Input eases the axes and feeds them
 * to the vehicle, while an impact comes back through OnVehicleImpact to OnImpact, which broadcasts
 * it and tells the control UI. They share controller: while it is empty, Input still eases its
 * values but drives nothing.
 */
#include "game/MnAvatar.h"

#include <algorithm>
#include <string>

#include "core/MnTime.h"
#include "engine/platform/Log.h"
#include "game/MnControlUI.h"
#include "game/MnMission.h"
#include "input/MnInput.h"
#include "messenger/Messenger.h"

namespace Quarn::Tarnwick {

using Engine::Debug::LogError;

namespace {
// The clamp keeps the result from overshooting: from 0 to 1 at ratio 0.25, the first call gives
// 0.25 and the next 0.4375.
float Ease(float from, float to, float ratio) {
    return from + (to - from) * std::clamp(ratio, 0.0f, 1.0f);
}
}  // namespace

void MnAvatar::SetAvatar(Engine::GameObject& vehicle) {
    Engine::Debug::Log("SetAvatar");
    RefBody* body = vehicle.GetComponentInChildren<RefBody>(true);
    Vehicle::Vehicle* car = vehicle.GetComponentInChildren<Vehicle::Vehicle>(true);
    if (!body) LogError("MnAvatar: the vehicle " + vehicle.name + " has no RefBody");
    if (!car) LogError("MnAvatar: the vehicle " + vehicle.name + " has no Vehicle");
    // Returns only after both checks, so one call can log both absences; the previous vehicle
    // stays in place.
    if (!body || !car) return;

    // The former vehicle has to lose its listener, or its impacts would still be reported as the
    // player's.
    if (Vehicle::Vehicle* previous = controller.Get(); previous && previous != car)
        previous->onImpact.RemoveListener(this, &MnAvatar::OnVehicleImpact);
    refBody = body;
    body->isMine = true;
    controller = car;
    // Once per vehicle, however often it is handed over.
    car->onImpact.RemoveListener(this, &MnAvatar::OnVehicleImpact);
    car->onImpact.AddListener(this, &MnAvatar::OnVehicleImpact);

    if (MnControlUI* ui = MnControlUI::ins.Get())
        ui->SetConsole(body->idConsole);
    else
        LogError("MnAvatar: no MnControlUI in the scene to show the dashboard");
    SetEnabled(true);
    if (MnMission* mission = MnMission::ins.Get())
        mission->SetEnabled(true);
    else
        LogError("MnAvatar: no MnMission in the scene to start");
}

void MnAvatar::Input() {
    // Scaled by the fixed step: a lerpInput of 10 with a step of 0.02 closes a fifth of the gap
    // per call.
    lerpRatio = lerpInput * MnTime::fixedDeltaTime;
    horizontal = Ease(horizontal, MnInput::KeyGetValue("Horizontal"), lerpRatio);
    vertical = Ease(vertical, MnInput::KeyGetValue("Vertical"), lerpRatio);
    jump = Ease(jump, MnInput::KeyGetValue("Jump"), lerpRatio);
    // Taken as it is, because its sign selects the pedal below and an eased value would linger on
    // the old side.
    gear = MnInput::KeyGetValue("Gear");

    Vehicle::Vehicle* car = controller.Get();
    if (!car) return;
    // The gear picks what the one pedal does; in neutral neither pedal acts.
    const float throttle = gear > 0 ? vertical : 0;
    // With vertical at 0.8, a gear of 1 gives throttle 0.8 and brake 0, and a gear of -1 gives the
    // reverse.
    const float brake = gear < 0 ? vertical : 0;
    car->SetInputs(horizontal, throttle, brake, jump);
}

void MnAvatar::OnImpact() {
    Messenger::Messenger::Broadcast("OnImpact");
    if (MnControlUI* ui = MnControlUI::ins.Get())
        ui->OnImpact();
    else
        LogError("MnAvatar: no MnControlUI in the scene to tell of the impact");
}

void MnAvatar::OnVehicleImpact(float /*impulse*/) {
    OnImpact();
}

// The vehicle may outlive this component, so the listener is taken off before it could call a
// destroyed object.
void MnAvatar::OnDestroy() {
    if (Vehicle::Vehicle* car = controller.Get())
        car->onImpact.RemoveListener(this, &MnAvatar::OnVehicleImpact);
}

void MnAvatar::Bind(Engine::TypeBuilder<MnAvatar>& type) {
    type.Field("lerpInput", &MnAvatar::lerpInput)
        .Field("refBody", &MnAvatar::refBody)
        .Field("controller", &MnAvatar::controller)
        .Method("OnImpact", &MnAvatar::OnImpact);
}

namespace {
const Engine::Registered<MnAvatar> registered("MnAvatar");
}

}  // namespace Quarn::Tarnwick
