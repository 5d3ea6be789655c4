/*
 * Reports its creation and destruction to the UI layout as structure changes, and makes sure on
 * waking that its object has a rectangle.
 */
#include "engine/ui/Graphic.h"

#include "engine/object/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"

namespace Quarn::Engine {

Graphic::Graphic() {
    UiLayout::StructureChanged();
}

Graphic::~Graphic() {
    UiLayout::StructureChanged();
}

RectTransform* Graphic::rectTransform() const {
    // Looked up on each call, so it is null before Awake if the object has no rectangle yet.
    return gameObject().GetComponent<RectTransform>();
}

void Graphic::Awake() {
    if (!rectTransform()) gameObject().AddComponent<RectTransform>();
}

void Graphic::Bind(TypeBuilder<Graphic>& type) {
    type.Field("color", &Graphic::color_).Field("raycastTarget", &Graphic::raycastTarget_);
}

namespace {
const Registered<Graphic> registered("Graphic");
}

}  // namespace Quarn::Engine
