#pragma once
// Reports how far a pointer moved since its previous event, scaled per axis, for controls that
// scroll or orbit by dragging: previous minus present, so a drag to the right or up gives
// negative values. A press reports a movement of 0.
#include "core/xEvent.h"
#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/reflect/Reflection.h"
#include "engine/ui/PointerEvents.h"

namespace Quarn {

class OnPointerDrag : public Engine::Component,
                      public Engine::IPointerDownHandler,
                      public Engine::IDragHandler {
public:
    float multiplierX = 1;
    float multiplierY = 1;
    xEvent::EventFloat onDeltaX;
    xEvent::EventFloat onDeltaY;

    void OnPointerDown(const Engine::PointerEventData& data) override;
    void OnDrag(const Engine::PointerEventData& data) override { Report(data.position); }
    static void Bind(Engine::TypeBuilder<OnPointerDrag>& type);

private:
    void Report(Engine::Vector2 position);

    Engine::Vector2 deltaValue_{};
    Engine::Vector2 prevValue_{};
};

}  // namespace Quarn
