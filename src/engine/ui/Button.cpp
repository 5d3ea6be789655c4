/*
 * Turns an accepted click into two events, onPress with the button itself and then onClick without
 * arguments.
 */
#include "engine/ui/Button.h"

namespace Quarn::Engine {

void Button::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    onPress.Raise(*this);
    onClick.Raise();
}

void Button::Bind(TypeBuilder<Button>& type) {
    type.Base<Selectable>().Field("onClick", &Button::onClick);
}

namespace {
const Registered<Button> registered("Button");
}

}  // namespace Quarn::Engine
