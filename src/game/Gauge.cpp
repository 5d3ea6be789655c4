/*
 * Each frame eases the stored value towards the vehicle's reading and hands its place in the range
 * to the tween. Without a vehicle the frame is skipped and the value stays where it was.
 */
#include "game/Gauge.h"

#include <string>

#include "core/MnTime.h"
#include "engine/platform/Log.h"
#include "game/HudVehicle.h"

namespace Quarn::Tarnwick {

void Gauge::Start() {
    if (!tween)
        Engine::Debug::LogError(std::string(Kind()) + " on \"" + gameObject().name +
                                "\": no tween set");
}

void Gauge::Update() {
    const Vehicle::Vehicle* vehicle = HudVehicle(Kind(), false);
    if (!vehicle) return;
    valueCurrent = EaseGauge(valueCurrent, Reading(*vehicle), MnTime::deltaTime);
    if (Tween::TweenBase* t = tween.Get())
        t->SetBaseRatio(GaugeRatio(valueCurrent, valueMin, valueMax));
}

}  // namespace Quarn::Tarnwick
