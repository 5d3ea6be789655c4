#pragma once
// The siren's sound on the vehicle that carries it: its looping AudioSource plays while the
// siren button's state is on and stops when it is off. It follows the state itself, not only
// its message, because that state outlives a drive: a siren left on sounds from the start of
// the next.
#include "engine/audio/AudioSource.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/reflect/Reflection.h"

namespace Quarn::Tarnwick {

class SirenSound : public Engine::Component {
public:
    Engine::Handle<Engine::AudioSource> audioSource;

    void Update() override;
    void OnDisable() override;

    static void Bind(Engine::TypeBuilder<SirenSound>& type);
};

}  // namespace Quarn::Tarnwick
