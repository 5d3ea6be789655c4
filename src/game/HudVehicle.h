#pragma once
// The player's vehicle as the HUD's buttons and gauges reach it: through the avatar manager's
// controller, null while there is none (no avatar manager, or no vehicle set up yet).
#include <algorithm>
#include <cmath>
#include <string_view>

#include "vehicle/Vehicle.h"

namespace Quarn::Tarnwick {

// `caller` names the component in the error line written when `report` is set and there is no
// vehicle; per-frame readers pass report only once, so a level without one logs a single line.
Vehicle::Vehicle* HudVehicle(std::string_view caller, bool report);

// A gauge's value eased towards its source: a tenth of a second's frame closes the whole gap.
inline float EaseGauge(float current, float target, float deltaTime) {
    const float t = std::clamp(deltaTime * 10, 0.0f, 1.0f);
    return current + (target - current) * t;
}

// Where value lies between min and max, 0..1; a range of no width reads 0.
inline float GaugeRatio(float value, float min, float max) {
    if (!(max != min)) return 0;
    const float ratio = (value - min) / (max - min);
    return std::isfinite(ratio) ? std::clamp(ratio, 0.0f, 1.0f) : 0;
}

}  // namespace Quarn::Tarnwick
