/*
 * Turns a speed error into a pedal, carrying the error's sum from one call to the next.
 */
#include "autopilot/SpeedControl.h"

#include <algorithm>
#include <cmath>

namespace Quarn::Autopilot {

float SpeedControl::Pedal(float target, float speed, float seconds) {
    const float error = target - speed;
    if (target <= 0) {
        sum_ = 0;
    } else if (integral > 0 && std::fabs(error) <= integralBand) {
        // With the defaults, 0.3 / 0.1 keeps the sum within -3..3.
        const float limit = integralLimit / integral;
        sum_ = std::clamp(sum_ + error * seconds, -limit, limit);
    }
    return std::clamp(proportional * error + integral * sum_, -1.0f, 1.0f);
}

}  // namespace Quarn::Autopilot
