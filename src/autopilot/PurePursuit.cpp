#include "autopilot/PurePursuit.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace Quarn::Autopilot {

using Engine::Vector3;

float PurePursuit::LookAhead(float speed) const {
    return lookAheadMin + lookAheadPerSpeed * std::fabs(speed);
}

float PurePursuit::SteeringAngle(const Path& path, float along, Vector3 position, Vector3 forward,
                                 float speed) const {
    if (path.Empty()) return 0;
    const float ahead = LookAhead(speed);
    Vector3 target = path.PointAt(along + ahead);
    // Past the path's end the aim runs on along its last piece, so the car arrives straight.
    const float beyond = along + ahead - path.Length();
    if (beyond > 0) target = target + path.DirectionAt(path.Length()) * beyond;
    const Vector3 to{target.x - position.x, 0, target.z - position.z};
    const float distance = std::sqrt(to.x * to.x + to.z * to.z);
    const float heading = std::sqrt(forward.x * forward.x + forward.z * forward.z);
    if (distance < 1e-3f || heading < 1e-3f) return 0;
    const Vector3 f{forward.x / heading, 0, forward.z / heading};
    // The angle from the car's heading to the target, right positive (Y up, Z forward).
    const float sine = (f.z * to.x - f.x * to.z) / distance;
    const float cosine = (f.x * to.x + f.z * to.z) / distance;
    const float alpha = std::atan2(sine, cosine);
    // A target behind the car: the full lock towards it.
    if (std::fabs(alpha) > Engine::Mathf::PI / 2) return alpha > 0 ? 90.0f : -90.0f;
    return std::atan(2 * wheelbase * std::sin(alpha) / distance) * Engine::Mathf::Rad2Deg;
}

}  // namespace Quarn::Autopilot
