/*
 * Starts from the table's present value and moves it step by step towards the target, writing each
 * intermediate value back.
 */
#include "input/InputSmooth.h"

#include <algorithm>
#include <cmath>

#include "core/MnTime.h"
#include "engine/reflect/FieldRules.h"
#include "input/MnInputTouch.h"

namespace Quarn {

namespace {
constexpr float kSnap = 0.1f;
}

void InputSmooth::Awake() {
    valueSmooth_ = AxisValue(MnInputTouch::keys, key);
    // The target starts at 0, so a value left in the table eases back.
    valueCurrent_ = 0;
    SetEnabled(true);
}

void InputSmooth::SetValue(float value) {
    valueCurrent_ = value;
    SetEnabled(true);
}

void InputSmooth::FixedUpdate() {
    // Exact comparison works because the snap below assigns the target itself.
    if (valueCurrent_ == valueSmooth_) {
        SetEnabled(false);
        return;
    }
    // The upper limit of 1 stops a long frame from overshooting; lerpSpeed 10 at 0.02 s gives 0.2.
    const float f = std::clamp(lerpSpeed * MnTime::deltaTime, 0.0f, 1.0f);
    valueSmooth_ += (valueCurrent_ - valueSmooth_) * f;
    if (std::fabs(valueCurrent_ - valueSmooth_) < kSnap) valueSmooth_ = valueCurrent_;
    MnInputTouch::KeySetValue(key, valueSmooth_);
}

void InputSmooth::Bind(Engine::TypeBuilder<InputSmooth>& type) {
    type.Field("key", &InputSmooth::key)
        .Field("lerpSpeed", &InputSmooth::lerpSpeed, Engine::Rules::NotNegative)
        .Method("SetValue", &InputSmooth::SetValue);
}

namespace {
const Engine::Registered<InputSmooth> registered("InputSmooth");
}

}  // namespace Quarn
