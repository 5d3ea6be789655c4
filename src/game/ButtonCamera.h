#pragma once
// The HUD's camera button: the native advert, then the next camera.
#include "engine/object/Component.h"
#include "engine/reflect/Reflection.h"
#include "engine/ui/PointerEvents.h"

namespace Quarn::Tarnwick {

class ButtonCamera : public Engine::Component, public Engine::IPointerClickHandler {
public:
    void OnPointerClick(const Engine::PointerEventData& data) override;

    static void Bind(Engine::TypeBuilder<ButtonCamera>& type);
};

}  // namespace Quarn::Tarnwick
