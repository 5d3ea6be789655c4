#pragma once
// Spins its object every frame at a constant rate of game time; a paused game clock stops it.
#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Transform.h"
#include "engine/reflect/Reflection.h"

namespace Quarn {

class Rotate : public Engine::Component {
public:
    Vector3 speed{};  // degrees per second about each axis
    Engine::Space space = Engine::Space::Self;
    void Update() override;
    static void Bind(Engine::TypeBuilder<Rotate>& type);
};

}  // namespace Quarn
