#pragma once
// Follow a target transform in the flagged steps, closing the share lerpSpeed × the game
// clock's frame step of the remaining gap (clamped into 0..1, so a large speed or a long step
// lands on the target instead of overshooting). A missing target is left alone.
#include "engine/object/Handle.h"
#include "engine/object/Transform.h"
#include "motion/StepFlags.h"

namespace Quarn {

class FollowEuler : public StepFlags {
public:
    float lerpSpeed = 1;
    Engine::Handle<Engine::Transform> target;
    // Each world Euler angle the shorter way around the circle.
    void Work() override;
    static void Bind(Engine::TypeBuilder<FollowEuler>& type);
};

class FollowPosition : public StepFlags {
public:
    float lerpSpeed = 1;
    Engine::Handle<Engine::Transform> target;
    void Work() override;
    // Onto the target at once.
    void Snap();
    static void Bind(Engine::TypeBuilder<FollowPosition>& type);
};

// World position and rotation together.
class FollowTransform : public StepFlags {
public:
    float lerpSpeed = 1;
    Engine::Handle<Engine::Transform> target;
    void Work() override;
    static void Bind(Engine::TypeBuilder<FollowTransform>& type);
};

}  // namespace Quarn
