/*
 * Each physics step finds the car, reads the four axes and either leaves the car to the script or
 * sets the vehicle's inputs. The change to the player goes one way, since driving_ is not cleared
 * after Start.
 */
#include "input/PlayerDriver.h"

#include <cstdio>

#include "engine/platform/Log.h"
#include "input/MnInput.h"
#include "vehicle/ScriptedDriver.h"
#include "vehicle/Vehicle.h"

namespace Quarn {

using namespace Engine;

// With gear 0, a vertical of -0.6 gives brake 0.6; with gear -1, a vertical of 0.6 gives the same.
Pedals PedalsFor(float vertical, float gear) {
    if (gear > 0) return {vertical, 0};
    if (gear < 0) return {0, vertical};
    return vertical >= 0 ? Pedals{vertical, 0} : Pedals{0, -vertical};
}

Vehicle::Vehicle* PlayerDriver::Car() const {
    GameObject* g = car.Get();
    return g ? g->GetComponent<Vehicle::Vehicle>() : nullptr;
}

void PlayerDriver::Start() {
    // A missing car is only reported: FixedUpdate looks it up again every step.
    if (!Car())
        Debug::LogError("PlayerDriver on \"" + gameObject().name + "\": its car has no Vehicle");
    driving_ = !script.Get();
}

void PlayerDriver::FixedUpdate() {
    Vehicle::Vehicle* v = Car();
    if (!v) return;
    const float horizontal = MnInput::KeyGetValue("Horizontal");
    const float vertical = MnInput::KeyGetValue("Vertical");
    const float jump = MnInput::KeyGetValue("Jump");
    const float gear = MnInput::KeyGetValue("Gear");
    if (driving_) {
        // The script's clock and speed log run on; the step in which the player took over was
        // still the script's own.
        if (Vehicle::ScriptedDriver* s = script.Get(); s && !s->enabled()) s->KeepTime();
    } else {
        // Returning before SetInputs keeps the idle axes from overwriting the script's inputs with
        // zeros.
        if (horizontal == 0 && vertical == 0 && jump == 0 && gear == 0) return;
        // The takeover step carries on to SetInputs, so the touch that ends the script already
        // drives the car.
        driving_ = true;
        if (Vehicle::ScriptedDriver* s = script.Get()) {
            s->SetEnabled(false);
            char line[160];
            std::snprintf(line, sizeof line, "PlayerDriver: the player drives %s from %.2f s",
                          v->gameObject().name.c_str(), s->elapsed());
            Debug::Log(line);
        }
    }
    const Pedals pedals = PedalsFor(vertical, gear);
    v->SetInputs(horizontal, pedals.throttle, pedals.brake, jump);
}

void PlayerDriver::Bind(TypeBuilder<PlayerDriver>& type) {
    type.Field("car", &PlayerDriver::car).Field("script", &PlayerDriver::script);
}

namespace {
const Registered<PlayerDriver> registered("PlayerDriver");
}

}  // namespace Quarn
