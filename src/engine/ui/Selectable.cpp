/*
 * Pointer events set two flags, whether the pointer is inside and whether a press was taken here.
 * The visual state is not stored but derived from those flags, interactability and the shown focus
 * each time it is asked for, so a change in a group above shows without any notice to this
 * control. OnSubmit gives the keyboard the same effect as a click by calling the object's click
 * handlers directly.
 */
#include "engine/ui/Selectable.h"

#include "engine/object/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiNavigation.h"

namespace Quarn::Engine {

void ColorBlock::Bind(TypeBuilder<ColorBlock>& type) {
    type.Field("normalColor", &ColorBlock::normalColor)
        .Field("highlightedColor", &ColorBlock::highlightedColor)
        .Field("pressedColor", &ColorBlock::pressedColor)
        .Field("disabledColor", &ColorBlock::disabledColor);
}

bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::AllowsInteraction(gameObject());
}

// The order of the tests is the priority: Disabled hides the rest, and Pressed wins over
// Highlighted. Pressed needs both flags, so a held press whose pointer leaves the control stops
// showing as pressed, and shows so again if the pointer returns before release.
SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (down_ && inside_) return SelectionState::Pressed;
    if (inside_ || UiNavigation::shownFocus() == this) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Color Selectable::StateColor() const {
    switch (currentSelectionState()) {
        case SelectionState::Highlighted:
            return colors_.highlightedColor;
        case SelectionState::Pressed:
            return colors_.pressedColor;
        case SelectionState::Disabled:
            return colors_.disabledColor;
        case SelectionState::Normal:
            break;
    }
    return colors_.normalColor;
}

// The fallback is looked up at each call and not stored, so it follows changes to the object's
// components.
Graphic* Selectable::targetGraphic() const {
    if (Graphic* g = targetGraphic_.Get()) return g;
    return gameObject().GetComponent<Graphic>();
}

void Selectable::SetTargetGraphic(Graphic* value) {
    targetGraphic_ = value;
}

void Selectable::OnPointerEnter(const PointerEventData&) {
    inside_ = true;
    UiNavigation::PointerEntered(*this);
}

void Selectable::OnPointerExit(const PointerEventData&) {
    inside_ = false;
}

// A press on a control that is not interactable is not remembered, so enabling it while the
// pointer is held does not make it look pressed.
void Selectable::OnPointerDown(const PointerEventData&) {
    down_ = IsInteractable();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    down_ = false;
}

// Drops the pointer state, so that a control enabled again does not show a hover or press from
// before.
void Selectable::OnDisable() {
    inside_ = down_ = false;
}

void Selectable::OnSubmit() {
    if (!IsInteractable()) return;
    // Stands in for a real click: this object is both the one hit and the one pressed, and the
    // other fields keep their defaults.
    PointerEventData data;
    data.pointerCurrentRaycast = &gameObject();
    data.pointerPress = &gameObject();
    // By index: a handler may add components.
    const auto& components = gameObject().Components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        auto* handler = dynamic_cast<IPointerClickHandler*>(c);
        // Activity is checked at each component's turn, so a handler that disables a later
        // component, or the whole object, keeps the click from it.
        if (handler && c->isActiveAndEnabled()) handler->OnPointerClick(data);
    }
}

bool Selectable::OnMove(MoveDirection) {
    return false;
}

void Selectable::Bind(TypeBuilder<Selectable>& type) {
    type.Field("interactable", &Selectable::interactable_)
        .Field("colors", &Selectable::colors_)
        .Field("targetGraphic", &Selectable::targetGraphic_);
}

namespace {
const Registered<Selectable> registered("Selectable");
}

}  // namespace Quarn::Engine
