#pragma once
// Range mapping for floats.

namespace Quarn {

struct MathFloat {
    // Where input lies in minInput..maxInput, clamped into 0..1; 0 when the bounds are equal.
    static float Normalize(float minInput, float maxInput, float input);
    static float Normalize01(float minInput, float maxInput, float input);
    // A clamped linear map of the input range onto the output range; either may run downwards.
    static float Normalize(float minOutput, float maxOutput, float minInput, float maxInput,
                           float input);
    // A clamped map in two linear pieces joined at (medInput, medOutput).
    static float Normalize(float minOutput, float medOutput, float maxOutput, float minInput,
                           float medInput, float maxInput, float input);
    // value wrapped into 0..lenght.
    static float Repeat(float value, float lenght);
};

}  // namespace Quarn
