#pragma once
// The on-screen steering wheel: grabbed, it is turned about its pivot's place on the screen, and
// the turn, up to `rangeAngle` degrees either way, is written under `key` into the touch table as
// -1..1 (clockwise positive). A grab starts from the axis's present value; letting go centres it
// at once. It does not turn its own picture: a visualiser shows the axis.
#include <string>

#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/object/Transform.h"
#include "engine/reflect/Reflection.h"
#include "engine/ui/PointerEvents.h"

namespace Quarn {

class InputWheel : public Engine::Component,
                   public Engine::IPointerDownHandler,
                   public Engine::IPointerUpHandler,
                   public Engine::IDragHandler {
public:
    Engine::Handle<Engine::Transform> pivot;
    float rangeAngle = 480;
    std::string key;

    float valueCurrent() const { return valueCurrent_; }
    float angleTotalDelta() const { return angleTotalDelta_; }

    void Awake() override;
    void OnPointerDown(const Engine::PointerEventData& data) override;
    void OnDrag(const Engine::PointerEventData& data) override;
    void OnPointerUp(const Engine::PointerEventData& data) override;
    static void Bind(Engine::TypeBuilder<InputWheel>& type);

private:
    void Write();

    Engine::Vector2 pivotScreenPos_{};
    float anglePrevious_ = 0;
    float angleCurrent_ = 0;
    float angleTotalDelta_ = 0;
    float valueCurrent_ = 0;
};

}  // namespace Quarn
