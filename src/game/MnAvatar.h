#pragma once
// The player vehicle's owner: every physics step it eases the input axes into the vehicle's
// inputs, and it relays the vehicle's impacts to the HUD.
#include "core/Singleton.h"
#include "engine/object/GameObject.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Reflection.h"
#include "game/RefBody.h"
#include "vehicle/Vehicle.h"

namespace Quarn::Tarnwick {

class MnAvatar : public Singleton<MnAvatar> {
public:
    float horizontal = 0;
    float vertical = 0;
    float jump = 0;
    float gear = 0;  // raw, never eased: a gear change switches the pedal at once
    Engine::Handle<RefBody> refBody;
    Engine::Handle<Vehicle::Vehicle> controller;
    float lerpInput = 10;  // per second
    float lerpRatio = 0;

    // Disabled in the scene; SetAvatar enables it.
    void FixedUpdate() override { Input(); }
    void OnDestroy() override;  // leaves the vehicle's impact notification

    // Logs "SetAvatar"; marks the vehicle's RefBody as the player's, subscribes OnImpact, shows
    // the vehicle's dashboard, enables itself and MnMission. A vehicle without a RefBody or a
    // controller is an error line.
    void SetAvatar(Engine::GameObject& vehicle);
    void Input();
    // Broadcasts "OnImpact", then MnControlUI.OnImpact decides what the impact costs.
    void OnImpact();

    static void Bind(Engine::TypeBuilder<MnAvatar>& type);

private:
    // The vehicle's notification carries the impulse, which nothing here needs.
    void OnVehicleImpact(float impulse);
};

}  // namespace Quarn::Tarnwick
