/*
 * Adds up the pointer's angle changes around the pivot and publishes the total as a fraction of
 * rangeAngle. A press has to come first, because it fixes the centre and the angle that the first
 * drag is measured from.
 */
#include "input/InputWheel.h"

#include <algorithm>

#include "engine/reflect/FieldRules.h"
#include "input/MnInput.h"
#include "input/MnInputTouch.h"
#include "motion/MathAngle.h"

namespace Quarn {

void InputWheel::Awake() {
    if (!pivot) pivot = &transform();
}

void InputWheel::OnPointerDown(const Engine::PointerEventData& data) {
    // The inverse of Write, so a grab does not make the axis jump: 0.5 with a range of 480 gives
    // -240, which Write turns back into 0.5.
    angleTotalDelta_ = -(rangeAngle * MnInput::KeyGetValue(key));
    Write();
    // Below a canvas a world position is in screen pixels.
    const Engine::Vector3 at = pivot ? pivot->position() : transform().position();
    pivotScreenPos_ = {at.x, at.y};
    anglePrevious_ = MathAngle::Angle360(pivotScreenPos_, data.position);
}

void InputWheel::OnDrag(const Engine::PointerEventData& data) {
    angleCurrent_ = MathAngle::Angle360(pivotScreenPos_, data.position);
    // Summing changes lets the wheel pass a full turn. Clamping the total itself means that
    // turning back from the stop takes effect at once.
    angleTotalDelta_ =
        std::clamp(angleTotalDelta_ + MathAngle::DeltaAngle(anglePrevious_, angleCurrent_),
                   -rangeAngle, rangeAngle);
    anglePrevious_ = angleCurrent_;
    Write();
}

void InputWheel::OnPointerUp(const Engine::PointerEventData& /*data*/) {
    angleTotalDelta_ = 0;
    Write();
}

void InputWheel::Write() {
    valueCurrent_ = -angleTotalDelta_ / rangeAngle;
    MnInputTouch::KeySetValue(key, valueCurrent_);
}

void InputWheel::Bind(Engine::TypeBuilder<InputWheel>& type) {
    type.Field("pivot", &InputWheel::pivot)
        .Field("rangeAngle", &InputWheel::rangeAngle, Engine::Rules::Positive)
        .Field("key", &InputWheel::key);
}

namespace {
const Engine::Registered<InputWheel> registered("InputWheel");
}

}  // namespace Quarn
