#pragma once
// Turn the object every frame so that its forward axis points at a target, world up kept up.
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/object/Transform.h"
#include "engine/reflect/Reflection.h"

namespace Quarn {

class LookAt : public Engine::Component {
public:
    Engine::Handle<Engine::Transform> target;  // a missing one is left alone
    void Update() override;
    static void Bind(Engine::TypeBuilder<LookAt>& type);
};

// Towards the main camera, while there is one.
class LookAtMainCam : public Engine::Component {
public:
    void Update() override;
};

}  // namespace Quarn
