#pragma once
// Slides its object every frame at a constant speed of game time; a paused game clock stops it.
#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Transform.h"
#include "engine/reflect/Reflection.h"

namespace Quarn {

class Translate : public Engine::Component {
public:
    Vector3 speed{};  // units per second along each axis
    Engine::Space space = Engine::Space::Self;
    void Update() override;
    static void Bind(Engine::TypeBuilder<Translate>& type);
};

}  // namespace Quarn
