#pragma once
// Hold chosen world axes at fixed values, every frame and/or every physics step (there is no
// after-frame flag); the other axes move freely. A freezeAxis entry that scene data leaves out
// counts as not frozen.
#include "engine/containers/Array.h"
#include "engine/math/Math.h"
#include "motion/StepFlags.h"

namespace Quarn {

class FreezeEuler : public StepFlags {
public:
    Vector3 target{};  // degrees
    Engine::Array<bool> freezeAxis = Engine::Array<bool>::New(3);
    void Work() override;
    static void Bind(Engine::TypeBuilder<FreezeEuler>& type);
};

class FreezePosition : public StepFlags {
public:
    Vector3 target{};
    Engine::Array<bool> freezeAxis = Engine::Array<bool>::New(3);
    void Work() override;
    static void Bind(Engine::TypeBuilder<FreezePosition>& type);
};

}  // namespace Quarn
