/*
 * Writes whole poses to a transform: a reset in the parent's space, and blends in world space that
 * share one helper.
 */
#include "motion/ExtTransform.h"

namespace Quarn {

namespace {
// Rotations blend component-wise and are normalised, taking the shorter arc.
void Blend(Engine::Transform& target, Vector3 p1, Quaternion r1, Vector3 p2, Quaternion r2,
           float t) {
    t = Mathf::Clamp01(t);
    // The ends copy the given pose directly, so no rounding from the interpolation is left in it.
    if (t <= 0.0f) {
        target.SetPositionAndRotation(p1, r1);
    } else if (t >= 1.0f) {
        target.SetPositionAndRotation(p2, r2);
    } else {
        target.SetPositionAndRotation(Vector3::LerpUnclamped(p1, p2, t),
                                      Quaternion::LerpUnclamped(r1, r2, t));
    }
}
}  // namespace

void ExtTransform::Reset(Engine::Transform& trans, bool resetScale) {
    trans.SetLocalPosition(Vector3::zero());
    trans.SetLocalRotation(Quaternion::identity());
    if (resetScale) trans.SetLocalScale(Vector3::one());
}

void ExtTransform::Lerp(Engine::Transform& t0, const Engine::Transform& t1,
                        const Engine::Transform& t2, float t) {
    Blend(t0, t1.position(), t1.rotation(), t2.position(), t2.rotation(), t);
}

void ExtTransform::LerpTo(Engine::Transform& t1, const Engine::Transform& t2, float t) {
    // The poses are passed by value, so t1 can be both source and target. Repeated calls with t =
    // 0.5 leave a half, a quarter, then an eighth of the gap.
    Blend(t1, t1.position(), t1.rotation(), t2.position(), t2.rotation(), t);
}

}  // namespace Quarn
