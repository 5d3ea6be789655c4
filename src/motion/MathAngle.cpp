/*
 * Clamps and measures angles in degrees, correcting for the wrap at 360 with a single turn added
 * or subtracted, not a loop.
 */
#include "motion/MathAngle.h"

#include <cmath>

namespace Quarn {

namespace {
bool Outside(float a, float min, float max) {
    return a < min || a > max;
}

float NearerBound(float a, float min, float max) {
    float toMin = std::fabs(Mathf::DeltaAngle(a, min));
    float toMax = std::fabs(Mathf::DeltaAngle(a, max));
    return toMin < toMax ? min : max;
}
}  // namespace

float MathAngle::ClampAngle(float angle, float min, float max) {
    if (min < 0.0f && max > 0.0f && Outside(angle, min, max)) {
        angle -= 360.0f;
        // Still outside after the shift: with -30..30, 100 became -260, which is 130 degrees from
        // -30 and 70 from 30 around the circle, so 30 is returned.
        if (Outside(angle, min, max)) return NearerBound(angle, min, max);
    } else if (min > 0.0f && Outside(angle, min, max)) {
        angle += 360.0f;
        if (Outside(angle, min, max)) return NearerBound(angle, min, max);
    }
    return Mathf::Clamp(angle, min, max);
}

float MathAngle::Angle180(Vector2 center, Vector2 target) {
    float angle = Vector2::Angle(Vector2::right(), target - center);
    // Vector2::Angle is unsigned, so comparing the heights supplies the side: a target straight
    // below gives -90.
    return center.y > target.y ? -angle : angle;
}

float MathAngle::Angle360(Vector2 center, Vector2 target) {
    float angle = Vector2::Angle(Vector2::right(), target - center);
    return center.y > target.y ? 360.0f - angle : angle;
}

float MathAngle::DeltaAngle(float prevAngle, float curAngle) {
    float d = curAngle - prevAngle;
    if (d > 180.0f) return d - 360.0f;
    // From 350 to 10 the raw difference is -340, which becomes 20.
    if (d < -180.0f) return d + 360.0f;
    return d;
}

}  // namespace Quarn
