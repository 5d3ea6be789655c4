#pragma once
// The seatbelt button: fastening it only clears the reminder on the information line.
#include "engine/containers/Notification.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Reflection.h"
#include "engine/ui/PointerEvents.h"

namespace Quarn::Tarnwick {

class ButtonSeatbelt : public Engine::Component, public Engine::IPointerClickHandler {
public:
    // True while the belt is not fastened; set again by each instance before its first frame.
    static inline bool isActive = true;
    static inline Engine::Notification<> onRefresh;

    Engine::Handle<Engine::GameObject> refObject;  // shown while isActive

    void Start() override;  // isActive = true, subscribe, OnRefresh()
    void OnDestroy() override;
    void OnPointerClick(const Engine::PointerEventData& /*data*/) override { Work(); }

    void Work();
    void OnRefresh();

    static void Bind(Engine::TypeBuilder<ButtonSeatbelt>& type);
};

}  // namespace Quarn::Tarnwick
