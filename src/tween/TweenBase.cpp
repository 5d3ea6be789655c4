/*
 * Takes the ratio for every tween kind and passes it to the kind's SetRatio. SetBaseRatio applies
 * the two common switches first, and Missing lets a kind report an absent target without filling
 * the log.
 */
#include "tween/TweenBase.h"

#include <string>

#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Log.h"

namespace Quarn::Tween {

namespace {
const Engine::Registered<TweenBase> registered("TweenBase");
}

void TweenBase::Bind(Engine::TypeBuilder<TweenBase>& type) {
    type.Field("canWork", &TweenBase::canWork)
        .Field("isClamped", &TweenBase::isClamped)
        .Method("SetBaseRatio", &TweenBase::SetBaseRatio)
        .Method("Prepare", &TweenBase::Prepare);
}

void TweenBase::SetBaseRatio(float value) {
    if (!canWork) return;
    // Clamping turns 1.3 into 1 and -0.2 into 0; without it, overshooting ratios reach the kind
    // unchanged.
    if (isClamped) value = Engine::Mathf::Clamp01(value);
    SetRatio(value);
}

void TweenBase::Missing(std::string_view what) {
    // Ratios can arrive every frame, so further reports stay silent while the flag is set, even if
    // they name a different cause.
    if (missingReported_) return;
    missingReported_ = true;
    Engine::Debug::LogError(Type().name + " on " + gameObject().name + ": " + std::string(what) +
                            "; the ratio is not applied");
}

}  // namespace Quarn::Tween
