/*
 * Turns a press and its release into two writes of one axis, both sent through OnChange.
 */
#include "input/InputPress.h"

#include "engine/reflect/FieldRules.h"
#include "input/MnInputTouch.h"

namespace Quarn {

void InputPress::OnPointerDown(const Engine::PointerEventData& /*data*/) {
    valueCurrent_ = valueTarget;
    OnChange();
}

void InputPress::OnPointerUp(const Engine::PointerEventData& /*data*/) {
    // An exact 0 lets MnInput's lookup fall through to the hardware and tilt values of this name.
    valueCurrent_ = 0;
    OnChange();
}

void InputPress::OnChange() {
    MnInputTouch::KeySetValue(key, valueCurrent_);
}

void InputPress::Bind(Engine::TypeBuilder<InputPress>& type) {
    type.Field("key", &InputPress::key)
        .Field("valueTarget", &InputPress::valueTarget, Engine::Rules::Finite);
}

namespace {
const Engine::Registered<InputPress> registered("InputPress");
}

}  // namespace Quarn
