#pragma once
// A push button: a click on it, while it is interactable, raises its click event.
#include "engine/reflect/EventHook.h"
#include "engine/ui/Selectable.h"

namespace Quarn::Engine {

class Button final : public Selectable, public IPointerClickHandler {
public:
    EventHook onClick;

    void OnPointerClick(const PointerEventData& data) override;

    static void Bind(TypeBuilder<Button>& type);
};

}  // namespace Quarn::Engine
