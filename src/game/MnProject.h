#pragma once
// Holds the scene object that plays the sound effects.
#include "core/Singleton.h"
#include "engine/object/GameObject.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::Tarnwick {

class MnProject : public Singleton<MnProject> {
public:
    Engine::Handle<Engine::GameObject> audioSourceEffect;

    static void Bind(Engine::TypeBuilder<MnProject>& type);
};

}  // namespace Quarn::Tarnwick
