#pragma once
// Free drive: no mission, no time limit; through the garage, where the player picks the car.
#include "engine/object/Component.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::Tarnwick {

class ButtonFreeMode : public Engine::Component {
public:
    void ButtonSelect();

    static void Bind(Engine::TypeBuilder<ButtonFreeMode>& type);
};

}  // namespace Quarn::Tarnwick
