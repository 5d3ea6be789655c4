/*
 * Lets the turn-signal buttons share one static value, each comparing it with its own valueButton.
 * Work picks the next value, hands it to the vehicle and raises onRefresh. Every subscribed
 * instance then reports the value through onChange and enables itself only on a match, which
 * decides whose FixedUpdate runs the lamp.
 */
#include "game/ButtonSignal.h"

#include "game/HudVehicle.h"

namespace Quarn::Tarnwick {

namespace {
const Engine::Registered<ButtonSignal> registered("ButtonSignal");
}

void ButtonSignal::Awake() {
    valueCurrent = 0;  // every driving level starts with the signals off
    onRefresh.Add(this, &ButtonSignal::OnRefresh);
    OnRefresh();
}

void ButtonSignal::OnDestroy() {
    onRefresh.Remove(this, &ButtonSignal::OnRefresh);
}

void ButtonSignal::FixedUpdate() {
    // Only the lit side's instance is enabled; its lamp follows the vehicle's blink.
    const Vehicle::Vehicle* vehicle = HudVehicle("ButtonSignal", false);
    if (!vehicle) return;
    // The lamp is lit for the first half of the blink: on at phase 0.25, off at 0.75.
    if (Engine::GameObject* g = refObject.Get()) g->SetActive(vehicle->blinkPhase() < 0.5f);
}

void ButtonSignal::Work() {
    // With 1 lit, pressing the button of value 1 gives 0, and pressing the one of value -1 gives
    // -1.
    valueCurrent = valueButton == valueCurrent ? 0 : valueButton;
    if (Vehicle::Vehicle* vehicle = HudVehicle("ButtonSignal", true)) {
        vehicle->SetIndicator(valueCurrent == -1  ? Vehicle::Indicator::Left
                              : valueCurrent == 1 ? Vehicle::Indicator::Right
                                                  : Vehicle::Indicator::Off);
    }
    onRefresh.Raise();
}

void ButtonSignal::OnRefresh() {
    onChange.Raise(valueCurrent);
    // Switched off here because a side that is about to be disabled gets no FixedUpdate to do it.
    if (Engine::GameObject* g = refObject.Get()) g->SetActive(false);
    SetEnabled(valueButton == valueCurrent);
}

void ButtonSignal::Bind(Engine::TypeBuilder<ButtonSignal>& type) {
    type.Field("valueButton", &ButtonSignal::valueButton)
        .Field("refObject", &ButtonSignal::refObject)
        .Field("onChange", &ButtonSignal::onChange)
        .Method("OnClick", &ButtonSignal::OnClick)
        .Method("Work", &ButtonSignal::Work);
}

}  // namespace Quarn::Tarnwick
