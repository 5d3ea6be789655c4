#pragma once
// Eases an axis of the touch table towards the value a control sets, so that a tapped button
// moves it gradually: each physics step by `lerpSpeed` times the game clock's frame step of the
// remaining gap, jumping the last 0.1. It runs only while it has a gap to close: SetValue turns
// it on, and it turns itself off once there.
#include <string>

#include "engine/object/Component.h"
#include "engine/reflect/Reflection.h"

namespace Quarn {

class InputSmooth : public Engine::Component {
public:
    std::string key;
    float lerpSpeed = 1;

    void SetValue(float value);
    float valueSmooth() const { return valueSmooth_; }

    void Awake() override;
    void FixedUpdate() override;
    static void Bind(Engine::TypeBuilder<InputSmooth>& type);

private:
    float valueCurrent_ = 0;
    float valueSmooth_ = 0;
};

}  // namespace Quarn
