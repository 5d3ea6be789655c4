#pragma once
// Free operations on any transform: reset a local pose, blend between two transforms, pull one
// part of the way towards another.
#include "engine/object/Transform.h"

namespace Quarn {

struct ExtTransform {
    // Local position and Euler angles to zero; with resetScale the local scale to one as well.
    // Spawned objects call this after being attached to their parent.
    static void Reset(Engine::Transform& trans, bool resetScale);
    // t0's world pose becomes the blend of t1's and t2's; t is clamped, and 0 and 1 land exactly
    // on t1 and t2.
    static void Lerp(Engine::Transform& t0, const Engine::Transform& t1,
                     const Engine::Transform& t2, float t);
    // Moves t1 the fraction t (clamped) of the way from its world pose towards t2's; repeated
    // calls close in step by step, and 1 lands exactly on t2.
    static void LerpTo(Engine::Transform& t1, const Engine::Transform& t2, float t);
};

}  // namespace Quarn
