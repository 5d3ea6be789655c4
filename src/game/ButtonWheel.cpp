/*
 * Registers the wheel button, whose bound fields and methods come from ButtonPart.
 */
#include "game/ButtonWheel.h"

namespace Quarn::Tarnwick {

namespace {
const Engine::Registered<ButtonWheel> registered("ButtonWheel");
}

void ButtonWheel::Bind(Engine::TypeBuilder<ButtonWheel>& type) {
    type.Base<ButtonPart>();
}

}  // namespace Quarn::Tarnwick
