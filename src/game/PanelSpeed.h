#pragma once
// The gauge of the player vehicle's speed (km/h).
#include <cmath>

#include "game/Gauge.h"

namespace Quarn::Tarnwick {

class PanelSpeed : public Gauge {
public:
    static void Bind(Engine::TypeBuilder<PanelSpeed>& type) { BindGauge(type); }

private:
    const char* Kind() const override { return "PanelSpeed"; }
    // Backwards too: the needle shows how fast, not which way.
    float Reading(const Vehicle::Vehicle& vehicle) const override {
        return std::fabs(vehicle.speedKmh());
    }
};

}  // namespace Quarn::Tarnwick
