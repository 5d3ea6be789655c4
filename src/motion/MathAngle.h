#pragma once
// Angle arithmetic in degrees for screen-space dials and Euler clamps.
#include "engine/math/Math.h"

namespace Quarn {

struct MathAngle {
    // Clamps an angle as the engine reports it (0..360) into min..max, where the bounds may
    // start below 0 (-30..30 accepts 350 as -10) or run past 360 (300..420 accepts 20 as 380).
    static float ClampAngle(float angle, float min, float max);
    // The angle of (target - center) from the rightward direction: 0..180 above, negated below.
    static float Angle180(Vector2 center, Vector2 target);
    // The same angle running anticlockwise from the right, 0..360.
    static float Angle360(Vector2 center, Vector2 target);
    // cur - prev, wrapped once into -180..180; a dial's angle moves little between two frames.
    static float DeltaAngle(float prevAngle, float curAngle);
};

}  // namespace Quarn
