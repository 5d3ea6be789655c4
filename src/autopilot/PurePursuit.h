#pragma once
// Steering by pure pursuit: the car aims at the point of its path a look-ahead distance beyond
// its own place on it, and turns its front wheels by the angle of the circle through that point
// (for a car of the given wheelbase). The look-ahead grows with speed, so the car cuts less at
// low speed and does not weave at high speed.
#include "autopilot/Path.h"
#include "engine/math/Math.h"

namespace Quarn::Autopilot {

struct PurePursuit {
    float wheelbase = 2.5f;          // metres
    float lookAheadMin = 4;          // metres, at a standstill
    float lookAheadPerSpeed = 0.6f;  // metres more per metre a second

    float LookAhead(float speed) const;
    // The front wheels' angle in degrees (right positive) for a car at `position` heading
    // `forward`, driving at `speed` (m/s, backwards negative) along `path` from `along`.
    float SteeringAngle(const Path& path, float along, Engine::Vector3 position,
                        Engine::Vector3 forward, float speed) const;
};

}  // namespace Quarn::Autopilot
