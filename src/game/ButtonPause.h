#pragma once
// The pause button: the click itself does nothing; the scene wires it to the clock's pause
// components.
#include "engine/object/Component.h"
#include "engine/reflect/Reflection.h"
#include "engine/ui/PointerEvents.h"

namespace Quarn::Tarnwick {

class ButtonPause : public Engine::Component, public Engine::IPointerClickHandler {
public:
    void OnPointerClick(const Engine::PointerEventData& data) override;

    static void Bind(Engine::TypeBuilder<ButtonPause>& type);
};

}  // namespace Quarn::Tarnwick
