#pragma once
// A turn-signal button, one per side. Pressing the lit side switches off, the other side
// switches over; only the lit side's instance stays enabled, and its lamp blinks with the
// vehicle's indicators.
#include <cstdint>

#include "core/xEvent.h"
#include "engine/containers/Notification.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::Tarnwick {

class ButtonSignal : public Engine::Component {
public:
    static inline std::int32_t valueCurrent = 0;  // -1 left, 1 right, 0 off
    static inline Engine::Notification<> onRefresh;

    std::int32_t valueButton = 0;  // -1 on the left button, 1 on the right one
    Engine::Handle<Engine::GameObject> refObject;
    xEvent::EventInt onChange;

    // Subscribes when created, not before the first frame: OnRefresh disables the unlit side.
    void Awake() override;  // valueCurrent = 0, subscribe, OnRefresh()
    void OnDestroy() override;
    void FixedUpdate() override;  // the lamp follows the vehicle's blink phase

    // Bound to the button's click hook in the scene.
    void OnClick() { Work(); }
    void Work();
    void OnRefresh();

    static void Bind(Engine::TypeBuilder<ButtonSignal>& type);
};

}  // namespace Quarn::Tarnwick
