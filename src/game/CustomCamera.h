#pragma once
// Sets the outside view's follow distance and height (the follow camera on camera point 0).
#include "engine/object/Component.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::Tarnwick {

class CustomCamera : public Engine::Component {
public:
    float distance = 4;
    float height = 2.5f;

    void Start() override { SetOuterCam(); }
    // No follow camera on point 0 is an error line.
    void SetOuterCam();

    static void Bind(Engine::TypeBuilder<CustomCamera>& type);
};

}  // namespace Quarn::Tarnwick
