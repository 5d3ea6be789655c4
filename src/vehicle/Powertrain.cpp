/*
 * Stateless conversions from engine speed to torque and from road speed to wheel speed.
 */
#include "vehicle/Powertrain.h"

#include <cmath>
#include <numbers>

namespace Quarn::Vehicle {

float TorqueAt(std::span<const float> curve, float idleRpm, float maxRpm, float rpm) {
    if (curve.empty() || rpm > maxRpm) return 0;
    if (curve.size() == 1 || rpm <= idleRpm || maxRpm <= idleRpm) return curve.front();
    // Three points from 1000 to 5000 rpm: 2000 gives 0.5, halfway between the first two.
    float at = (rpm - idleRpm) / (maxRpm - idleRpm) * static_cast<float>(curve.size() - 1);
    auto i = static_cast<std::size_t>(at);
    // At exactly maxRpm there is no next point to read.
    if (i >= curve.size() - 1) return curve.back();
    float t = at - static_cast<float>(i);
    return curve[i] + (curve[i + 1] - curve[i]) * t;
}

float WheelRpm(float speed, float wheelRadius) {
    return std::fabs(speed) / wheelRadius * 60 / (2 * std::numbers::pi_v<float>);
}

}  // namespace Quarn::Vehicle
