/*
 * Compares each pointer position with the one before and raises the scaled difference, X before Y.
 */
#include "input/OnPointerDrag.h"

#include "engine/reflect/FieldRules.h"

namespace Quarn {

void OnPointerDrag::OnPointerDown(const Engine::PointerEventData& data) {
    // Stored before Report, so the gap since the last drag's end is not reported as movement.
    prevValue_ = data.position;
    Report(data.position);
}

void OnPointerDrag::Report(Engine::Vector2 position) {
    // Moving from x 100 to 130 gives -30, which a multiplier of 0.5 turns into -15.
    deltaValue_ = prevValue_ - position;
    prevValue_ = position;
    onDeltaX.Raise(deltaValue_.x * multiplierX);
    onDeltaY.Raise(deltaValue_.y * multiplierY);
}

void OnPointerDrag::Bind(Engine::TypeBuilder<OnPointerDrag>& type) {
    type.Field("multiplierX", &OnPointerDrag::multiplierX, Engine::Rules::Finite)
        .Field("multiplierY", &OnPointerDrag::multiplierY, Engine::Rules::Finite)
        .Field("onDeltaX", &OnPointerDrag::onDeltaX)
        .Field("onDeltaY", &OnPointerDrag::onDeltaY);
}

namespace {
const Engine::Registered<OnPointerDrag> registered("OnPointerDrag");
}

}  // namespace Quarn
