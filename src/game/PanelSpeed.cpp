#include "game/PanelSpeed.h"

#include <cmath>

#include "core/MnTime.h"
#include "engine/platform/Log.h"
#include "game/HudVehicle.h"

namespace Quarn::Tarnwick {

namespace {
const Engine::Registered<PanelSpeed> registered("PanelSpeed");
}

void PanelSpeed::Start() {
    if (!tween)
        Engine::Debug::LogError("PanelSpeed on \"" + gameObject().name + "\": no tween set");
}

void PanelSpeed::Update() {
    const Vehicle::Vehicle* vehicle = HudVehicle("PanelSpeed", false);
    if (!vehicle) return;
    // Backwards too: the needle shows how fast, not which way.
    valueCurrent = EaseGauge(valueCurrent, std::fabs(vehicle->speedKmh()), MnTime::deltaTime);
    if (Tween::TweenBase* t = tween.Get())
        t->SetBaseRatio(GaugeRatio(valueCurrent, valueMin, valueMax));
}

void PanelSpeed::Bind(Engine::TypeBuilder<PanelSpeed>& type) {
    type.Field("valueMin", &PanelSpeed::valueMin)
        .Field("valueMax", &PanelSpeed::valueMax)
        .Field("tween", &PanelSpeed::tween);
}

}  // namespace Quarn::Tarnwick
