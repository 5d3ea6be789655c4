#pragma once
// A press-and-hold control: while the pointer holds it, `valueTarget` is written under `key`
// into the touch table, and 0 when it lets go (wherever the pointer is by then: the release
// goes to the control that took the press). Being switched off clears nothing.
#include <string>

#include "engine/object/Component.h"
#include "engine/reflect/Reflection.h"
#include "engine/ui/PointerEvents.h"

namespace Quarn {

class InputPress : public Engine::Component,
                   public Engine::IPointerDownHandler,
                   public Engine::IPointerUpHandler {
public:
    std::string key;
    float valueTarget = 1;

    float valueCurrent() const { return valueCurrent_; }

    void OnPointerDown(const Engine::PointerEventData& data) override;
    void OnPointerUp(const Engine::PointerEventData& data) override;
    static void Bind(Engine::TypeBuilder<InputPress>& type);

private:
    void OnChange();

    float valueCurrent_ = 0;
};

}  // namespace Quarn
