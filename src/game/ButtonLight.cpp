/*
 * Steps one static light state through three values, applies it to the vehicle, and has the
 * subscribed buttons pass it on through their own onChange events.
 */
#include "game/ButtonLight.h"

#include "game/HudVehicle.h"

namespace Quarn::Tarnwick {

namespace {
const Engine::Registered<ButtonLight> registered("ButtonLight");
}

void ButtonLight::Start() {
    valueCurrent = 0;  // every driving level starts with the lights off
    onRefresh.Add(this, &ButtonLight::OnRefresh);
    OnRefresh();
}

void ButtonLight::OnDestroy() {
    onRefresh.Remove(this, &ButtonLight::OnRefresh);
}

void ButtonLight::Work() {
    // Wraps round: from 2, (2 + 1) % 3 gives 0. Both beams are written each time, so reaching 2
    // also switches the low beam off.
    valueCurrent = (valueCurrent + 1) % 3;
    if (Vehicle::Vehicle* vehicle = HudVehicle("ButtonLight", true)) {
        vehicle->SetLowBeam(valueCurrent == 1);
        vehicle->SetHighBeam(valueCurrent == 2);
    }
    onRefresh.Raise();
}

void ButtonLight::OnRefresh() {
    onChange.Raise(valueCurrent);
}

void ButtonLight::Bind(Engine::TypeBuilder<ButtonLight>& type) {
    type.Field("onChange", &ButtonLight::onChange).Method("Work", &ButtonLight::Work);
}

}  // namespace Quarn::Tarnwick
