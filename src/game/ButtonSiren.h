#pragma once
// The siren button, shown only in missions that bring their own vehicle. Its state is never
// reset: a siren left on is on in the next drive with a siren button.
#include "engine/containers/Notification.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Reflection.h"
#include "engine/ui/PointerEvents.h"

namespace Quarn::Tarnwick {

class ButtonSiren : public Engine::Component, public Engine::IPointerClickHandler {
public:
    static inline bool isActive = false;
    static inline Engine::Notification<> onRefresh;

    Engine::Handle<Engine::GameObject> refObject;  // shown while on

    // Hides its object unless the mission's mode is 1, then subscribes and refreshes.
    void Start() override;
    void OnDestroy() override;
    void OnPointerClick(const Engine::PointerEventData& /*data*/) override { Work(); }

    // Toggles, refreshes, broadcasts "ButtonSiren" with the new state.
    void Work();
    void OnRefresh();

    static void Bind(Engine::TypeBuilder<ButtonSiren>& type);
};

}  // namespace Quarn::Tarnwick
