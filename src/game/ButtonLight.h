#pragma once
// The headlight button: off, low beam, high beam in turn. The state is shared by every light
// button of the process and starts off in each driving level.
#include <cstdint>

#include "core/xEvent.h"
#include "engine/containers/Notification.h"
#include "engine/object/Component.h"
#include "engine/reflect/Reflection.h"
#include "engine/ui/PointerEvents.h"

namespace Quarn::Tarnwick {

class ButtonLight : public Engine::Component, public Engine::IPointerClickHandler {
public:
    static inline std::int32_t valueCurrent = 0;  // 0 off, 1 low beam, 2 high beam
    static inline Engine::Notification<> onRefresh;

    xEvent::EventInt onChange;

    void Start() override;  // valueCurrent = 0, subscribe, OnRefresh()
    void OnDestroy() override;
    void OnPointerClick(const Engine::PointerEventData& /*data*/) override { Work(); }

    // Next state, written to the player's vehicle, then every light button refreshes.
    void Work();
    void OnRefresh();

    static void Bind(Engine::TypeBuilder<ButtonLight>& type);
};

}  // namespace Quarn::Tarnwick
