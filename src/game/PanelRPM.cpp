#include "game/PanelRPM.h"

#include <cmath>

#include "core/MnTime.h"
#include "engine/platform/Log.h"
#include "game/HudVehicle.h"

namespace Quarn::Tarnwick {

namespace {
const Engine::Registered<PanelRPM> registered("PanelRPM");
}

void PanelRPM::Start() {
    if (!tween) Engine::Debug::LogError("PanelRPM on \"" + gameObject().name + "\": no tween set");
}

void PanelRPM::Update() {
    const Vehicle::Vehicle* vehicle = HudVehicle("PanelRPM", false);
    if (!vehicle) return;
    valueCurrent = EaseGauge(valueCurrent, vehicle->engineRpm(), MnTime::deltaTime);
    if (Tween::TweenBase* t = tween.Get())
        t->SetBaseRatio(GaugeRatio(valueCurrent, valueMin, valueMax));
}

void PanelRPM::Bind(Engine::TypeBuilder<PanelRPM>& type) {
    type.Field("valueMin", &PanelRPM::valueMin)
        .Field("valueMax", &PanelRPM::valueMax)
        .Field("tween", &PanelRPM::tween);
}

}  // namespace Quarn::Tarnwick
