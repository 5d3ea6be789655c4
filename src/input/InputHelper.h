#pragma once
// A settable axis value for other controls' events to call: `valueCurrent` is written under `key`
// into the touch table by each ValueSet or ValueAdd, and the scene's value is written before the
// control's first frame.
#include <string>

#include "engine/object/Component.h"
#include "engine/reflect/Reflection.h"

namespace Quarn {

class InputHelper : public Engine::Component {
public:
    std::string key;
    float valueCurrent = 0;

    void ValueSet(float value);
    void ValueAdd(float value) { ValueSet(valueCurrent + value); }

    void Start() override { ValueSet(valueCurrent); }
    static void Bind(Engine::TypeBuilder<InputHelper>& type);
};

}  // namespace Quarn
