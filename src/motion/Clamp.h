#pragma once
// Keep a transform inside bounds, in the flagged steps. The angle clamps read angles as the
// engine reports them (0..360) against bounds that may start below 0: bounds that cross 0 are
// written with a negative minimum (-30..30), and 300..420 accepts 20 as 380.
#include "engine/math/Math.h"
#include "motion/StepFlags.h"

namespace Quarn {

// The world Euler angles, each axis by the angle clamp.
class ClampEuler : public StepFlags {
public:
    Vector3 min{};
    Vector3 max{};
    void Work() override;
    static void Bind(Engine::TypeBuilder<ClampEuler>& type);
};

// The local Euler angles, each axis by the angle clamp.
class ClampLocalEuler : public StepFlags {
public:
    Vector3 min{};
    Vector3 max{};
    void Work() override;
    static void Bind(Engine::TypeBuilder<ClampLocalEuler>& type);
};

// The local position, each axis into its own bounds.
class ClampLocalPosition : public StepFlags {
public:
    Vector3 min{};
    Vector3 max{};
    void Work() override;
    static void Bind(Engine::TypeBuilder<ClampLocalPosition>& type);
};

}  // namespace Quarn
