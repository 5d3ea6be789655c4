#pragma once
// The gauge of the player vehicle's engine speed (revolutions per minute).
#include "game/Gauge.h"

namespace Quarn::Tarnwick {

class PanelRPM : public Gauge {
public:
    static void Bind(Engine::TypeBuilder<PanelRPM>& type) { BindGauge(type); }

private:
    const char* Kind() const override { return "PanelRPM"; }
    float Reading(const Vehicle::Vehicle& vehicle) const override { return vehicle.engineRpm(); }
};

}  // namespace Quarn::Tarnwick
