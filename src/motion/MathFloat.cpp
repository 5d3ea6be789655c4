/*
 * Maps floats between ranges; the wider overloads are built on the three-argument Normalize, so
 * they inherit its clamping and its answer for equal bounds.
 */
#include "motion/MathFloat.h"

#include "engine/math/Math.h"

namespace Quarn {

float MathFloat::Normalize(float minInput, float maxInput, float input) {
    if (minInput == maxInput) return 0.0f;
    // Reversed bounds work too, since both signs flip: 4 in 10..0 gives -6 / -10 = 0.6.
    return Mathf::Clamp01((input - minInput) / (maxInput - minInput));
}

float MathFloat::Normalize01(float minInput, float maxInput, float input) {
    return Mathf::Clamp01(Normalize(minInput, maxInput, input));
}

float MathFloat::Normalize(float minOutput, float maxOutput, float minInput, float maxInput,
                           float input) {
    return minOutput + (maxOutput - minOutput) * Normalize(minInput, maxInput, input);
}

float MathFloat::Normalize(float minOutput, float medOutput, float maxOutput, float minInput,
                           float medInput, float maxInput, float input) {
    // The joint is answered exactly, without arithmetic. Elsewhere one piece applies: outputs 0,
    // 10, 100 over inputs 0, 1, 2 map 1.5 to 55.
    if (input == medInput) return medOutput;
    if (input < medInput) return Normalize(minOutput, medOutput, minInput, medInput, input);
    return Normalize(medOutput, maxOutput, medInput, maxInput, input);
}

float MathFloat::Repeat(float value, float lenght) {
    return Mathf::Repeat(value, lenght);
}

}  // namespace Quarn
