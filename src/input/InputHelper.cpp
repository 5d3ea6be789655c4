/*
 * Holds a running axis value and copies it to the touch table whenever an event changes it.
 */
#include "input/InputHelper.h"

#include "engine/reflect/FieldRules.h"
#include "input/MnInputTouch.h"

namespace Quarn {

void InputHelper::ValueSet(float value) {
    valueCurrent = value;
    // ValueAdd and Start arrive here too, so additions build on the field, not on the table's
    // value.
    MnInputTouch::KeySetValue(key, valueCurrent);
}

void InputHelper::Bind(Engine::TypeBuilder<InputHelper>& type) {
    type.Field("key", &InputHelper::key)
        .Field("valueCurrent", &InputHelper::valueCurrent, Engine::Rules::Finite)
        .Method("ValueSet", &InputHelper::ValueSet)
        .Method("ValueAdd", &InputHelper::ValueAdd);
}

namespace {
const Engine::Registered<InputHelper> registered("InputHelper");
}

}  // namespace Quarn
